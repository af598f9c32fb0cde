/*
 * Plays menu movies through one shared movie device, scrolls a text beneath the picture, and runs
 * the credits. Play remembers the movie and text in m_current and points m_p_text at the scroller
 * on show; Tick then lays out the picture, advances the scroll and draws. When the text is
 * through, Tick calls OnFinished, which icGUIMovie uses to move on to another interview. Since
 * m_p_text may point into icGUIMovie's entries, it has to be cleared before those go. The credit
 * screen works apart from this and drives the device and its own scroller from Render.
 */
#include "game/app/screens/Movie.h"

#include <algorithm>

#include "engine/frame/app/Game.h"
#include "engine/frame/input/InputMapper.h"
#include "engine/frame/input/InputMessages.h"
#include "engine/frame/media/MovieDevice.h"
#include "engine/frame/media/SoundStreamManager.h"
#include "engine/frame/script/ScriptEngine.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/maths/Truncate.h"
#include "engine/utils/native/Time.h"
#include "game/app/skin/ShadyBar.h"

ZELK_REGISTER(icMovie);
ZELK_REGISTER(icGUIMovie, StaticProperty("ek", &icGUIMovie::m_ek), StaticProperty("oren", &icGUIMovie::m_oren),
              StaticProperty("yren", &icGUIMovie::m_yren), StaticProperty("tovikk", &icGUIMovie::m_tovikk),
              StaticProperty("nira", &icGUIMovie::m_nira), StaticProperty("harl", &icGUIMovie::m_harl));
ZELK_REGISTER(icCreditScreen);

int32_t icMovie::m_min_bar_edge = 100000;
bool icGUIMovie::m_ek = false;
bool icGUIMovie::m_oren = false;
bool icGUIMovie::m_yren = false;
bool icGUIMovie::m_tovikk = false;
bool icGUIMovie::m_nira = false;
bool icGUIMovie::m_harl = false;

namespace {

/// The skip command's index.
constexpr uint32_t kSkip = 0;
/// Room for every character's interview and one more.
constexpr uint32_t kEntryRoom = 7;

FcRect<int> ViewportRect() {
    const auto& viewport = FcGraphicsEngine::Instance().Viewport();
    return {viewport.m_x, viewport.m_y, viewport.m_x + viewport.m_width, viewport.m_y + viewport.m_height};
}

}  // namespace

icMovie::~icMovie() = default;

// Centres the picture between the vertical bar's edge and the display's right side. With the edge
// at 300 on a display 1024 wide, x is (300 + 1024 - 400) / 2 = 462, which leaves 162 pixels on
// either side. The bar's target width counts, not its present one, so the picture doesn't slide
// along with a moving bar.
void icMovie::MovieView(FcRect<int>& view) {
    const icShadyBar& bar = icShadyBar::Vertical();
    const int32_t edge = bar.X() + bar.TargetWidth();
    m_min_bar_edge = std::min(m_min_bar_edge, edge);
    const int32_t width = FcGame::DisplayWidth();
    int32_t x = FTruncate(static_cast<float>(m_min_bar_edge + width - kPictureSize) * 0.5f);
    // An edge beyond width - 400 would push the picture off the right side: at 900 of 1024, x
    // comes to 762 and is pulled back to 624.
    if (x + kPictureSize > width)
        x = width - kPictureSize;
    m_picture = {x, 0, x + kPictureSize, kPictureSize};
    view = m_picture;
}

void icMovie::TextView(FcRect<int>& view) {
    FcRect<int> picture;
    MovieView(picture);
    view = {picture.left + kTextInset, picture.bottom + kTextGap, picture.right - kTextInset, FcGame::DisplayHeight()};
}

void icMovie::CreateScroller(cMovieText& movie_text) {
    FcRect<int> view;
    TextView(view);
    movie_text.scroller.Create(movie_text.text, view);
    movie_text.scroller.Hide();
}

void icMovie::Recreate() {
    CreateScroller(m_current);
}

// The scroller is kept by address in m_p_text, so movie_text must stay where it is until that
// pointer is cleared or replaced.
void icMovie::Play(cMovieText& movie_text) {
    FiMovieDevice* device = FiMovieDevice::Instance();
    if (!device)
        return;
    if (m_p_text)
        m_p_text->Hide();
    device->StopPlayback();
    device->Play(movie_text.movie, true, false);
    FcRect<int> picture;
    MovieView(picture);
    device->FitViewport(picture.left, picture.top);
    m_p_text = &movie_text.scroller;
    FcRect<int> text;
    TextView(text);
    m_scroll = kTextStart * static_cast<float>(text.Height());
    m_p_text->Show();
    // An entry's names are copied so that Stop can recognise its movie on the device and Tick can
    // restart it after a change of size.
    if (&movie_text != &m_current) {
        m_current.movie = movie_text.movie;
        m_current.text = movie_text.text;
    }
    m_viewport = ViewportRect();
}

void icMovie::Play() {
    Play(m_current);
}

void icMovie::Play(const FcString& movie, const FcString& text) {
    m_current.movie = movie;
    m_current.text = text;
    if (m_p_text == &m_current.scroller)
        m_p_text = nullptr;
    CreateScroller(m_current);
    Play(m_current);
}

void icMovie::Stop() {
    FiMovieDevice* device = FiMovieDevice::Instance();
    // The device is shared: a different movie that has been started since is left running.
    if (device && device->IsPlaying() && device->MovieName() == m_current.movie)
        device->StopPlayback();
    m_scroll = 0;
    if (m_p_text)
        m_p_text->Hide();
    m_p_text = nullptr;
}

void icMovie::Pause() {
    Stop();
}

void icMovie::Tick() {
    FiMovieDevice* device = FiMovieDevice::Instance();
    if (!device)
        return;
    if (ViewportRect() != m_viewport) {
        OnResetScroller();
        OnRecreate();
        // A movie that never played has nothing to restart.
        if (!m_current.movie.IsEmpty())
            Play(m_current);
        // Needed where Play was not reached: otherwise the scrollers would be rebuilt on the next
        // tick too.
        m_viewport = ViewportRect();
    }
    if (m_p_text) {
        if (m_scroll < m_p_text->Length()) {
            m_scroll += kScrollSpeed * FnTimeWin32::AppDeltaTimeSeconds();
        } else {
            // Reset ahead of OnFinished, because a Play from there sets the scroll to its own
            // start. The base class's OnFinished does nothing, and the same text then rolls again
            // from 0.
            m_scroll = 0;
            OnFinished();
        }
    }
    FcRect<int> picture;
    MovieView(picture);
    device->FitViewport(picture.left, picture.top);
    device->Update();
    if (m_p_text) {
        FcRect<int> text;
        TextView(text);
        m_p_text->Render(m_scroll, text);
    }
}

icGUIMovie::~icGUIMovie() {
    // Has to come before the entries go: it clears m_p_text, which may point at one of their
    // scrollers.
    Stop();
    m_entries.Clear();
}

void icGUIMovie::OnPropertiesChanged() {
    Stop();
    m_entries.Clear();
    m_entries.Reserve(kEntryRoom);
    const struct {
        const char* name;
        bool on;
    } characters[kCharacterCount] = {{"ek", m_ek},         {"oren", m_oren}, {"yren", m_yren},
                                     {"tovikk", m_tovikk}, {"nira", m_nira}, {"harl", m_harl}};
    for (const auto& character : characters) {
        if (!character.on)
            continue;
        cMovieText& entry = m_entries.Add(cMovieText{});
        entry.movie = FcString("\\movies\\") + character.name;
        entry.text = FcString("html:\\html\\prison\\") + character.name;
        CreateScroller(entry);
    }
}

void icGUIMovie::Tick() {
    // With no interview on, the settings are read once, not again every frame.
    if (m_index == -1 && !m_listed)
        OnFinished();
    icMovie::Tick();
}

void icGUIMovie::OnFinished() {
    if (m_index == -1) {
        StaticClass()->LoadConfiguration();
        OnPropertiesChanged();
        // Set after OnPropertiesChanged, whose Stop clears it.
        m_listed = true;
        if (m_entries.IsEmpty())
            return;
        FcRandom random(FnTimeWin32::SystemCycles());
        // This pick is the predecessor of the first interview: of three entries, a pick of 2 gives
        // (2 + 1) % 3 = 0 below, so entry 0 plays first.
        m_index = random.Int(0, static_cast<int32_t>(m_entries.Count()) - 1);
    }
    // With no interview on, nothing plays.
    if (m_entries.IsEmpty())
        return;
    m_index = (m_index + 1) % static_cast<int32_t>(m_entries.Count());
    Play(m_entries[static_cast<uint32_t>(m_index)]);
}

// Goes back to the unstarted state: the next Tick reads the settings again and picks a new random
// start.
void icGUIMovie::Stop() {
    m_index = -1;
    m_listed = false;
    icMovie::Stop();
}

void icGUIMovie::OnRecreate() {
    for (cMovieText& entry : m_entries)
        CreateScroller(entry);
    // m_current needs a scroller too, because Tick goes on with Play(m_current) and not with the
    // entry it was copied from.
    Recreate();
}

void icGUIMovie::OnResetScroller() {
    // Dropped before the entries' scrollers are destroyed, so that nothing draws or hides through
    // it until Play sets it again.
    m_p_text = nullptr;
    for (cMovieText& entry : m_entries)
        entry.scroller.Destroy();
    m_current.scroller.Destroy();
}

icCreditScreen::icCreditScreen() {
    m_area = {kMargin, kMargin, FcGame::DisplayWidth() - kMargin, FcGame::DisplayHeight() - kMargin};
    FcString request;
    FcResourceManager::NormaliseRequest(kText, request);
    m_scroller.Create(request, m_area);
    if (FiMovieDevice* device = FiMovieDevice::Instance())
        device->Play(kMovie, false, true);
    m_scroller.Show();
}

icCreditScreen::~icCreditScreen() {
    m_scroller.Destroy();
}

void icCreditScreen::OnActivate() {
    FcGame* game = FcGame::Instance();
    if (game) {
        m_saved_frame_rate = game->FrameRateLimit();
        game->SetFrameRateLimit(kFrameRate);
    }
    FcScriptEngine::Instance().Pause();
    FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
    graphics.BeginFrame();
    graphics.EndFrame();
    FcInputMapper::Instance().Register(ID(), kSkipCommand, kSkip, FcInputMapper::PRESSED);
    if (FcSoundStreamManager* streams = FcSoundStreamManager::Instance())
        streams->Play(FcSoundStreamManager::kMusic, kMusic, true, true);
}

void icCreditScreen::OnDeactivate() {
    FcInputMapper::Instance().UnregisterRecipient(ID());
    // The music is the credits' own: the menus that follow are quiet again.
    if (FcSoundStreamManager* streams = FcSoundStreamManager::Instance())
        streams->Stop(FcSoundStreamManager::kMusic, true);
    if (FcGame* game = FcGame::Instance())
        game->SetFrameRateLimit(m_saved_frame_rate);
    FcScriptEngine::Instance().Resume();
}

void icCreditScreen::End() {
    // Render can come here frame after frame until the screen is gone, and a skip may come on top;
    // the flag lets one pop through.
    if (std::exchange(m_ended, true))
        return;
    if (FcGame* game = FcGame::Instance())
        game->PopScreen();
}

void icCreditScreen::OnMessage(FcPtr<FmBase> message) {
    const auto* button = FCast<FmInputButton>(message);
    if (!button || button->Command() != kSkip)
        return;
    if (FiMovieDevice* device = FiMovieDevice::Instance())
        device->StopPlayback();
    End();
}

void icCreditScreen::Render() {
    // Without a movie device the text rolls alone, and the credits end when it is through.
    FiMovieDevice* device = FiMovieDevice::Instance();
    const bool playing = device && device->IsPlaying();
    if (playing)
        device->Update();
    // At 50 pixels a second a text 3000 long takes 60 seconds. Once through it is no longer drawn,
    // and the screen waits while the movie still plays.
    if (m_scroll < m_scroller.Length()) {
        m_scroll += kScrollSpeed * FnTimeWin32::AppDeltaTimeSeconds();
        m_scroller.Render(m_scroll, m_area);
    } else if (!playing) {
        End();
    }
}
