/*
 * Brings the game's services and devices up in a fixed order and takes them down again. Initialise
 * loads the settings, starts the resource manager, and then StartDevices runs input, graphics,
 * sound and the optional devices. A required step that fails stops what was started before it and
 * leaves its reason in m_start_up_failure. Terminate saves the configuration and deletes the
 * screens while the devices still run, and then hands over to StopServices. The static settings
 * choose the device classes, so they have to be loaded before a device is created.
 */
#include "engine/frame/app/Game.h"

#include "engine/frame/app/AlwaysHeard.h"
#include "engine/frame/debug/Console.h"
#include "engine/frame/debug/DebugScreen.h"
#include "engine/frame/input/InputDevice.h"
#include "engine/frame/input/InputMapper.h"
#include "engine/frame/media/CDAudioDevice.h"
#include "engine/frame/media/MovieDevice.h"
#include "engine/frame/media/SoundStreamManager.h"
#include "engine/frame/screens/Errors.h"
#include "engine/frame/script/ScriptEngine.h"
#include "engine/frame/script/ScriptGlobal.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/gui/windows/Mouse.h"
#include "engine/gui/windows/Window.h"
#include "engine/gui/windows/WindowManager.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/resources/media/SoundDevice.h"
#include "engine/sim/net/NetworkDevice.h"
#include "engine/utils/config/CommandLineParser.h"
#include "engine/utils/config/Config.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/native/System.h"

ZELK_REGISTER(FcGame, StaticProperty("graphics_device", &m_graphics_device),
              StaticProperty("sound_device", &m_sound_device), StaticProperty("network_device", &m_network_device),
              StaticProperty("input_device", &m_input_device), StaticProperty("cdaudio_device", &m_cdaudio_device),
              StaticProperty("movie_device", &m_movie_device), StaticProperty("disable_sound", &m_disable_sound),
              StaticProperty("full_screen", &m_full_screen), StaticProperty("width", &m_width),
              StaticProperty("height", &m_height), StaticProperty("bit_depth", &m_bit_depth),
              StaticProperty("video_driver", &m_video_driver));

// An empty class name makes start-up fail for input, graphics and sound. For CD audio and movies
// it is merely traced.
FcString FcGame::m_graphics_device;
FcString FcGame::m_sound_device;
FcString FcGame::m_network_device;
FcString FcGame::m_input_device;
FcString FcGame::m_cdaudio_device;
FcString FcGame::m_movie_device;
bool FcGame::m_disable_sound = false;
bool FcGame::m_full_screen = true;
// Zeros match no real full-screen mode, so ChooseMode then falls back to its own list, and
// SizeWindowToSettings leaves the window alone.
int32_t FcGame::m_width = 0;
int32_t FcGame::m_height = 0;
int32_t FcGame::m_bit_depth = 0;
FcString FcGame::m_video_driver;

namespace {

// The line goes in as an argument and not as the format, so a percent sign in it is harmless.
void TraceProgress(const char* line) {
    FDebugTraceEngine(kTraceProgress, "%s", line);
}

FnSystem::eTickResult TickGame() {
    FcGame* game = FcGame::Instance();
    if (game)
        game->Tick();
    // Asked after the Tick, so a quit requested during a frame ends the loop with that same frame.
    // Without a game the loop goes on.
    return game && game->QuitRequested() ? FnSystem::eTickResult::Quit : FnSystem::eTickResult::Continue;
}

// A limit of 50 gives a period of 0.02 seconds, and 0 lifts the limit. In full screen the call
// changes nothing, so a limit set earlier stays in force.
void LimitWindowedFrameRate(uint32_t limit) {
    if (FcGame* game = FcGame::Instance(); game && !FcGame::FullScreen())
        game->SetFrameRateLimit(static_cast<float>(limit));
}

// A missing class or a failed Create is traced and then forgotten: the game runs without the
// device, and StopOptionalDevices tests for that.
template <typename Device>
void StartOptionalDevice(const FcString& class_name, const char* kind) {
    if (class_name.IsEmpty())
        FDebugTraceEngine(kTraceProgress, "No class specified for %s device\n", kind);
    else if (!Device::Create(class_name))
        FDebugTraceEngine(kTraceProgress, "Cannot create %s device\n", kind);
}

// Needs an existing, initialised device, as there is no null test. StartInput destroys a device
// that failed to initialise by itself.
void StopInput() {
    FiInputDevice::Instance()->Terminate();
    FiInputDevice::Destroy();
}

void StopGraphics() {
    // The reverse of StartGraphics, which binds the window first and starts the display
    // afterwards.
    FiGraphicsDevice::Instance()->Terminate();
    FiGraphicsDevice::Instance()->UnbindFromWindow();
    FiGraphicsDevice::Destroy();
}

void StopNetwork() {
    // StartDevices creates no network device, so there may be none to stop.
    if (!FiNetworkDevice::Instance())
        return;
    TraceProgress("Stopping network device...\n");
    FiNetworkDevice::Instance()->Terminate();
    FiNetworkDevice::Destroy();
    TraceProgress("Network device stopped\n");
}

void StopSound() {
    // With sound disabled neither the device nor the stream manager was created, so one test
    // covers both.
    if (!FiSoundDevice::Instance())
        return;
    TraceProgress("Stopping stream manager...\n");
    // The stream manager was created on top of a running device, so it goes first.
    FcSoundStreamManager::Destroy();
    TraceProgress("Stream manager stopped\n");

    TraceProgress("Stopping sound device...\n");
    FiSoundDevice::Instance()->Terminate();
    FiSoundDevice::Destroy();
    TraceProgress("Sound device stopped\n");
}

void StopOptionalDevices() {
    if (FiMovieDevice::Instance()) {
        TraceProgress("Stopping movie device...\n");
        FiMovieDevice::Instance()->Terminate();
        FiMovieDevice::Destroy();
        TraceProgress("Movie device stopped\n");
    }
    if (FiCDAudioDevice::Instance()) {
        TraceProgress("Stopping CD audio device...\n");
        FiCDAudioDevice::Destroy();
        TraceProgress("CD audio device stopped\n");
    }
}

// Input outlives graphics, and the resource manager outlives all the devices, because they were
// started the other way round.
void StopServices() {
    TraceProgress("Stopping Zelk services...\n");
    TraceProgress("Stopping script engine...\n");
    FcScriptEngine::Instance().Destroy();

    StopNetwork();
    StopSound();
    StopOptionalDevices();
    StopGraphics();

    TraceProgress("Stopping input device...\n");
    StopInput();
    TraceProgress("Input device stopped\n");

    TraceProgress("Stopping resource manager...\n");
    FcResourceManager::Instance().Terminate();
    TraceProgress("Resource manager stopped\n");
    TraceProgress("All services stopped OK\n");
}

}  // namespace

FcGame::FcGame() {
    // IsFrameDue measures the time between frames with this timer, so it must be running before a
    // limit is set.
    m_frame_timer.Start();
    // Both look the application up when they are called, so they need not be taken away again.
    FnSystem::SetGameTick(TickGame);
    FcWindowManager::SetFrameRateLimiter(LimitWindowedFrameRate);
}

FcGame::~FcGame() {
    DeleteAllScreens();
}

bool FIsAlwaysHeard(const FcObject* target) {
    // Without the null test, a null target would equal the graphics device whenever there is none.
    return target && (target == FcApp::Instance() || target == FiGraphicsDevice::Instance());
}

void FcGame::PreInitialise() {
    FcCommandLineParser parser;
    // The parser is given the members' addresses, so Parse can fill them in directly.
    parser.AddStringParam("host_session_name", "hsn", &m_session_name, {});
    parser.AddStringParam("host_ip_address", "hip", &m_server_address, {});
    parser.Parse(CommandLine());
}

bool FcGame::Initialise(void* window) {
    if (!window) {
        m_start_up_failure = "There is no window";
        return FDebugFail(FrameError::kInvalidArgument);
    }
    m_p_window = window;
    // Must come before StartDevices, which reads the class names and the display settings.
    FcRegistry::Instance().LoadSystemConfiguration();
    TraceProgress("Starting Zelk services...\n");

    TraceProgress("Starting resource manager...\n");
    if (!FcResourceManager::Instance().Initialise()) {
        m_start_up_failure = "Cannot start resource manager";
        return false;
    }
    if (!StartDevices()) {
        // StartDevices has already stopped its own devices, so the resource manager alone is left.
        FcResourceManager::Instance().Terminate();
        return false;
    }
    // Until this is set, OnSuspend, OnRestore and OnMoveWindow return at once, and Tick stops
    // short of input and screens.
    m_initialised = true;

    // CallScreens uses the debug screen without a null test, so it must exist before a screen gets
    // its first event.
    StartDebugScreen();
    FcMouse::Create();
    TraceProgress("Game initialisation complete\n");
    return true;
}

bool FcGame::StartDevices() {
    TraceProgress("Starting devices...\n");
    if (!StartInput())
        return false;
    if (!StartGraphics()) {
        StopInput();
        return false;
    }
    // The last step that can fail. The optional devices follow it, so their absence needs no
    // undoing.
    if (!StartSound()) {
        StopGraphics();
        StopInput();
        return false;
    }
    StartOptionalDevice<FiCDAudioDevice>(m_cdaudio_device, "CD Audio");
    StartOptionalDevice<FiMovieDevice>(m_movie_device, "movie");
    TraceProgress("All devices started successfully\n");
    return true;
}

bool FcGame::StartInput() {
    if (m_input_device.IsEmpty())
        return FailStartUp("No class specified for input device\n");
    if (!FiInputDevice::Create(m_input_device))
        return FailStartUp("Cannot create input device\n", m_input_device);
    if (!FiInputDevice::Instance()->Initialise(m_p_window, !m_full_screen)) {
        FailStartUp("Cannot initialise input device\n", m_input_device);
        // The device was created but never initialised, so it is destroyed without Terminate. When
        // the mapper fails further down, the device does run and StopInput does both.
        FiInputDevice::Destroy();
        return false;
    }

    TraceProgress("Starting input mapper...\n");
    if (!FcInputMapper::Instance().Initialise()) {
        FailStartUp("Cannot initialise input mapper\n");
        StopInput();
        return false;
    }
    TraceProgress("Input mapper started successfully\n");
    return true;
}

bool FcGame::StartGraphics() {
    if (m_graphics_device.IsEmpty())
        return FailStartUp("No class specified for graphics device\n");
    if (!FiGraphicsDevice::Create(m_graphics_device))
        return FailStartUp("Cannot create graphics device\n", m_graphics_device);

    FiGraphicsDevice& device = *FiGraphicsDevice::Instance();
    if (!device.BindToWindow(m_p_window)) {
        FailStartUp("Cannot bind graphics device to window\n", m_graphics_device);
        FiGraphicsDevice::Destroy();
        return false;
    }
    // With no usable driver or mode, RestartGraphics starts nothing and still answers true.
    if (!RestartGraphics(false) || !device.IsInitialised()) {
        FailStartUp("Cannot start a display mode on graphics device\n", m_graphics_device);
        // No display is running at this point, so the binding and the device are all there is to
        // undo.
        device.UnbindFromWindow();
        FiGraphicsDevice::Destroy();
        return false;
    }
    FcGraphicsEngine::Instance();
    return true;
}

bool FcGame::StartSound() {
    if (m_sound_device.IsEmpty())
        return FailStartUp("No class specified for sound device\n");
    // Success without a device. Code that uses sound therefore has to test
    // FiSoundDevice::Instance() for null, as TickSound does. The class name is required even then,
    // since it is tested first.
    if (m_disable_sound)
        return true;
    if (!FiSoundDevice::Create(m_sound_device))
        return FailStartUp("Cannot create sound device\n", m_sound_device);
    if (!FiSoundDevice::Instance()->Initialise(m_p_window)) {
        FailStartUp("Cannot initialise sound device\n", m_sound_device);
        FiSoundDevice::Destroy();
        return false;
    }
    FcSoundStreamManager::Create();
    return true;
}

/// Traces the line and keeps it, with the device's class, for StartUpFailure.
bool FcGame::FailStartUp(const char* line, const FcString& class_name) {
    TraceProgress(line);
    m_start_up_failure = line;
    // The line break suits the trace but not the message. "Cannot create sound device\n" with
    // class "FcExample" becomes: Cannot create sound device "FcExample".
    m_start_up_failure.Strip("\n");
    if (!class_name.IsEmpty())
        m_start_up_failure.AppendFormat(" \"%s\"", class_name.CString());
    // The constant result lets a caller with nothing to undo return this call directly.
    return false;
}

void FcGame::StartDebugScreen() {
    m_p_debug_screen = std::make_unique<FcDebugScreen>();
    m_p_debug_screen->Push(std::make_unique<FcConsole>());
}

void FcGame::StopDebugScreen() {
    // The console goes last, since anything may still trace to it.
    const std::unique_ptr<FiScreen> console = m_p_debug_screen->Remove(FcConsole::Instance());
    // The local variable still owns the console here and destroys it when the function returns.
    m_p_debug_screen.reset();
}

void FcGame::Terminate() {
    TraceProgress("Terminating game...\n");
    TraceProgress("Cleaning up screens...\n");
    // A failed save is traced and does not hold up the shutdown.
    if (!FcConfig::Instance().Save())
        FDebugTraceEngine(kTraceFailure, "Cannot save the configuration\n");
    // Screens are deleted while the script engine, the devices and the resource manager still
    // exist, so their destructors can use them.
    DeleteAllScreens();

    StopDebugScreen();
    FcWindow::UnregisterSounds();
    FcMouse::Destroy();
    FcResourceManager::Instance().Purge();
    StopServices();

    m_p_window = nullptr;
    m_initialised = false;
    TraceProgress("Game termination complete\n");
}

void FcGame::Serialise(FcArchive& archive) {
    // Storing and loading share this order, so changing it would make archives written earlier
    // unreadable.
    FcScriptGlobal::Instance().Serialise(archive);
    FcScriptEngine::Instance().Serialise(archive);
    Super::Serialise(archive);
}

std::unique_ptr<FcObject> FcGame::Clone() const {
    return std::make_unique<FcGame>();
}
