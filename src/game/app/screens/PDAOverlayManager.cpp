/*
 * Draws the PDA in layers: the movie with its shadows, wash, grid, band and flash, then the pages
 * through the base class, then the version text. ChooseMovie prefers the movie that SetMovie
 * handed over and falls back on the manager's own icGUIMovie. The set movie and the show flag are
 * static, so they can be set before a manager exists, while the own movie belongs to one manager.
 * Deactivation deletes both movies. A movie advances from Render, since its Tick is called there.
 */
#include "game/app/screens/PDAOverlayManager.h"

#include <algorithm>
#include <cmath>

#include "engine/frame/app/Game.h"
#include "engine/frame/script/ScriptEngine.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/maths/Truncate.h"
#include "engine/utils/native/Time.h"
#include "game/app/screens/Movie.h"
#include "game/app/screens/PixelDrawing.h"
#include "game/app/screens/PlayerBaseScreen.h"
#include "game/app/screens/SpaceFlightScreen.h"
#include "game/app/skin/Version.h"
#include "game/presentation/hud/toolkit/HUDElement.h"

ZELK_REGISTER(icPDAOverlayManager);

std::unique_ptr<icMovie> icPDAOverlayManager::m_p_movie;
bool icPDAOverlayManager::m_show_movie = true;

namespace {

constexpr float kDepth = 0.1f;
constexpr float kWashShare = 0.1f;
constexpr float kWashAlpha = 0.2f;
constexpr float kGridAlphaPlain = 0.2f;
constexpr float kGridAlphaFull = 0.08f;
constexpr float kBandShare = 0.2f;
constexpr float kBandHeight = 40;
constexpr float kBandPeak = 37;
constexpr FcPoint<float> kVersionInset{5, 15};

void Point(FcGraphicsEngine& graphics, float x, float y, float alpha) {
    graphics.SetAlpha(alpha);
    graphics.AddVertex(x, y, kDepth);
}

}  // namespace

icPDAOverlayManager::icPDAOverlayManager() {
    m_p_font = FcResourceManager::Instance().Load<FcFont>(kFont);
}

icPDAOverlayManager::~icPDAOverlayManager() {
    m_p_own_movie.reset();
    m_p_movie.reset();
}

// Takes ownership, so the caller must not delete the movie, nor hand over the one already held,
// which reset would delete. A null movie brings the PDA back to its own interviews.
void icPDAOverlayManager::SetMovie(icMovie* movie, const bool& show) {
    m_p_movie.reset(movie);
    m_show_movie = show;
}

bool icPDAOverlayManager::IsGameScreenOpen() {
    const FcGame* game = FcGame::Instance();
    if (!game)
        return false;
    return std::ranges::any_of(game->Screens(), [](const std::unique_ptr<FiScreen>& screen) {
        return screen->IsKindOf(icSpaceFlightScreen::StaticClass()) ||
               screen->IsKindOf(icSPPlayerBaseScreen::StaticClass());
    });
}

void icPDAOverlayManager::OnActivate() {
    // Used from the front end, the PDA runs the scripts that its pages need.
    if (!IsGameScreenOpen())
        FcScriptEngine::Instance().Resume();
    Super::OnActivate();
}

void icPDAOverlayManager::OnDeactivate() {
    m_p_own_movie.reset();
    m_p_movie.reset();
    Super::OnDeactivate();
}

void icPDAOverlayManager::OnSuspend() {
    if (m_p_own_movie)
        m_p_own_movie->Stop();
    if (m_p_movie)
        m_p_movie->Pause();
    Super::OnSuspend();
}

// The own movie needs no call: the Stop in OnSuspend left it unstarted, and its next Tick picks an
// interview and plays it.
void icPDAOverlayManager::OnResume() {
    if (m_p_movie)
        m_p_movie->Play();
    Super::OnResume();
}

icMovie* icPDAOverlayManager::ChooseMovie() {
    if (m_p_movie) {
        // The flag makes this happen once per change of movie. Deleting the own movie stops the
        // device only if its interview is still on there, so a set movie already playing is not
        // cut off.
        if (std::exchange(m_own_movie_in_use, false))
            m_p_own_movie.reset();
        return m_p_movie.get();
    }
    if (!m_p_own_movie) {
        m_p_own_movie = std::make_unique<icGUIMovie>();
        RestartFlash();
    }
    m_own_movie_in_use = true;
    return m_p_own_movie.get();
}

void icPDAOverlayManager::RestartFlash() {
    m_flash_delay = kFlashDelay;
    m_flash_alpha = kFlashAlpha;
    // Each flash lasts between one and three seconds.
    const float r = FnRandom::Fraction();
    // With r = 0.5 the rate is 0.2 / 2 = 0.1 a second, so the flash fades from 0.2 to nothing in
    // two seconds.
    m_flash_rate = kFlashAlpha / (1 + 2 * r);
}

void icPDAOverlayManager::Render() {
    FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
    FBeginPixelDrawing(graphics);
    graphics.SetColour(1, 1, 1);
    graphics.SetBlend(FcRenderState::B_None);
    if (m_show_movie) {
        icMovie* movie = ChooseMovie();
        // Has to precede the shadows: Tick works out the rectangle that MovieBottom returns.
        movie->Tick();
        DrawMovieShadows(movie->MovieBottom());
        DrawScreenEffect(1.0f);
        DrawFlash();
    }
    graphics.Pop();
    Super::Render();
    DrawVersion();
}

void icPDAOverlayManager::DrawMovieShadows(const FcRect<int>& picture) {
    FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
    // Full where the shadows are darkest: the engine scales every alpha by the global alpha itself.
    const float alpha = 1.0f;
    const auto l = static_cast<float>(picture.left);
    const auto t = static_cast<float>(picture.top);
    const auto r = static_cast<float>(picture.right + 1);
    const auto b = static_cast<float>(picture.bottom);
    const auto h = static_cast<float>(FcGame::DisplayHeight());
    graphics.SetLineWidth(1.0f);
    graphics.SetLineFadeWidth(0.0f);
    graphics.SetBlend(FcRenderState::B_AlphaPlusInvAlpha);
    graphics.SetTextureImage(nullptr);
    graphics.SetColour(0, 0, 0);

    graphics.Begin(FcRenderState::PT_TriangleStrip);
    // Corners as outer x, outer y, inner x, inner y, from the bottom left round and back to it so
    // that the strip closes. For a picture from 462 to 862 across and 0 to 400 down, the first
    // pair is (462, 400) opaque and (494, 368) clear.
    const float ring[5][4] = {{l, b, l + kShadow, b - kShadow},
                              {l, t, l + kShadow, t + kShadow},
                              {r, t, r - kShadow, t + kShadow},
                              {r, b, r - kShadow, b - kShadow},
                              {l, b, l + kShadow, b - kShadow}};
    for (const auto& corner : ring) {
        Point(graphics, corner[0], corner[1], alpha);
        Point(graphics, corner[2], corner[3], 0);
    }
    graphics.End();

    // In Render the movie's Tick has drawn the text by now, so this strip also fades the text's
    // upper end: below a picture ending at 400 it is black at 400 and clear at 432.
    graphics.Begin(FcRenderState::PT_TriangleStrip);
    Point(graphics, l, b, alpha);
    Point(graphics, l, b + kShadow, 0);
    Point(graphics, r, b, alpha);
    Point(graphics, r, b + kShadow, 0);
    graphics.End();

    graphics.Begin(FcRenderState::PT_TriangleStrip);
    Point(graphics, l, h - kShadow, 0);
    Point(graphics, l, h, alpha);
    Point(graphics, r, h - kShadow, 0);
    Point(graphics, r, h, alpha);
    graphics.End();
}

void icPDAOverlayManager::DrawFlash() {
    const float seconds = FnTimeWin32::AppDeltaTimeSeconds();
    if (m_flash_delay > 0) {
        m_flash_delay -= seconds;
        return;
    }
    m_flash_alpha -= m_flash_rate * seconds;
    // Also met on the first call if ChooseMovie made no own movie: alpha and rate are then still
    // 0, and RestartFlash gives them their values.
    if (m_flash_alpha <= 0) {
        RestartFlash();
        return;
    }
    m_flash_alpha = std::clamp(m_flash_alpha, 0.0f, kFlashAlpha);
    FcGraphicsEngine::Instance().SetColour(kOrange);
    iiHUDElement::DrawScanLines(0, 0, static_cast<float>(FcGame::DisplayWidth() + 1),
                                static_cast<float>(FcGame::DisplayHeight()), m_flash_alpha);
}

void icPDAOverlayManager::DrawVersion() const {
    FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
    // Whatever global alpha and fog are current, the version is drawn at full strength, and Pop
    // puts both back.
    graphics.Push(FcRenderState::kStateGlobalAlpha | FcRenderState::kStateFog);
    graphics.EnableFog(false);
    graphics.SetGlobalAlpha(1.0f);
    graphics.SetColour(kOrange);
    graphics.SetAlpha(1.0f);
    graphics.DrawText({static_cast<float>(FcGame::DisplayWidth()) - kVersionInset.x,
                       static_cast<float>(FcGame::DisplayHeight()) - kVersionInset.y},
                      GameVersionText(), m_p_font.Get(), FcRenderState::AL_Right);
    graphics.Pop();
}

void icPDAOverlayManager::DrawScreenEffect(float strength) {
    FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
    const auto w = static_cast<float>(FcGame::DisplayWidth() + 1);
    const auto h = static_cast<float>(FcGame::DisplayHeight());
    graphics.SetTextureImage(nullptr);
    graphics.SetBlend(FcRenderState::B_AlphaPlusOne);
    graphics.SetLineWidth(1.0f);
    graphics.SetLineFadeWidth(0.0f);

    // A wash of orange.
    graphics.SetColour(kOrange.r * kWashShare, kOrange.g * kWashShare, kOrange.b * kWashShare);
    graphics.Begin(FcRenderState::PT_TriangleStrip);
    const float wash = strength * kWashAlpha;
    Point(graphics, 0, 0, wash);
    Point(graphics, w, 0, wash);
    Point(graphics, 0, h, wash);
    Point(graphics, w, h, wash);
    graphics.End();

    // A grid.
    graphics.SetColour(kOrange);
    // Goes from 0.2 down to 0.08 as strength grows, 0.14 halfway: the further the grid reaches,
    // the fainter its lines.
    const float grid = (1 - strength) * kGridAlphaPlain + strength * kGridAlphaFull;
    graphics.SetAlpha(grid);
    graphics.Begin(FcRenderState::PT_Lines);
    // At half strength on a display 768 high this is 384 / 16 = 24 rows, the last at 368, so the
    // grid covers the upper half; the columns spread from the left in the same way.
    const auto rows = FTruncate(h * strength / kGridStep);
    for (int32_t i = 0; i < rows; ++i) {
        graphics.AddVertex(0, static_cast<float>(i) * kGridStep, kDepth);
        graphics.AddVertex(w, static_cast<float>(i) * kGridStep, kDepth);
    }
    const auto columns = FTruncate(w * strength / kGridStep);
    for (int32_t i = 0; i < columns; ++i) {
        graphics.AddVertex(static_cast<float>(i) * kGridStep, 0, kDepth);
        graphics.AddVertex(static_cast<float>(i) * kGridStep, h, kDepth);
    }
    if (rows + columns > 0)
        graphics.End();

    // A band that sweeps down the display.
    const float t = static_cast<float>(FnTimeWin32::AppTime()) / kSweepMilliseconds;
    // How far the current sweep has come: at 4500 milliseconds t is 1.5 and f is 0.5, and on a
    // display 768 high y is 0.5 * 808 - 40 = 364.
    const float f = std::fabs(t - std::floor(t));
    // Runs from -40 to the display's height, so the band is out of sight at both ends and its jump
    // back to the top doesn't show.
    const float y = f * (h + kBandHeight) - kBandHeight;
    graphics.SetColour(kOrange.r * kBandShare * strength, kOrange.g * kBandShare * strength,
                       kOrange.b * kBandShare * strength);
    // Brightest 37 pixels down its 40, which gives the band a long tail above and a sharp front of
    // 3 pixels.
    graphics.Begin(FcRenderState::PT_TriangleStrip);
    Point(graphics, 0, y, 0);
    Point(graphics, w, y, 0);
    Point(graphics, 0, y + kBandPeak, 1);
    Point(graphics, w, y + kBandPeak, 1);
    Point(graphics, 0, y + kBandHeight, 0);
    Point(graphics, w, y + kBandHeight, 0);
    graphics.End();
}
