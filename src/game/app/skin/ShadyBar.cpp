/*
 * Draws shaded bars that glide toward a target size and opacity. Four bars exist, one behind each
 * accessor, and they share one texture and two sounds, which Create and Destroy count users for.
 * Setting a target changes nothing visible at once: Tick moves the current values by the time that
 * has passed, and Render draws whatever they have reached. The vertical bar also draws the base
 * screen's caption and takes clicks on it.
 */
#include "game/app/skin/ShadyBar.h"

#include <algorithm>
#include <cmath>

#include "engine/frame/app/Game.h"
#include "engine/graphics/device/GraphicsDevice.h"
#include "engine/graphics/font/Font.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/gui/windows/Mouse.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/resources/media/SoundDevice.h"
#include "engine/utils/maths/Truncate.h"
#include "engine/utils/native/Time.h"
#include "game/app/screens/PlayerBaseScreen.h"
#include "game/app/skin/WindowAvatar.h"

uint32_t icShadyBar::m_users = 0;
FcPtr<FiTextureImage> icShadyBar::m_p_texture;
std::unique_ptr<FiSound> icShadyBar::m_p_grow_sound;
std::unique_ptr<FiSound> icShadyBar::m_p_shrink_sound;

namespace {

/// The texture's gradient runs across its width; its rows are all alike.
constexpr float kEdgeAlpha = 1.0f;
// Used only without a texture, to make the middle of the bar more transparent than its edges.
constexpr float kFillAlpha = 0.5f;

/// Moves `value` toward `target` by `distance` pixels plus what earlier frames left over, never past it.
void Glide(int32_t& value, int32_t target, float distance, float& remainder) {
    if (value == target) {
        remainder = 0;
        return;
    }
    // Whole pixels are moved and the fraction is carried over. At 0.4 pixels a frame the totals
    // are 0.4, 0.8 and 1.2, so the third frame moves one pixel and keeps 0.2. Without the carry so
    // slow a bar would never move.
    const float total = distance + remainder;
    const auto whole = FTruncate(std::floor(total));
    remainder = total - static_cast<float>(whole);
    // The step is cut off at the target: from 98 toward 100, a step of 3 ends at 100 and the
    // leftover is dropped.
    value = value < target ? std::min(value + whole, target) : std::max(value - whole, target);
    if (value == target)
        remainder = 0;
}

std::unique_ptr<FiSound> LoadSound(const char* request) {
    FiSoundDevice* device = FiSoundDevice::Instance();
    // Without a sound device the result is null, and SetTargetWidth then plays nothing.
    return device ? device->CreateSound(FiSoundDevice::eKind::Plain, request) : nullptr;
}

}  // namespace

icShadyBar& icShadyBar::Vertical() {
    // Made on the first call and kept until the program ends, so its address is fixed and Render
    // can tell this bar from the others by it.
    static icShadyBar bar;
    return bar;
}

icShadyBar& icShadyBar::Horizontal() {
    static icShadyBar bar;
    return bar;
}

icShadyBar& icShadyBar::RHS() {
    static icShadyBar bar;
    return bar;
}

icShadyBar& icShadyBar::PauseBar() {
    static icShadyBar bar;
    return bar;
}

void icShadyBar::Create() {
    // Only the first user loads; later calls just raise the count. Each Create needs its own
    // Destroy.
    if (m_users++ > 0)
        return;
    if (FiGraphicsDevice* device = FiGraphicsDevice::Instance())
        m_p_texture = device->LoadTexture(kTexture, {}, FcRenderState::TT_Colour, FcRenderState::TQ_Normal, false);
    m_p_grow_sound = LoadSound(kGrowSound);
    m_p_shrink_sound = LoadSound(kShrinkSound);
}

void icShadyBar::Destroy() {
    // The test for zero comes first, as an unsigned count would otherwise wrap round to a huge
    // number. With two users the first call only lowers the count to 1, and the second releases
    // everything.
    if (m_users == 0 || --m_users > 0)
        return;
    m_p_texture = nullptr;
    m_p_grow_sound.reset();
    m_p_shrink_sound.reset();
}

void icShadyBar::Tick() {
    const float seconds = FnTimeWin32::AppDeltaTimeSeconds();
    Glide(m_width, m_target_width, kGlideSpeed * seconds, m_width_remainder);
    Glide(m_height, m_target_height, kGlideSpeed * seconds, m_height_remainder);
    // Opacity is a fraction and needs no carried remainder; the minimum and maximum stop it at the
    // target.
    const float fade = kFadeSpeed * seconds;
    m_opacity = m_opacity < m_target_opacity ? std::min(m_opacity + fade, m_target_opacity)
                                             : std::max(m_opacity - fade, m_target_opacity);
}

bool icShadyBar::IsMoving() const {
    // Sizes are whole pixels and compare exactly, while opacity counts as settled once it is
    // within a tolerance.
    return m_width != m_target_width || m_height != m_target_height ||
           std::fabs(m_opacity - m_target_opacity) >= kOpacityTolerance;
}

void icShadyBar::SetTargetWidth(int32_t width) {
    // A repeated target returns here, so a caller may set the same width each frame without
    // starting the sound again.
    if (width == m_target_width)
        return;
    // The sound is chosen before the target is overwritten, and by comparison with the old target,
    // not with the width that the bar has reached.
    FiSound* sound = width > m_target_width ? m_p_grow_sound.get() : m_p_shrink_sound.get();
    m_target_width = width;
    if (sound)
        sound->Play(false);
}

void icShadyBar::Render(bool edges, bool shaded) {
    FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
    // Saves the state that is changed below; the Pop at the end gives it back to the caller, so no
    // return may come between them.
    graphics.Push(FcRenderState::kStatePolygon | FcRenderState::kStateGeometry);
    graphics.SetPixelCamera();
    graphics.SetIdentityTransform();
    graphics.SetBlend(FcRenderState::B_AlphaPlusInvAlpha);
    graphics.SetZTest(FcRenderState::ZT_None);
    graphics.SetLineWidth(0);
    // The bar takes its colour from the current vertex state, so it must be read before the darker
    // fill colour replaces it.
    const FcColour colour{graphics.VertexState().r, graphics.VertexState().g, graphics.VertexState().b};
    const auto left = static_cast<float>(m_x);
    const auto top = static_cast<float>(m_y);
    const auto right = static_cast<float>(m_x + m_width);
    const auto bottom = static_cast<float>(m_y + m_height);
    FiTextureImage* image = shaded ? m_p_texture.Get() : nullptr;
    graphics.SetTextureImage(image);
    // Six vertices, a top and bottom pair at the left, middle and right, make four triangles. The
    // middle pair is there so that the alpha can differ from that at the edges.
    graphics.Begin(FcRenderState::PT_TriangleStrip);
    // Darker in the middle than at the edges, from the texture when there is one.
    const float middle_alpha = image ? m_opacity : m_opacity * kFillAlpha;
    graphics.SetColour(colour.r * 0.25f, colour.g * 0.25f, colour.b * 0.25f);
    graphics.SetAlpha(m_opacity * kEdgeAlpha);
    graphics.SetTexCoord(0, 0);
    graphics.AddVertex(left, top, 0);
    graphics.SetTexCoord(0, 1);
    graphics.AddVertex(left, bottom, 0);
    // At an opacity of 0.8 without a texture the alpha runs from 0.8 at the edges to 0.4 here.
    // With one it is 0.8 throughout, and the image gives the gradient.
    graphics.SetAlpha(middle_alpha);
    graphics.SetTexCoord(0.5f, 0);
    graphics.AddVertex((left + right) / 2, top, 0);
    graphics.SetTexCoord(0.5f, 1);
    graphics.AddVertex((left + right) / 2, bottom, 0);
    graphics.SetAlpha(m_opacity * kEdgeAlpha);
    graphics.SetTexCoord(1, 0);
    graphics.AddVertex(right, top, 0);
    graphics.SetTexCoord(1, 1);
    graphics.AddVertex(right, bottom, 0);
    graphics.End();
    // The edge lines are plain colour, so the texture is taken off first.
    graphics.SetTextureImage(nullptr);
    // At no width the two edges would fall on each other and leave a line where the bar is closed.
    if (edges && m_width > 0) {
        graphics.SetColour(colour);
        graphics.SetAlpha(m_opacity);
        graphics.SetLineWidth(1);
        graphics.DrawLine(left, top, left, bottom);
        graphics.DrawLine(right, top, right, bottom);
    }
    graphics.SetColour(colour);
    if (this == &Vertical())
        RenderCaption();
    graphics.Pop();
}

void icShadyBar::RenderCaption() const {
    const FcGame* game = FcGame::Instance();
    // The cast gives null when another kind of screen is current, and then there is no caption.
    icSPPlayerBaseScreen* base = game ? FCast<icSPPlayerBaseScreen>(game->CurrentScreen()) : nullptr;
    if (!base)
        return;
    const FcString& caption = base->Caption(base->Diorama());
    if (caption.IsEmpty())
        return;
    FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
    const FcPtr<FcFont> font = FcResourceManager::Instance().Load<FcFont>(kCaptionFont);
    // The place is measured up from the bottom of the display and ends at the bar's current right
    // side, so it grows and shrinks with the bar. The text uses only its top left corner; the
    // whole rectangle serves the click test.
    const FcRect<int> place{m_x + kCaptionInset, FcGame::DisplayHeight() - kCaptionRise, m_x + m_width,
                            FcGame::DisplayHeight() - kCaptionRise + kCaptionHeight};
    // In the menus' own orange, whatever the bar is drawn in, so that it reads over the diorama.
    graphics.SetColour(icWindowAvatar::Orange());
    graphics.SetAlpha(m_opacity);
    graphics.DrawText({static_cast<float>(place.left), static_cast<float>(place.top)}, caption, font.Get());
    FcMouse* mouse = FcMouse::Instance();
    if (!mouse)
        return;
    // Clicks are read while drawing, so the caption answers only in frames in which the vertical
    // bar is rendered and has a caption to show.
    const FcPoint<int>& at = mouse->Cursor().GetPoint();
    // The button is read only over the caption, so that clicks elsewhere stay the windows'.
    if (place.Contains(at) && mouse->Pointer().Button1() == FcPointer::kPressed)
        base->NextDiorama();
}
