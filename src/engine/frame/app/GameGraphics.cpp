/*
 * Chooses, starts and restores the way the graphics device runs. RestartGraphics turns the
 * settings into a requested display, matches it against the drivers on offer, and starts the
 * result or else the previous display. m_display holds the last display that started. It changes
 * only after a successful start, which makes it both the measure of what is running and the thing
 * to fall back on. The static settings are written back to match, so that the next request
 * compares equal.
 */
#include "engine/frame/app/Game.h"
#include "engine/utils/diagnostics/Trace.h"

namespace {

using Driver = FiGraphicsDevice::Driver;
using DisplayMode = FiGraphicsDevice::DisplayMode;

/// Tried in order when the driver does not offer the requested mode.
constexpr std::array<DisplayMode, 3> kDefaultModes = {{{800, 600, 32}, {800, 600, 16}, {640, 480, 32}}};

// The predicate may be a lambda or a pointer to a bool member, since the ranges algorithm invokes
// either. The result points into the list and is valid no longer than the list.
template <typename Predicate>
const Driver* FindDriver(const FcList<Driver>& drivers, Predicate predicate) {
    const auto found = std::ranges::find_if(drivers, predicate);
    return found == drivers.end() ? nullptr : &*found;
}

const Driver* FindNamedDriver(const FcList<Driver>& drivers, const FcString& name) {
    return FindDriver(drivers, [&name](const Driver& driver) { return driver.m_name == name; });
}

/// Null when none will do.
const Driver* ChooseDriver(const FcList<Driver>& drivers, const FcString& requested, bool full_screen) {
    FDebugTraceEngine(kTraceDetail, "Looking for requested driver \"%s\"\n", requested.CString());
    if (const Driver* driver = FindNamedDriver(drivers, requested)) {
        FDebugTraceEngine(kTraceDetail, "Found requested driver \"%s\"\n", requested.CString());
        return driver;
    }
    FDebugTraceEngine(kTraceDetail, "Driver \"%s\" not found\n", requested.CString());

    // A window-capable driver is preferred as the substitute even when full screen was requested.
    if (const Driver* driver = FindDriver(drivers, &Driver::m_windowed)) {
        FDebugTraceEngine(kTraceDetail, "Found window-capable driver \"%s\"\n", driver->m_name.CString());
        return driver;
    }
    FDebugTraceEngine(kTraceDetail, "No window-capable driver found\n");

    if (drivers.IsEmpty()) {
        FDebugTraceEngine(kTraceWarning, "No driver found - not changing settings\n");
        return nullptr;
    }
    // From here on no driver can run in a window, so a windowed request has to give up, while full
    // screen takes the first driver.
    if (!full_screen) {
        FDebugTraceEngine(kTraceWarning, "No window-capable driver found - not changing settings\n");
        return nullptr;
    }
    return &drivers.Head();
}

std::optional<DisplayMode> ChooseMode(const FcList<DisplayMode>& offered, const DisplayMode& requested) {
    FDebugTraceEngine(kTraceDetail, "Looking for requested full-screen mode\n");
    if (offered.Contains(requested))
        return requested;

    FDebugTraceEngine(kTraceDetail, "Requested mode not found. Looking for default modes.\n");
    // The search runs through kDefaultModes in the outer loop, so its order decides and not the
    // driver's. A driver that offers 640x480x32 and then 800x600x16 gets 800x600x16.
    if (const auto mode = std::ranges::find_first_of(kDefaultModes, offered); mode != kDefaultModes.end())
        return *mode;

    FDebugTraceEngine(kTraceDetail, "No default modes found. Looking for any mode.\n");
    if (!offered.IsEmpty())
        return offered.Head();

    FDebugTraceEngine(kTraceDetail, "No modes found. Not changing settings.\n");
    return std::nullopt;
}

bool FailRestore(const char* line) {
    FDebugTraceEngine(kTraceProgress, "%s", line);
    return false;
}

}  // namespace

void FcGame::sDisplay::Trace(const char* lead) const {
    // In a window the stored mode is not the one in use, so it is left out of the line.
    if (full_screen)
        FDebugTraceEngine(kTraceDetail, "%s driver \"%s\" with mode %dx%dx%d\n", lead, driver.m_name.CString(),
                          mode.m_width, mode.m_height, mode.m_depth);
    else
        FDebugTraceEngine(kTraceDetail, "%s driver \"%s\" with windowed mode\n", lead, driver.m_name.CString());
}

int32_t FcGame::DisplayWidth() {
    const FiGraphicsDevice* device = FiGraphicsDevice::Instance();
    // A device that reports a width of 0 counts as having none, and the setting is used instead.
    return device && device->IsInitialised() && device->Width() > 0 ? static_cast<int32_t>(device->Width()) : m_width;
}

int32_t FcGame::DisplayHeight() {
    const FiGraphicsDevice* device = FiGraphicsDevice::Instance();
    return device && device->IsInitialised() && device->Height() > 0 ? static_cast<int32_t>(device->Height())
                                                                     : m_height;
}

bool FcGame::RestartGraphics(bool force) {
    FDebugTraceEngine(kTraceWarning, "Attempting to start/restart graphics device...\n");
    if (!FiGraphicsDevice::Instance())
        return false;
    if (m_display)
        m_display->Trace("Using");
    else
        FDebugTraceEngine(kTraceDetail, "No video mode set yet\n");

    const sDisplay requested = RequestedDisplay();
    requested.Trace("Requesting");
    if (!force && IsRunning(requested)) {
        FDebugTraceEngine(kTraceDetail, "No changes to graphics mode required\n");
        // A new window size alone does not count as a change of display, so it has to be applied
        // on this path too.
        SizeWindowToSettings();
        return true;
    }

    const FcList<Driver> drivers = FiGraphicsDevice::Instance()->Drivers();
    const std::optional<sDisplay> chosen = ChooseDisplay(drivers, requested);
    // The device has not been touched yet. It keeps running as it was, or stays stopped, and the
    // settings go back to the last display that started.
    if (!chosen) {
        RevertDisplaySettings();
        return true;
    }
    chosen->Trace("Selected");
    // The old display is tried only when the new one fails, so false means that both failed.
    if (!StartDisplay(*chosen) && !RestoreDisplay(drivers))
        return false;
    SizeWindowToSettings();
    return true;
}

void FcGame::SizeWindowToSettings() {
    const std::pair size{m_width, m_height};
    // The first call only takes note of the size. If that was 800x600 and the settings later say
    // 1024x768, the sizer is called once, and further calls find the sizes equal.
    if (!m_window_size) {
        m_window_size = size;
        return;
    }
    const FiGraphicsDevice* device = FiGraphicsDevice::Instance();
    // In full screen the noted size stays as it is, so a size changed meanwhile is put in place
    // after the return to a window.
    if (m_full_screen || !m_window_sizer || *m_window_size == size || m_width <= 0 || m_height <= 0 || !device ||
        !device->IsInitialised())
        return;
    // Noted before the sizer runs, so that a nested call would find nothing left to do.
    m_window_size = size;
    FDebugTraceEngine(kTraceDetail, "Sizing the window to %dx%d\n", m_width, m_height);
    m_window_sizer(m_width, m_height);
}

/// Its driver has nothing but a name.
FcGame::sDisplay FcGame::RequestedDisplay() {
    sDisplay requested;
    // The name is enough, because IsRunning compares drivers by name and ChooseDriver looks up the
    // full entry.
    requested.driver.m_name = m_video_driver;
    requested.mode = DisplayMode(m_width, m_height, m_bit_depth);
    requested.full_screen = m_full_screen;
    return requested;
}

bool FcGame::IsRunning(const sDisplay& display) const {
    // A window's size is the window's matter, so no mode tells two windowed displays apart.
    return m_display && FiGraphicsDevice::Instance()->IsInitialised() &&
           m_display->driver.m_name == display.driver.m_name && m_display->full_screen == display.full_screen &&
           (!display.full_screen || m_display->mode == display.mode);
}

std::optional<FcGame::sDisplay> FcGame::ChooseDisplay(const FcList<Driver>& drivers, const sDisplay& requested) const {
    const Driver* driver = ChooseDriver(drivers, requested.driver.m_name, requested.full_screen);
    if (!driver)
        return std::nullopt;
    // A windowed display carries the last full-screen mode along, or a default one before any
    // display has started.
    if (!requested.full_screen)
        return sDisplay{*driver, m_display ? m_display->mode : DisplayMode(), false};
    if (const std::optional<DisplayMode> mode = ChooseMode(driver->m_modes, requested.mode))
        return sDisplay{*driver, *mode, true};
    return std::nullopt;
}

bool FcGame::StartDisplay(const sDisplay& display) {
    FiGraphicsDevice& device = *FiGraphicsDevice::Instance();
    // The running device is stopped before its driver and mode are changed, so a failure from here
    // on leaves it stopped.
    if (device.IsInitialised())
        device.Terminate();
    const bool selected = device.SetDriver(display.driver) &&
                          (display.full_screen ? device.SetDisplayMode(display.mode) : device.SetWindowed());
    if (!selected || !device.Initialise())
        return false;

    // Reached only after a successful Initialise. Until then m_display still describes the old
    // display, which RestoreDisplay needs.
    m_display = display;
    m_video_driver = display.driver.m_name;
    // In a window the width and height settings are the window's size, so the stored mode must not
    // overwrite them.
    if (display.full_screen)
        SetModeSettings(display.mode);
    StaticClass()->SaveConfiguration();
    display.Trace("Graphics restarted successfully using");
    return true;
}

bool FcGame::RestoreDisplay(const FcList<Driver>& drivers) {
    FDebugTraceEngine(kTraceProgress, "Failed to initialise graphics device. Trying to restore old mode\n");
    if (!m_display)
        return FailRestore("No old mode to restore\n");
    // Done before the attempt, so the settings drop the failed request even if the old display
    // cannot be started either.
    RevertDisplaySettings();

    // Looked up again by name, so that a driver that is no longer offered is noticed.
    const Driver* driver = FindNamedDriver(drivers, m_display->driver.m_name);
    if (!driver)
        return FailRestore("Cannot restore mode: driver not found\n");
    if (!driver->m_modes.Contains(m_display->mode))
        return FailRestore("Cannot restore mode: mode not found\n");
    return StartDisplay({*driver, m_display->mode, m_display->full_screen}) ||
           FailRestore("Graphics device failed to restore old mode\n");
}

/// Makes the settings describe the last display that started, if one did.
void FcGame::RevertDisplaySettings() const {
    // Before the first successful start there is nothing to go back to, and the settings stay as
    // requested.
    if (!m_display)
        return;
    m_video_driver = m_display->driver.m_name;
    m_full_screen = m_display->full_screen;
    SetModeSettings(m_display->mode);
    StaticClass()->SaveConfiguration();
}

// After a request for 1234x777x32 that ended in 800x600x32, the settings read 800x600x32. The next
// unforced RestartGraphics then sees no change and leaves the device alone.
void FcGame::SetModeSettings(const DisplayMode& mode) {
    m_width = static_cast<int32_t>(mode.m_width);
    m_height = static_cast<int32_t>(mode.m_height);
    m_bit_depth = static_cast<int32_t>(mode.m_depth);
}
