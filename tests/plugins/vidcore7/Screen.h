#pragma once

#include <cstdint>

#include "tests/support/Resources.h"

struct SDL_Window;

/// A window with the real graphics device running in it, and the resource manager on the current folder.
class ScopedScreen {
public:
    /// `device_class` is as for FiGraphicsDevice::Create. SDL picks the video driver unless one is named.
    ScopedScreen(const char* device_class, int32_t width, int32_t height, const char* video_driver = nullptr);
    ~ScopedScreen();
    ScopedScreen(const ScopedScreen&) = delete;
    ScopedScreen& operator=(const ScopedScreen&) = delete;

    bool IsRunning() const { return m_running; }
    SDL_Window* Window() const { return m_p_window; }

private:
    ScopedResources m_resources;
    SDL_Window* m_p_window = nullptr;
    bool m_running = false;
};
