/*
 * Fades a picture in and out by a table of phases and then asks the game to pop the screen.
 * Activation looks for the picture and sets the starting phase, and each Render moves the fade on
 * by the timer before it draws. Without the picture the phase starts at the end of the table, so
 * the first Render already asks for the pop.
 */
#include "engine/frame/app/LogoScreen.h"

#include "engine/frame/app/Game.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/utils/streams/File.h"

ZELK_REGISTER(FcLogoScreen);

namespace {

constexpr const char* kLogoFile = "iff:/images/logos/zelk";
constexpr const char* kLogoTexture = "texture:/images/logos/zelk";
constexpr float kLogoDepth = 0.5f;

// Transparency runs the opposite way to alpha, so 0 shows the logo in full.
constexpr float kOpaque = 0;
constexpr float kInvisible = 1;

struct sPhase {
    uint32_t milliseconds = 0;
    float first_transparency = 0;
    float last_transparency = 0;
};

constexpr std::array<sPhase, 4> kTimetable = {{
    {600, kInvisible, kInvisible},
    {600, kInvisible, kOpaque},
    {1200, kOpaque, kOpaque},
    {600, kOpaque, kInvisible},
}};
constexpr uint32_t kDone = kTimetable.size();

}  // namespace

void FcLogoScreen::OnActivate() {
    m_phase = kDone;
    if (FcResourceManager::Instance().FindFile(kLogoFile)) {
        FcSprite& logo = m_logo.emplace();
        logo.SetTexturePage(kLogoTexture);
        logo.SetTransparency(kInvisible);
        logo.SetFilter(true);
        logo.SetHandle(logo.Width() / 2, logo.Height() / 2);
        m_timer.Reset();
        m_phase = 0;
    }

    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.SetClipPlanes(0, 1);
    engine.SetPixelCamera();
}

void FcLogoScreen::Render() {
    if (m_phase == kDone || !m_logo) {
        if (Game())
            Game()->PopScreen();
        return;
    }
    FollowTimetable();

    const auto& viewport = FcGraphicsEngine::Instance().Viewport();
    m_logo->SetPos(static_cast<float>(viewport.m_width) / 2, static_cast<float>(viewport.m_height) / 2, kLogoDepth);
    m_logo->Render();
}

void FcLogoScreen::FollowTimetable() {
    if (!m_timer.IsRunning())
        m_timer.Start();

    const sPhase& phase = kTimetable[m_phase];
    // Capped at the phase's length, so that a late frame cannot carry the fade past its end value.
    // In the second phase, 150 of 600 ms give a progress of 0.25 and a transparency of 0.75.
    const uint32_t elapsed = std::min(m_timer.ElapsedMilliseconds(), phase.milliseconds);
    const float progress = static_cast<float>(elapsed) / static_cast<float>(phase.milliseconds);
    m_logo->SetTransparency(std::lerp(phase.first_transparency, phase.last_transparency, progress));
    if (elapsed == phase.milliseconds) {
        m_timer.Reset();
        // After the last phase this equals kDone, which Render checks before the table is indexed
        // again.
        ++m_phase;
    }
}
