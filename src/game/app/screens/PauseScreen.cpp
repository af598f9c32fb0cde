/*
 * Draws the pause overlay on the one bar that icShadyBar::PauseBar hands out. OnActivate gives the
 * bar the size of the display and sends its opacity from 0 to 1, Tick moves that change on, and
 * Render draws the bar and adds the two texts only when it has stopped moving. The fonts are
 * loaded in the constructor and held as long as the screen lives.
 */
#include "game/app/screens/PauseScreen.h"

#include "engine/frame/app/Game.h"
#include "engine/frame/input/InputDevice.h"
#include "engine/frame/input/InputMapper.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/resources/text/LocalisedText.h"
#include "game/app/skin/ShadyBar.h"
#include "game/app/skin/Version.h"

ZELK_REGISTER(icPauseScreen);

namespace {

constexpr FcColour kBarColour{1.0f, 0.7490196f, 0.0f};
/// The word is drawn at half the alpha of the rest.
constexpr float kWordAlpha = 0.5f;
constexpr float kWordHeight = 0.25f;  ///< Of the screen, from its top.
// Pixels in from the right and bottom edges: on a 1024 by 768 display the version ends at x 1019,
// at y 753.
constexpr FcPoint<float> kVersionInset{5, 15};

}  // namespace

icPauseScreen::icPauseScreen() {
    FcResourceManager& resources = FcResourceManager::Instance();
    m_p_large_font = resources.Load<FcFont>(kLargeFont);
    m_p_small_font = resources.Load<FcFont>(kSmallFont);
}

void icPauseScreen::OnActivate() {
    icShadyBar& bar = icShadyBar::PauseBar();
    bar.SetOrigin(0, 0);
    // Size and target size are equal, so only the opacity has any way to go.
    bar.SetWidth(FcGame::DisplayWidth());
    bar.SetTargetWidth(FcGame::DisplayWidth());
    bar.SetHeight(FcGame::DisplayHeight());
    bar.SetTargetHeight(FcGame::DisplayHeight());
    bar.SetOpacity(0);
    bar.SetTargetOpacity(1.0f);
}

void icPauseScreen::OnDeactivate() {
    FcInputMapper::Instance().UnregisterRecipient(ID());
}

void icPauseScreen::Tick() {
    icShadyBar::PauseBar().Tick();
}

void icPauseScreen::Render() {
    // A paused game lets go of the mouse.
    FiInputDevice::ShowPointer();
    FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
    // Saves the states changed below for the Pop at the end; a return in between would leave the
    // stack unbalanced.
    graphics.Push(FcRenderState::kStateGeometry | FcRenderState::kStatePolygon | FcRenderState::kStateFog);
    graphics.EnableFog(false);
    graphics.SetPixelCamera();
    graphics.SetIdentityTransform();
    graphics.SetColour(kBarColour);
    graphics.SetAlpha(1);
    icShadyBar& bar = icShadyBar::PauseBar();
    bar.Render(false, false);
    if (!bar.IsMoving()) {
        const auto width = static_cast<float>(FcGame::DisplayWidth());
        const auto height = static_cast<float>(FcGame::DisplayHeight());
        graphics.SetColour(kBarColour);
        graphics.SetAlpha(kWordAlpha);
        // Above the reticle, whose rings and target caption fill the middle of the flight at every resolution.
        graphics.DrawText({width / 2, height * kWordHeight}, FcLocalisedText::Instance().Field(kPausedKey),
                          m_p_large_font.Get(), FcRenderState::AL_Centre);
        graphics.SetAlpha(1);
        graphics.DrawText({width - kVersionInset.x, height - kVersionInset.y}, GameVersionText(), m_p_small_font.Get(),
                          FcRenderState::AL_Right);
    }
    graphics.Pop();
}
