#pragma once

#include <cstdint>
#include <memory>

#include "engine/graphics/device/TextureImage.h"
#include "engine/resources/media/Sound.h"
#include "engine/utils/maths/Scalar.h"

/// The animated bar of the menu look: a dark, shaded panel whose edges glide to their targets and whose opacity
/// fades toward its own. There are four shared bars: the vertical one at the left of the menus, the right-hand
/// one, the one under a page (RHS) and the pause bar. Their texture and sounds are loaded by Create while a main
/// menu page lives, and released by Destroy.
class icShadyBar {
public:
    /// Pixels a second at which width and height glide.
    static constexpr float kGlideSpeed = 1500.0f;
    /// Opacity a second.
    static constexpr float kFadeSpeed = 2.0f;
    /// Opacities this close are equal.
    static constexpr float kOpacityTolerance = kTolerance;
    static inline const char* const kTexture = "texture:/images/gui/shady_bar";
    static inline const char* const kGrowSound = "sound:/audio/gui/bar_grow";
    static inline const char* const kShrinkSound = "sound:/audio/gui/bar_shrink";

    static icShadyBar& Vertical();
    static icShadyBar& Horizontal();
    static icShadyBar& RHS();
    static icShadyBar& PauseBar();

    /// Counted: each Create wants its Destroy, and the last Destroy releases the shared resources.
    static void Create();
    static void Destroy();

    /// Moves toward the targets by the application time that has passed. Whole pixels a frame would stall at high
    /// frame rates, so the fraction is kept for the next frame.
    void Tick();
    bool IsMoving() const;

    void SetOrigin(int32_t x, int32_t y) {
        m_x = x;
        m_y = y;
    }
    void SetWidth(int32_t width) { m_width = width; }
    /// Sounds the bar growing or shrinking when the target changes.
    void SetTargetWidth(int32_t width);
    void SetHeight(int32_t height) { m_height = height; }
    void SetTargetHeight(int32_t height) { m_target_height = height; }
    void SetOpacity(float opacity) { m_opacity = opacity; }
    void SetTargetOpacity(float opacity) { m_target_opacity = opacity; }

    int32_t X() const { return m_x; }
    int32_t Y() const { return m_y; }
    int32_t Width() const { return m_width; }
    int32_t TargetWidth() const { return m_target_width; }
    int32_t Height() const { return m_height; }
    float Opacity() const { return m_opacity; }
    float RightEdge() const { return static_cast<float>(m_x + m_target_width); }

    /// Draws the bar in the current colour: with `edges` a bright line down each side, with `shaded` its texture's
    /// gradient instead of a flat fill.
    /// The vertical bar also prints the base's diorama caption while the base is up, and a click on the caption
    /// moves to the next diorama.
    void Render(bool edges, bool shaded);

    static inline const char* const kCaptionFont = "font:/fonts/handelgothic bt_8pt";
    /// Where the caption sits, from the bar's left and from the display's bottom.
    static constexpr int32_t kCaptionInset = 8;
    static constexpr int32_t kCaptionRise = 40;
    static constexpr int32_t kCaptionHeight = 16;

private:
    void RenderCaption() const;

    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_width = 0;
    int32_t m_target_width = 0;
    int32_t m_height = 0;
    int32_t m_target_height = 0;
    float m_opacity = 0;
    float m_target_opacity = 0;
    float m_width_remainder = 0;
    float m_height_remainder = 0;

    static uint32_t m_users;
    static FcPtr<FiTextureImage> m_p_texture;
    static std::unique_ptr<FiSound> m_p_grow_sound;
    static std::unique_ptr<FiSound> m_p_shrink_sound;
};
