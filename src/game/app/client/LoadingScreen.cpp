// The loading screen: a bar that follows the steps of a world build, drawn by the frames that the build runs.

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/frame/app/Game.h"
#include "engine/graphics/device/GraphicsDevice.h"
#include "engine/graphics/font/Font.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/graphics/renderer/RenderState.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/utils/config/DeveloperMode.h"
#include "engine/utils/maths/Truncate.h"
#include "engine/utils/native/System.h"
#include "engine/utils/native/Time.h"
#include "engine/utils/native/TimeUnits.h"
#include "game/app/client/Client.h"
#include "game/app/session/Game.h"
#include "game/app/skin/WindowAvatar.h"

namespace {

constexpr const char* kLoadingTexture = "texture:/images/gui/gui";
constexpr const char* kSmallFont = "font:/fonts/square721 bdex bt_8pt";
constexpr const char* kTitleFont = "font:/fonts/square721 bdex bt_19pt";

const FcColour kAmber{1.0f, 191.0f / 255.0f, 0.0f};
const FcColour kWhite{1.0f, 1.0f, 1.0f};
/// At the bottom of its pulse the bar is this dark brown.
const FcColour kPulseLow{0.6f, 0.4494f, 0.0f};
constexpr float kPulseHighGreen = 0.749f;

/// The bar's frame is this wide; the bar inside it leaves a margin.
constexpr int32_t kFrameWidth = 192;
constexpr int32_t kFrameHeight = 16;
constexpr int32_t kFrameBorder = 7;
constexpr float kBarLeft = 8;
constexpr float kBarTop = 4;
constexpr float kBarBottom = 12;
constexpr float kBarLength = 176;
constexpr float kTextLineOffset = 16;
/// The bar's frame and the bar grow by one size for each this many pixels of the screen's height.
constexpr int32_t kScaleStepHeight = 384;
constexpr float kTitleRaise = 8;
/// The screen's height is divided there, a little below the middle.
constexpr float kAnchorShare = 0.61804694f;
/// The title is drawn as bright as the bar: at half strength its thin amber strokes were hard to read on black.
constexpr float kTitleAlpha = 1.0f;

/// A frame's move of the bar is at least and at most this many seconds' worth.
constexpr float kMinBarStep = 0.001f;
constexpr float kMaxBarStep = 0.1f;
/// A pulse goes from one end to the other in this many seconds.
constexpr float kPulseSeconds = 0.5f;
/// The wait for a full bar gives up once the bar has stood still for this many times the bar's time.
constexpr float kWaitLimitBars = 2;
constexpr uint32_t kWaitSleepMilliseconds = 1;

/// The title's line, a little above the bar's frame.
FcPoint<float> TitlePosition(int32_t width, float anchor) {
    return {static_cast<float>(width) * 0.5f, anchor - kTitleRaise};
}

/// The picture being drawn, in pixels: the viewport, which follows the window, or the settings before there is one.
std::pair<int32_t, int32_t> ScreenSize(const FcGraphicsEngine& graphics) {
    const auto& viewport = graphics.Viewport();
    if (viewport.m_width > 0 && viewport.m_height > 0)
        return {static_cast<int32_t>(viewport.m_width), static_cast<int32_t>(viewport.m_height)};
    return {FcGame::DisplayWidth(), FcGame::DisplayHeight()};
}

/// The bar grows in whole steps with the screen, so that on a large one it is not a sliver.
int32_t BarScale(int32_t screen_height) {
    return std::max(1, screen_height / kScaleStepHeight);
}

void SetFlatState(FcGraphicsEngine& graphics) {
    graphics.SetZTest(FcRenderState::ZT_None);
    graphics.SetZWrite(false);
    graphics.SetCull(FcRenderState::C_None);
    graphics.SetBlend(FcRenderState::B_AlphaPlusOne);
    graphics.SetTextureFilter(FcRenderState::TF_Linear);
}

}  // namespace

icClient::sLoadProgress icClient::m_load_progress;
FcString icClient::m_load_caption;
FcPtr<FiTextureImage> icClient::m_p_loading_texture;
FcPtr<FcFont> icClient::m_p_loading_small_font;
FcPtr<FcFont> icClient::m_p_loading_title_font;
float icClient::m_bar_pulse = 0;
float icClient::m_bar_pulse_direction = 1;

void icClient::BeginLoadProgress() {
    // A build that failed half way left its pass behind, so every build starts afresh.
    m_load_progress = sLoadProgress{};
    m_load_progress.m_pass = LOAD_COUNTING;
}

void icClient::EndLoadProgress() {
    m_load_progress = sLoadProgress{};
}

void icClient::AcquireLoadingResources() {
    if (FiGraphicsDevice* device = FiGraphicsDevice::Instance(); device && !m_p_loading_texture)
        m_p_loading_texture =
            device->LoadTexture(kLoadingTexture, {}, FcRenderState::TT_Colour, FcRenderState::TQ_Normal, false);
    FcResourceManager& resources = FcResourceManager::Instance();
    if (!m_p_loading_small_font)
        m_p_loading_small_font = resources.Load<FcFont>(kSmallFont);
    if (!m_p_loading_title_font)
        m_p_loading_title_font = resources.Load<FcFont>(kTitleFont);
}

void icClient::ReleaseLoadingResources() {
    m_p_loading_texture = nullptr;
    m_p_loading_small_font = nullptr;
    m_p_loading_title_font = nullptr;
}

bool icClient::CanAdvanceBar() {
    const FiGraphicsDevice* device = FiGraphicsDevice::Instance();
    return m_p_loading_texture && device && device->IsInitialised() && FnSystem::m_tick_recursion_enabled;
}

void icClient::WaitForFullBar() {
    // Float steps need not sum to exactly one, so the last step's share is made whole here.
    m_load_progress.m_target = 1.0f;
    // Most progress ticks run no frame, since the loading frames are limited in rate, so the wait is measured on
    // the clock, and it gives up only once the bar has stood still for that long: then nothing is drawing it.
    const auto limit = FTruncate<uint32_t>(kWaitLimitBars * m_load_progress.m_seconds_per_bar *
                                           static_cast<float>(kMillisecondsPerSecond));
    float last_drawn = m_load_progress.m_displayed;
    uint32_t still_since = FnTimeWin32::SystemMilliseconds();
    while (m_load_progress.m_displayed < 1.0f && CanAdvanceBar()) {
        if (FnSystem::ProgressTick() == FnSystem::eTickResult::Quit)
            break;
        const uint32_t now = FnTimeWin32::SystemMilliseconds();
        if (m_load_progress.m_displayed != last_drawn) {
            last_drawn = m_load_progress.m_displayed;
            still_since = now;
        } else if (now - still_since >= limit) {
            break;
        } else {
            // No frame was due: the processor is left to others until one is.
            FnSystem::Sleep(kWaitSleepMilliseconds);
        }
    }
    m_load_progress.m_pass = LOAD_FINISHED;
}

void icClient::DisplayLoadingScreen() {
    const FiGraphicsDevice* device = FiGraphicsDevice::Instance();
    if (!m_p_loading_texture || !device || !device->IsInitialised())
        return;
    if (m_load_progress.m_displayed < m_load_progress.m_target) {
        const float seconds = std::clamp(FnTimeWin32::AppDeltaTimeSeconds(), kMinBarStep, kMaxBarStep);
        m_load_progress.m_displayed =
            std::clamp(m_load_progress.m_displayed + seconds / m_load_progress.m_seconds_per_bar, 0.0f, 1.0f);
    }
    PaintLoadingScreen(m_load_progress.m_displayed);
}

void icClient::PaintLoadingScreen(float progress) {
    if (!FcGame::Instance())
        return;
    FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
    const auto [width, height] = ScreenSize(graphics);
    const int32_t scale = BarScale(height);
    const int32_t frame_width = kFrameWidth * scale;
    const int32_t frame_height = kFrameHeight * scale;
    const auto s = static_cast<float>(scale);
    const int32_t x = (width - frame_width) / 2;
    const auto y = FTruncate(static_cast<float>(height) * kAnchorShare);

    SetFlatState(graphics);
    graphics.SetAlpha(1);
    graphics.SetColour(kAmber);
    if (m_p_loading_title_font) {
        graphics.SetAlpha(kTitleAlpha);
        graphics.DrawText(TitlePosition(width, static_cast<float>(y)), FcLocalisedText::String("gui_loading"),
                          m_p_loading_title_font.Get(), FcRenderState::AL_Centre);
        graphics.SetAlpha(1);
    }

    const auto left = static_cast<float>(x);
    const int32_t frame_top = y + m_loading_gap + 2;
    const auto top = static_cast<float>(frame_top);
    FcPoint<float> line{left + static_cast<float>(frame_width) / 2.0f,
                        top + static_cast<float>(frame_height) + kTextLineOffset};
    if (IsNetGame() && m_p_loading_small_font) {
        line.y += 2;
        FcString package = FcLocalisedText::String("mp_loading_package") + PackageName();
        graphics.DrawText(line, package.ToUpperCase(), m_p_loading_small_font.Get(), FcRenderState::AL_Centre);
        line.y += kTextLineOffset;
        graphics.DrawText(line, WorldName().ToLowerCase(), m_p_loading_small_font.Get(), FcRenderState::AL_Centre);
        line.y += kTextLineOffset;
    }
    if (FcDeveloperMode::IsEnabled()) {
        if (m_p_loading_small_font)
            graphics.DrawText(line, m_load_caption, m_p_loading_small_font.Get(), FcRenderState::AL_Centre);
        graphics.SetColour(kWhite);
    }

    // The border lies round the frame, not on it: drawn with the frame as both of its edges it was its four corner
    // dots alone, and the bar seemed to hang in the dark.
    const FcRect<int> frame{0, 0, frame_width, frame_height};
    const FcRect<int> outer{-kFrameBorder, -kFrameBorder, frame_width + kFrameBorder, frame_height + kFrameBorder};
    icWindowAvatar::DrawBorder(outer, frame, {x, frame_top}, kFrameBorder, m_p_loading_texture.Get(),
                               icWindowAvatar::m_fancy_border_corner, icWindowAvatar::m_fancy_border_straight);

    m_bar_pulse += FnTimeWin32::AppDeltaTimeSeconds() / kPulseSeconds * m_bar_pulse_direction;
    if (std::fabs(m_bar_pulse) > 1) {
        m_bar_pulse = m_bar_pulse > 0 ? 1.0f : -1.0f;
        m_bar_pulse_direction = -m_bar_pulse_direction;
    }
    const float q = m_bar_pulse;
    graphics.SetTextureImage(nullptr);
    graphics.SetLineWidth(0);
    graphics.SetColour(q + kPulseLow.r * (1 - q), kPulseHighGreen * q + kPulseLow.g * (1 - q), 0);
    graphics.DrawFilledRect(left + kBarLeft * s, top + kBarTop * s, left + (kBarLeft + progress * kBarLength) * s,
                            top + kBarBottom * s);
}

void icGame::RenderLoadingScreen() {
    // The manager stands a default font in for a missing one, which is not the title's.
    FcResourceManager& resources = FcResourceManager::Instance();
    if (!resources.FindFile(kTitleFont))
        return;
    const FcPtr<FcFont> font = resources.Load<FcFont>(kTitleFont);
    if (!font)
        return;
    FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
    graphics.BeginFrame();
    graphics.Push(FcRenderState::kStateAll);
    SetFlatState(graphics);
    graphics.SetAlpha(kTitleAlpha);
    graphics.SetColour(kAmber);
    graphics.EnableFog(false);
    const auto [width, height] = ScreenSize(graphics);
    graphics.DrawText(TitlePosition(width, static_cast<float>(height) * kAnchorShare),
                      FcLocalisedText::String("gui_loading"), font.Get(), FcRenderState::AL_Centre);
    graphics.Pop();
    graphics.EndFrame();
}
