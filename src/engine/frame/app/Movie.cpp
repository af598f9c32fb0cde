/*
 * Plays a movie as a screen of its own on the game's stack. Play queues the screen; its activation
 * silences the sound, halts scripts and game time and starts the device, and its deactivation
 * undoes this. Render drives the device and asks for the pop once nothing is playing. A skip only
 * stops the device, so it ends by the same path as a movie that has run out.
 */
#include "engine/frame/app/Movie.h"

#include "engine/frame/app/Game.h"
#include "engine/frame/input/InputMapper.h"
#include "engine/frame/input/InputMessages.h"
#include "engine/frame/media/MovieDevice.h"
#include "engine/frame/script/ScriptEngine.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/resources/media/SoundDevice.h"
#include "engine/utils/native/Time.h"

ZELK_REGISTER(FcMovie);
ZELK_REGISTER(cMovieScreen);

namespace {

constexpr uint32_t kSkipCommand = 0;
constexpr float kMovieFrameRateLimit = 150;
constexpr const char* kPoppingMovie = "pop";

void SuspendSound() {
    if (FiSoundDevice* sound = FiSoundDevice::Instance())
        sound->Suspend();
}

void ResumeSound() {
    if (FiSoundDevice* sound = FiSoundDevice::Instance())
        sound->Resume();
}

void StopMovie() {
    if (FiMovieDevice* device = FiMovieDevice::Instance())
        device->StopPlayback();
}

}  // namespace

void FcMovie::Play(const FcString& request, bool option) {
    if (FcGame* game = FcGame::Instance(); game && FiMovieDevice::Instance())
        game->PushScreen(std::make_unique<cMovieScreen>(request, option));
}

cMovieScreen::cMovieScreen(const FcString& request, bool option) : m_request(request), m_option(option) {
    FcInputMapper::Instance().Register(ID(), "Game.MovieSkip", kSkipCommand, FcInputMapper::RELEASED);
}

cMovieScreen::~cMovieScreen() {
    // A movie player may have had the audio output to itself; this makes the sound device take it back.
    SuspendSound();
    ResumeSound();
}

void cMovieScreen::OnMessage(FcPtr<FmBase> message) {
    // A screen pushed in the same frame covers this one before it is activated, and so before it lets go of the
    // command; the skip is then meant for whatever the screen on top plays.
    const auto* button = FCast<FmInputButton>(message);
    if (button && button->Command() == kSkipCommand && Game() && Game()->CurrentScreen() == this)
        StopMovie();
    Super::OnMessage(std::move(message));
}

void cMovieScreen::OnActivate() {
    SuspendSound();
    // A limit that is already saved is kept. A second activation without a deactivation between
    // would otherwise save the movie's 150 as the game's own limit.
    if (Game() && !m_saved_frame_rate_limit) {
        m_saved_frame_rate_limit = Game()->FrameRateLimit();
        Game()->SetFrameRateLimit(kMovieFrameRateLimit);
    }
    FcScriptEngine::Instance().Pause();
    FnTimeWin32::GameTimerStop();

    FiMovieDevice* device = FiMovieDevice::Instance();
    // A movie that does not start needs no handling here, because the next Render finds the device
    // idle and asks for the pop.
    if (device && device->Play(m_request, m_option, true) == FiMovieDevice::kStarted) {
        device->FullScreenViewport();
        FcGraphicsEngine::Instance().BeginFrame();
        FcGraphicsEngine::Instance().EndFrame();
    }
}

void cMovieScreen::OnDeactivate() {
    StopMovie();
    FcInputMapper::Instance().UnregisterRecipient(ID());
    if (Game() && m_saved_frame_rate_limit)
        Game()->SetFrameRateLimit(*m_saved_frame_rate_limit);
    m_saved_frame_rate_limit.reset();
    FcScriptEngine::Instance().Resume();
    FnTimeWin32::GameTimerStart();
    ResumeSound();
}

void cMovieScreen::OnSuspend() {
    FcScriptEngine::Instance().Pause();
}

void cMovieScreen::OnResume() {
    // The movie is still on after a resume, so the scripts have to stay paused and the sound
    // suspended until OnDeactivate.
    FcScriptEngine::Instance().Pause();
    SuspendSound();
}

void cMovieScreen::Render() {
    FiMovieDevice* device = FiMovieDevice::Instance();
    if (!device)
        return;
    if (device->IsPlaying()) {
        device->Update();
    } else if (Game()) {
        // PopScreen only queues a request, so this screen still exists when m_request is read
        // below. For "pop" two requests are queued: the first removes this screen, the second the
        // one under it.
        Game()->PopScreen();
        if (m_request == kPoppingMovie)
            Game()->PopScreen();
    }
}
