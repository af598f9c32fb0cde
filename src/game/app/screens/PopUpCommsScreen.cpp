/*
 * Runs a panel that slides between a hidden place above the display and its resting place near the
 * top. The begin and end calls in the header only switch the state; Tick then moves the top edge a
 * little each frame and changes the state again once the edge reaches its goal. Comms are ticked
 * and draw their portrait and text from here only while the panel is at rest, whereas the band and
 * border are drawn in every state but the hidden one.
 */
#include "game/app/screens/PopUpCommsScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/frame/app/Game.h"
#include "engine/graphics/device/GraphicsDevice.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/utils/maths/Truncate.h"
#include "engine/utils/native/Time.h"
#include "game/app/skin/WindowAvatar.h"
#include "game/career/Comms.h"

ZELK_REGISTER(icPopUpCommsScreen);

icPopUpCommsScreen* icPopUpCommsScreen::m_p_instance = nullptr;
// Both rectangles hold placeholders until Render fills them: the portrait's on each call, the
// text's only once the panel is fully shown and comms exist.
FcRect<int> icPopUpCommsScreen::m_portrait_rect{0, 0, 100, 100};
FcRect<int> icPopUpCommsScreen::m_text_rect{200, 0, 400, 100};

namespace {

/// Comms draw no heads of their own while the panel carries the speaker.
constexpr uint32_t kPanelCommsMode = 0;

// Works out to 33, 33, 213, 173, the place at rest; RenderFrame shifts the border from here during
// a slide.
constexpr FcRect<int> kPortrait{
    icPopUpCommsScreen::kShownTop + icPopUpCommsScreen::kMargin,
    icPopUpCommsScreen::kShownTop + icPopUpCommsScreen::kMargin,
    icPopUpCommsScreen::kShownTop + icPopUpCommsScreen::kPortraitWidth - 2 * icPopUpCommsScreen::kMargin,
    icPopUpCommsScreen::kShownTop + icPopUpCommsScreen::kHeight - 2 * icPopUpCommsScreen::kMargin};

}  // namespace

icPopUpCommsScreen::icPopUpCommsScreen() {
    if (FiGraphicsDevice* device = FiGraphicsDevice::Instance())
        m_p_texture = device->LoadTexture(kTexture, {}, FcRenderState::TT_Colour, FcRenderState::TQ_Normal, false);
    if (icComms* comms = icComms::Instance())
        comms->SetDisplayMode(kPanelCommsMode);
}

icPopUpCommsScreen::~icPopUpCommsScreen() {
    // Another panel may have been registered since, and its registration must survive this one's
    // end.
    if (m_p_instance == this)
        m_p_instance = nullptr;
}

void icPopUpCommsScreen::Tick() {
    // Whole pixels a frame would stall at high frame rates, so the fraction is kept for the next frame.
    const auto slide = [this] {
        // The speed is 213 / 0.5 = 426 pixels a second, so a frame of 1/60 s covers 7.1 pixels: 7
        // are moved and 0.1 is carried over.
        const float distance = FnTimeWin32::AppDeltaTimeSeconds() * m_slide_speed + m_slide_remainder;
        const auto whole = FTruncate(std::floor(distance));
        m_slide_remainder = distance - static_cast<float>(whole);
        return whole;
    };
    switch (m_state) {
        case HIDDEN: m_slide_remainder = 0; break;
        case SLIDING_IN:
            // The clamp makes the edge land exactly on its goal, which the equality test below
            // relies on.
            if (m_y < kShownTop)
                m_y = std::min(m_y + slide(), kShownTop);
            if (m_y == kShownTop)
                m_state = SHOWN;
            break;
        case SHOWN:
            if (icComms* comms = icComms::Instance())
                comms->Tick();
            break;
        case SLIDING_OUT:
            if (m_y > -m_height)
                m_y = std::max(m_y - slide(), -m_height);
            if (m_y == -m_height)
                m_state = HIDDEN;
            break;
    }
}

void icPopUpCommsScreen::Render() {
    FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
    graphics.Push(FcRenderState::kStateAll);
    const icComms* comms = icComms::Instance();
    // The page that draws the panel may have dimmed the global alpha; during a conversation the
    // panel ignores that, and Pop ends the override.
    if (comms && comms->CurrentConversation())
        graphics.SetGlobalAlpha(1.0f);
    m_portrait_rect = kPortrait;
    if (m_state != HIDDEN)
        RenderFrame(FcGame::DisplayWidth());
    if (m_state == SHOWN && comms) {
        comms->RenderPortrait(kPortrait.left, kPortrait.top, kPortrait.right, kPortrait.bottom);
        m_text_rect = {kShownTop + kPortraitWidth + kMargin, kShownTop + kMargin - kBorderWidth,
                       FcGame::DisplayWidth() - kMargin, kHeight};
        comms->RenderText(m_text_rect.left, m_text_rect.top, m_text_rect.right, m_text_rect.bottom);
    }
    graphics.Pop();
}

void icPopUpCommsScreen::RenderFrame(int32_t display_width) const {
    FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
    // The border's fade overwrites the global alpha, so the caller's value is put back at the end.
    const float alpha = graphics.GlobalAlpha();
    graphics.SetPixelCamera();
    graphics.SetIdentityTransform();
    graphics.SetTextureImage(nullptr);
    graphics.SetBlend(FcRenderState::B_AlphaPlusInvAlpha);
    graphics.SetLineWidth(0);
    graphics.SetColour(0, 0, 0);
    graphics.SetAlpha(kBandOpacity);
    // With the edge at -50 the band covers rows 0 to 150; at rest it covers 13 to 213.
    graphics.DrawFilledRect(0, static_cast<float>(std::max(m_y, 0)), static_cast<float>(display_width),
                            static_cast<float>(m_y + m_height));

    // The border fades in with the share of the slide that is done.
    graphics.SetGlobalAlpha(static_cast<float>(m_y + kHeight) / static_cast<float>(kShownTop + kHeight));
    graphics.SetColour(icWindowAvatar::Orange());
    graphics.SetAlpha(1);
    const FcRect<int> outer{kPortrait.left - kBorderWidth, kPortrait.top - kBorderWidth, kPortrait.right + kBorderWidth,
                            kPortrait.bottom + kBorderWidth};
    icWindowAvatar::DrawBorder(outer, kPortrait, {0, m_y - kShownTop}, kBorderWidth, m_p_texture.Get(),
                               icWindowAvatar::m_fancy_border_corner, icWindowAvatar::m_fancy_border_straight);
    graphics.SetGlobalAlpha(alpha);
}
