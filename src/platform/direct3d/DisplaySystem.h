#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/direct3d/Result.h"

class IDirectDraw7;

/// A window of the host program: an SDL_Window made with SDL_WINDOW_OPENGL.
using HWND = void*;

/// Names a display driver. The primary one is 0.
using DriverGUID = uint32_t;
constexpr DriverGUID kPrimaryDriver = 0;

/// What an enumeration callback wants next.
enum class Enumeration { Stop, Continue };

/// Pixels from the top left.
struct ScreenRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    bool operator==(const ScreenRect&) const = default;
};

/// The way into the display layer: the drivers that can draw into one window, and that window's place on the
/// desktop. Everything else is made from a driver's IDirectDraw7. The layer's objects keep alive what they need
/// of each other, so they may be released in any order.
class IDisplaySystem {
public:
    using DriverCallback = std::function<Enumeration(DriverGUID guid, const std::string& description)>;

    virtual ~IDisplaySystem() = default;

    virtual HRESULT DirectDrawEnumerateExA(const DriverCallback& callback) = 0;
    virtual HRESULT DirectDrawCreateEx(DriverGUID guid, std::unique_ptr<IDirectDraw7>& direct_draw) = 0;

    /// The window's client area in screen coordinates.
    virtual ScreenRect GetClientRect() = 0;
    /// Tells the user, and waits until the message is dismissed.
    virtual void MessageBoxA(const std::string& text, const std::string& caption) = 0;
};

/// The display system that draws with OpenGL. On a machine without OpenGL 3.3 it lists no driver, and says why in
/// its message box.
std::unique_ptr<IDisplaySystem> OpenGLDisplaySystem(HWND window);
