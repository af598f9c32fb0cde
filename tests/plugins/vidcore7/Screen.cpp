/*
 * Opens an SDL window, creates a graphics device and starts it there in order: window, first
 * driver, windowed mode, initialisation. The first step that fails skips the rest and leaves
 * IsRunning false. The destructor destroys the device before the window it is bound to.
 */
#include "tests/plugins/vidcore7/Screen.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/graphics/device/GraphicsDevice.h"

ScopedScreen::ScopedScreen(const char* device_class, int32_t width, int32_t height, Kind kind) {
    SDL_VideoInit(kind == Kind::OnScreen ? nullptr : "offscreen");
    m_p_window = SDL_CreateWindow("Zelk", 0, 0, width, height, kind == Kind::WithoutOpenGL ? 0 : SDL_WINDOW_OPENGL);
    if (!FiGraphicsDevice::Create(device_class))
        return;
    FiGraphicsDevice& device = *FiGraphicsDevice::Instance();
    m_running = device.BindToWindow(m_p_window) && device.SetDriver(device.Drivers().Head()) && device.SetWindowed() &&
                device.Initialise();
}

ScopedScreen::~ScopedScreen() {
    FiGraphicsDevice::Destroy();
    SDL_DestroyWindow(m_p_window);
}

void ScopedScreen::Resize(int32_t width, int32_t height) {
    SDL_SetWindowSize(m_p_window, width, height);
}

bool ScopedScreen::IsFullScreen() const {
    return SDL_GetWindowFlags(m_p_window) & SDL_WINDOW_FULLSCREEN;
}

std::vector<uint32_t> ScopedScreen::Pixels() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(m_p_window, &width, &height);
    std::vector<uint32_t> pixels(size_t(width * height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // OpenGL counts rows from the bottom, so each is fetched alone into its mirrored place: at a
    // height of 64, y = 0 reads row 63.
    for (int y = 0; y < height; ++y)
        glReadPixels(0, height - 1 - y, width, 1, GL_BGRA, GL_UNSIGNED_BYTE, &pixels[size_t(y * width)]);
    // The top byte holds alpha, which would spoil comparisons with 0xRRGGBB.
    for (uint32_t& pixel : pixels)
        pixel &= 0xFFFFFF;
    return pixels;
}

bool ScopedScreen::Finish() {
    glFinish();
    return glGetError() == GL_NO_ERROR;
}
