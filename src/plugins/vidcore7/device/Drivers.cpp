/*
 * Binds the device to a window and keeps the choice of driver and display mode. Binding loads the
 * settings, searches for drivers and keeps the display open if there are any; after that a driver
 * is chosen, and then a mode or windowed display. The choices are pointers into the driver list,
 * so they have to be cleared whenever that list goes.
 */
#include <algorithm>

#include "engine/graphics/device/Errors.h"
#include "plugins/vidcore7/device/Errors.h"
#include "plugins/vidcore7/device/GraphicsDeviceD3D.h"
#include "plugins/vidcore7/device/Trace.h"

namespace {

constexpr const char* kNoDriverCaption = "KAVRI:MRV";
constexpr const char* kNoDriverText =
    "Unable to find a suitable driver to run the game.This means the game will not run.\n\n"
    "In some cases a reboot of you machine may solve the problem.\n"
    "Otherwise, you should try to find the latest drivers for your graphics card.\n";

// Gives a pointer to the list's own element, not to the caller's value, or null if there is no
// equal. It holds good as long as the element stays in the list.
template <typename T>
const T* FindEqual(const FcList<T>& list, const T& value) {
    const auto found = std::find(list.begin(), list.end(), value);
    return found == list.end() ? nullptr : &*found;
}

}  // namespace

bool fcGraphicsDeviceD3D::BindToWindow(void* window) {
    if (!FRequire(!IsBound(), GraphicsDeviceError::kAlreadyBound))
        return false;
    FTraceVidcore(kLogProgress, "******** Binding fcGraphicsDeviceD3D to window...\n");
    if (!FRequire(window, VidcoreError::kNullWindow)) {
        FTraceVidcore(kLogFailure, "Window handle was NULL\n");
        return false;
    }
    m_window = window;
    // Only objects that are filed under their class hear of the new settings, and this one is brand new.
    FcRegistry::Instance().FinishInstanceRegistration();
    // The settings must be loaded before the search, which reads use_hardware_tnl and
    // video_memory_size.
    StaticClass()->LoadConfiguration();

    std::unique_ptr<IDisplaySystem> display = g_p_open_display(window);
    if (!FindDrivers(*display)) {
        display->MessageBoxA(kNoDriverText, kNoDriverCaption);
        return false;
    }
    // The display is kept only after a driver was found; otherwise it closes on return.
    m_p_display = std::move(display);
    FTraceVidcore(kLogProgress, "******** Device bound OK\n");
    return true;
}

bool fcGraphicsDeviceD3D::UnbindFromWindow() {
    if (!FRequire(IsBound(), GraphicsDeviceError::kNotBound))
        return false;
    FTraceVidcore(kLogProgress, "**** Unbinding device from window\n");
    // Runs while the driver, the mode and the display are still in place.
    if (m_initialised)
        Terminate();
    // Both point into m_drivers, so they are cleared before it is emptied.
    m_p_driver = nullptr;
    m_p_mode = nullptr;
    m_drivers.RemoveAll();
    m_driver_guids.RemoveAll();
    m_p_display.reset();
    return true;
}

FcList<FiGraphicsDevice::Driver> fcGraphicsDeviceD3D::Drivers() const {
    FRequire(IsBound(), GraphicsDeviceError::kNotBound);
    return m_drivers;
}

bool fcGraphicsDeviceD3D::SetDriver(const Driver& driver) {
    const Driver* listed = FindEqual(m_drivers, driver);
    if (!FRequire(IsBound(), GraphicsDeviceError::kNotBound) || !FRequire(listed, GraphicsDeviceError::kUnknownDriver))
        return false;
    // The old mode belongs to the former driver's list. Choosing the same driver again keeps the
    // mode.
    if (listed != m_p_driver)
        m_p_mode = nullptr;
    m_p_driver = listed;
    return true;
}

// Needs a driver first, because the mode is looked up among that driver's modes. Success also ends
// windowed display.
bool fcGraphicsDeviceD3D::SetDisplayMode(const DisplayMode& mode) {
    if (!FRequire(IsBound(), GraphicsDeviceError::kNotBound) || !FRequire(m_p_driver, GraphicsDeviceError::kNoDriver))
        return false;
    const DisplayMode* listed = FindEqual(m_p_driver->m_modes, mode);
    if (!FRequire(listed, GraphicsDeviceError::kUnknownDisplayMode))
        return false;
    m_p_mode = listed;
    m_windowed = false;
    return true;
}

// Refuses without signalling an error if no driver is chosen or the driver cannot render in a
// window. A refusal leaves the present mode as it was.
bool fcGraphicsDeviceD3D::SetWindowed() {
    if (!m_p_driver || !m_p_driver->m_windowed)
        return false;
    m_p_mode = nullptr;
    m_windowed = true;
    return true;
}
