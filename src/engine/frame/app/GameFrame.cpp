#include "engine/frame/app/Game.h"
#include "engine/frame/debug/DebugScreen.h"
#include "engine/frame/input/InputDevice.h"
#include "engine/frame/input/InputMapper.h"
#include "engine/frame/media/SoundStreamManager.h"
#include "engine/frame/script/ScriptEngine.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/resources/media/SoundDevice.h"
#include "engine/sim/client/Client.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/maths/Scalar.h"
#include "engine/utils/native/System.h"
#include "engine/utils/native/Time.h"
#include "engine/utils/native/TimeUnits.h"

namespace {

constexpr uint32_t kSuspendedSleepMilliseconds = 100;

FcStatisticTimer g_tick_timer("Game tick", FcStatisticRegistry::Instance().SystemTimer());
FcStatisticTimer g_input_device_timer("Input device", FcStatisticRegistry::Instance().UserTimer());
FcStatisticTimer g_input_mapper_timer("Input mapper", FcStatisticRegistry::Instance().UserTimer());

/// Turns a rate into a period and back. Next to nothing stands for no limit either way.
float ReciprocalOrZero(float value) {
    return std::abs(value) >= kTolerance ? 1 / value : 0;
}

/// Counts a frame as running for as long as it is in scope.
class cFrameCount {
public:
    explicit cFrameCount(uint32_t& count) : m_count(++count) {}
    ~cFrameCount() { --m_count; }
    cFrameCount(const cFrameCount&) = delete;
    cFrameCount& operator=(const cFrameCount&) = delete;

private:
    uint32_t& m_count;
};

/// A network session must be kept alive. Otherwise the processor is left to others.
void TickSuspended() {
    if (FcClient* client = FcClient::Instance(); client && client->IsNetGame())
        client->Tick();
    else
        FnSystem::Sleep(kSuspendedSleepMilliseconds);
}

void PollInputDevice() {
    const FcScopedTimer timing(g_input_device_timer);
    FiInputDevice::Instance()->Update();
}

void TickSound() {
    if (FiSoundDevice* device = FiSoundDevice::Instance()) {
        device->Tick();
        FcSoundStreamManager::Instance()->Tick();
    }
}

}  // namespace

void FcGame::SetFrameRateLimit(float limit) {
    m_frame_period = ReciprocalOrZero(limit);
}

float FcGame::FrameRateLimit() const {
    return ReciprocalOrZero(m_frame_period);
}

void FcGame::Tick() {
    if (!IsFrameDue())
        return;
    FcStatisticRegistry::Instance().ResetAllTimers();
    const FcScopedTimer timing(g_tick_timer);
    const cFrameCount frame(m_running_frames);

    // The load that runs this frame may belong to the top screen, or build what the waiting screens need, so the
    // screens change only in a frame of the host's own.
    if (!IsReentered())
        ResolvePendingScreenOperations();
    FnTimeWin32::Tick();
    if (!m_initialised)
        return;
    if (m_suspended) {
        TickSuspended();
        return;
    }

    PollInputDevice();
    DeliverInput();
    TickSound();
    FcScriptEngine::Instance().Tick();

    if (CurrentScreen()) {
        RunScreens();
    } else if (!m_changing_screens && !IsReentered()) {
        FDebugTraceEngine(kTraceWarning, "No screens left on the stack - requesting to quit\n");
        RequestQuit();
    }
}

bool FcGame::IsFrameDue() {
    if (m_frame_period <= 0)
        return true;
    if (FMillisecondsToSeconds(m_frame_timer.ElapsedMilliseconds()) < m_frame_period)
        return false;
    m_frame_timer.Reset();
    return true;
}

void FcGame::DeliverInput() {
    const FcScopedTimer timing(g_input_mapper_timer);
    // The mapper calls the handlers of the screen in front, and of its windows, directly.
    const FiScreen* screen = CurrentScreen();
    const FiScreen::cCallScope screen_call(screen);
    const FiScreen::cCallScope overlay_call(screen ? screen->TopmostScreen() : nullptr);
    FcInputMapper::Instance().Update();
}

void FcGame::RunScreens() {
    SendToScreens(&FiScreen::Tick);
    FcGraphicsEngine::Instance().BeginFrame();
    SendToScreens(&FiScreen::Render);
    FcGraphicsEngine::Instance().EndFrame();
    FiInputDevice::EndFrame();
}

/// Activates them first if that is pending. A loop, since frames run inside an activation may push another screen.
void FcGame::SendToScreens(FiScreen::FtEvent event) {
    while (CurrentScreen() && std::exchange(m_activate_pending, false))
        CallScreens(&FiScreen::OnActivate);
    CallScreens(event);
}

void FcGame::CallScreens(FiScreen::FtEvent event) {
    if (FiScreen* screen = CurrentScreen()) {
        screen->Call(event);
        m_p_debug_screen->Call(event);
    }
}

void FcGame::OnSuspend() {
    if (!m_initialised || m_suspended)
        return;
    SendToScreens(&FiScreen::OnSuspend);
    FiGraphicsDevice::Instance()->Suspend();
    if (FiSoundDevice* sound = FiSoundDevice::Instance())
        sound->Suspend();
    FiInputDevice::Instance()->Suspend();
    FnTimeWin32::AppTimerStop();
    m_suspended = true;
}

void FcGame::OnRestore() {
    if (!m_initialised || !m_suspended)
        return;
    FnTimeWin32::AppTimerStart();
    FiGraphicsDevice::Instance()->Restore();
    if (FiSoundDevice* sound = FiSoundDevice::Instance())
        sound->Resume();
    if (FiInputDevice* input = FiInputDevice::Instance())
        input->Restore();
    SendToScreens(&FiScreen::OnResume);
    m_suspended = false;
}

void FcGame::OnMoveWindow() {
    if (!m_initialised)
        return;
    if (FiGraphicsDevice* device = FiGraphicsDevice::Instance())
        device->OnMoveWindow();
    FcGraphicsEngine::Instance().SetViewportToWindow();
}
