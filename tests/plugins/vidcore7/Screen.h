#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/Resources.h"

struct SDL_Window;

/// A window with the real graphics device running in it, and the resource manager on the current folder.
class ScopedScreen {
public:
    enum class Kind { OnScreen, OffScreen, WithoutOpenGL };

    /// `device_class` is as for FiGraphicsDevice::Create.
    ScopedScreen(const char* device_class, int32_t width, int32_t height, Kind kind);
    ~ScopedScreen();
    ScopedScreen(const ScopedScreen&) = delete;
    ScopedScreen& operator=(const ScopedScreen&) = delete;

    bool IsRunning() const { return m_running; }
    /// Resizes the window without telling the device.
    void Resize(int32_t width, int32_t height);
    bool IsFullScreen() const;

    /// The window's pixels as 0xRRGGBB, from the top row down. Only an off-screen window keeps them after a frame.
    std::vector<uint32_t> Pixels() const;
    /// Waits until the last pixel is drawn. False when OpenGL has objected to anything since the last call.
    static bool Finish();

private:
    ScopedResources m_resources;
    SDL_Window* m_p_window = nullptr;
    bool m_running = false;
};
