/*
 * Brings up the graphics engine on a recording device, and builds the font that the tests draw
 * with.
 */
#include "tests/support/Graphics.h"

ScopedGraphics::ScopedGraphics() {
    // An earlier test may have used the engine without a device.
    FiGraphicsDevice::ReleaseHeldObjects();
    FiGraphicsDevice::Create(RecordingDevice::m_static_class_name);

    RecordingDevice& device = Device();
    // The order matters: Initialise fails on an unbound device. The window is never drawn to, so
    // any non-null pointer serves as its handle.
    device.BindToWindow(this);
    device.SetDriver(device.drivers.Head());
    device.Initialise();
    FcGraphicsEngine::Instance();
    device.Clear();
}

FcFontWriter TestFont() {
    FcFontWriter font{.name = "Test",
                      .page = "page.lbm",
                      .page_width = 256,
                      .page_height = 256,
                      .ascent = 10,
                      .descent = 2,
                      .point_size = 8};
    // For example 'A', code 65, has its cell at 16 * (65 % 16) = 16 across and 16 * (65 / 16) = 64
    // down.
    for (uint32_t code = ' '; code <= '~'; ++code)
        font.glyphs[code] = {{0, -10, 8, 2}, {1, -8, 7, 0}, {16 * (code % 16), 16 * (code / 16)}};
    return font;
}
