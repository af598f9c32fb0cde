#include "tests/plugins/vidcore7/Screen.h"

#include <SDL.h>

#include "engine/graphics/device/GraphicsDevice.h"

ScopedScreen::ScopedScreen(const char* device_class, int32_t width, int32_t height, const char* video_driver) {
    SDL_VideoInit(video_driver);
    m_p_window = SDL_CreateWindow("Zelk", 0, 0, width, height, SDL_WINDOW_OPENGL);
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
