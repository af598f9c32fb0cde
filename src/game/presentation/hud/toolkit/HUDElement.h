#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/graphics/device/RenderTypes.h"
#include "engine/graphics/font/Font.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/resources/media/Sound.h"
#include "engine/utils/containers/Array.h"
#include "engine/utils/maths/Colour.h"
#include "engine/utils/maths/Matrix4x4.h"
#include "engine/utils/maths/Rect.h"
#include "engine/utils/object/Object.h"
#include "engine/utils/text/String.h"
#include "game/sims/base/Sim.h"

class icHUD;
struct icContact;

/// A part of the head-up display: a readout, a marker over the scene or a page of the menu. All elements draw
/// with one toolkit that this class holds as static members: three fixed-pitch fonts, four textures, a table of
/// sprites cut from the sprite sheet, the HUD's cue sounds, the localised words for sim types and contacts, the
/// HUD's colours and a table of flicker factors, and the operations that add sprites, set text, format numbers
/// and describe contacts. The HUD loads the resources as it is made and releases them as it goes; between the
/// two, the operations are called while the HUD draws. Everything draws in screen pixels (x right, y down).
class iiHUDElement : public FcObject {
    ZELK_CLASS(iiHUDElement, FcObject)

public:
    /// The HUD's modes (icHUD::eMode) in which the element is drawn.
    bool IsShownIn(uint32_t mode) const { return (m_mode_mask & mode) != 0; }
    icHUD* HUD() const { return m_p_hud; }
    void SetHUD(icHUD* hud) { m_p_hud = hud; }

    /// Once a frame, in the order the HUD keeps its elements.
    virtual void Update() {}
    virtual void Draw() = 0;

    /// Set by the HUD when the player's target or its sub-target changes; elements clear them as they react.
    bool m_new_target = true;
    bool m_subtarget_changed = true;

    struct sFont {
        FcString request;
        FcPtr<FcFont> font;
        float advance = 0;      ///< Pixels from one character to the next, for font 0.
        float line_height = 0;  ///< Pixels.
        float spacing = 0;      ///< Added to the advance; also the font's extra kerning, for the fonts the engine sets.
    };

    struct sSprite {
        sSprite() = default;
        /// From texels on a sheet of kSheetSize.
        sSprite(float x, float y, float width, float height, float hot_x, float hot_y, uint32_t texture);

        float width = 0;
        float height = 0;
        float hot_x = 0;  ///< The point that lands where the sprite is drawn, from its top left.
        float hot_y = 0;
        float left = 0;  ///< The texture rectangle, 0 to 1.
        float top = 0;
        float right = 0;
        float bottom = 0;
        uint32_t texture = 0;
    };

    struct sSound {
        std::unique_ptr<FiSound> sound;
        uint32_t looping = 0;  ///< How often the cue was started looping and not yet stopped.
    };

    enum eAudioCue : uint32_t {
        AC_ValidInput,
        AC_InvalidInput,
        AC_TargetChanged,
        AC_MissileWarning,
        AC_Klaxon,
        AC_Ping,
        AC_Count
    };

    enum eFont : uint32_t { F_Small, F_Medium, F_Large, F_Count };
    enum eStyle : uint32_t { S_Dim, S_Normal, S_Bright };
    enum eHorizontal : uint32_t { H_Left, H_Right, H_Centre };
    enum eVertical : uint32_t { V_Top, V_Bottom, V_Centre };

    enum eTexture : uint32_t { TX_Sprites, TX_LCD, TX_Reticle, TX_Tri, TX_Count };

    enum eMirror : uint32_t { M_Horizontal = 1, M_Vertical = 2 };
    /// What AddIconSprite puts under or onto an icon.
    enum eDecoration : uint32_t { D_Backdrop = 1, D_Ring = 2, D_Pulse = 4, D_Selected = 8 };

    enum eContactText : uint32_t {
        CT_Contact,
        CT_Contacts,
        CT_NoContacts,
        CT_UnknownContact,
        CT_OutsystemRange,
        CT_OutsystemRange5,
        CT_Offline,
        CT_Destroyed,
        CT_Enemy,
        CT_Count
    };

    /// Sprites with a role of their own.
    enum eSprite : uint32_t {
        SP_None = 0,
        SP_ArrowUp = 32,
        SP_ArrowDown = 33,
        SP_ArrowLeft = 34,
        SP_ArrowRight = 35,
        SP_WaypointIcon = 47,  ///< Also a nebula's.
        SP_Ring = 50,
        SP_Backdrop = 51,
        SP_SelectedBackdrop = 52,
        SP_SelectedBackdropUnder = 53,
        SP_StarIcon = 54,
        SP_AsteroidIcon = 58,
        SP_StationIcon = 59,
        SP_LagrangePointIcon = 60,
        SP_AsteroidBaseIcon = 61,
        SP_Count = 97
    };

    static constexpr float kSheetSize = 256;  ///< Texels across every sprite texture.
    static constexpr float kDepth = 0.1f;     ///< Where the HUD draws between the near and far planes.
    static constexpr uint32_t kFlickerCount = 1024;
    static constexpr float kLeastFlicker = 0.75f;
    static constexpr uint32_t kTypeCount = iiSim::T_Count;
    static constexpr uint32_t kDispositionCount = 5;
    static constexpr std::array<float, 3> kStyleAlpha{0.6f, 1.0f, 0.75f};

    static inline const FcColour kGreen{0.5f, 1.0f, 0.0f};
    static inline const FcColour kOrange{1.0f, 0.592f, 0.0f};
    static inline const FcColour kAmber{1.0f, 0.8f, 0.0f};
    static inline const FcColour kRed{1.0f, 0.07f, 0.0f};
    static inline const FcColour kBlue{0.1f, 0.1f, 1.0f};
    static inline const FcColour kLightBlue{0.3f, 0.6f, 1.0f};

    // The toolkit's resources, loaded by the HUD.

    static void LoadResources();
    static void ReleaseResources();
    static void LocaliseTable(uint32_t count, const char* const* keys, FcString* out);

    // Words and colours.

    static FcString SimDisplayName(const iiSim& sim);
    struct sDescription {
        FcString name;
        FcString type;
        FcString faction;
        FcColour colour;
        bool unidentified = false;
    };
    /// The sim may be null only for an unidentified contact.
    static sDescription DescribeContact(const icContact& contact, const iiSim* sim);
    /// The side that the HUD names for the sim, as it reads to the player: its faction's name, or in a network
    /// game, for an enemy that belongs to no faction (another player), the word for an enemy. Empty for a sim
    /// without a faction.
    static FcString FactionText(const icContact& contact, const iiSim& sim);
    /// 0 for a sim without an icon.
    static uint32_t SimIconSprite(const iiSim& sim);
    static FcString FormatDistance(double metres);
    /// Red when low, amber about three quarters and green when whole. Beyond 1 it goes on past green.
    static FcColour StatusColour(float fraction);

    // Sprites, into a triangle list that the caller opened and gave the sprite's texture.

    static void AddSprite(float x, float y, uint32_t sprite, uint32_t mirror = 0, float angle = 0);
    static void AddIconSprite(float x, float y, uint32_t sprite, uint32_t decorations, uint32_t mirror = 0,
                              float angle = 0);
    /// Four mirrored copies about the point, for a quarter whose hot spot is its inner corner.
    static void AddMirroredSprite(float x, float y, uint32_t sprite, float angle = 0);
    /// Opens and closes its own list.
    static void DrawFourArrows(float x, float y, float angle, float distance, bool outward);

    // Text. Each of these opens and closes its own lists; an empty text draws nothing.

    static void DrawText(uint32_t font, uint32_t style, float x, float y, const FcString& text,
                         uint32_t horizontal = H_Left, uint32_t vertical = V_Top);
    /// Shows only what lies between the clip bounds, and returns the advance of the whole text.
    static float DrawClippedText(uint32_t font, uint32_t style, float x, float y, float clip_left, float clip_right,
                                 const FcString& text);
    static void MeasureText(uint32_t font, const FcString& text, float& width, float& height);
    /// The text as it fits a box that many characters wide: whole when it fits; otherwise cut, with the spaces
    /// and stops at the cut dropped, and ended with a full stop, so that it reads as shortened.
    static FcString ShortenText(const FcString& text, uint32_t characters);
    /// The same for a box that many pixels wide in the font. Without the font the text stays whole.
    static FcString FitText(uint32_t font, const FcString& text, float width);

    // Backings. Text and sprites are added to what lies beneath them, so over a white hull or a sun they are lost.
    // Text that stands over the world goes on a backing first, which is blended over the scene and darkens it. A
    // fill of colour c blended at opacity a shows c x a over black, however opaque it is, so over dark space a
    // backing of the same c x a looks as it did without one, and the more opaque it is, the more it hides a bright
    // scene.

    static constexpr float kBackingOpacity = 0.9f;
    static constexpr float kBackingMargin = 2;  ///< Pixels of backing left and right of the text.

    /// The place that DrawText fills with the text's lines: the width it measures, a line high.
    static FcRect<float> TextBox(uint32_t font, float x, float y, const FcString& text, uint32_t horizontal = H_Left,
                                 uint32_t vertical = V_Top);
    /// A black backing over the rectangle. `strength` scales it, for text that fades out. It leaves the colour as
    /// it was, and the blend and texture unset.
    static void DrawBacking(const FcRect<float>& box, float strength = 1);
    /// DrawText on a backing that reaches a margin past either end.
    static void DrawBackedText(uint32_t font, uint32_t style, float x, float y, const FcString& text,
                               uint32_t horizontal = H_Left, uint32_t vertical = V_Top, float strength = 1);

    // Sounds; without a sound device they do nothing.

    static void PlaySound(uint32_t cue, float pitch = 1, float volume = 1);
    static void LoopSound(uint32_t cue, bool on);

    // Widgets: capped panels, frames, segmented bars and gauges. They draw with the sprite sheet, additively.

    /// A gauge that an element keeps: where it is and how it is drawn.
    struct sGauge {
        float x = 0;  ///< The bar's left end,
        float y = 0;  ///< and its vertical centre.
        float length = 0;
        uint32_t style = 0;  ///< A row of kBarStyles.
        bool capped = false;
        uint32_t icon = SP_None;
        bool lit = true;
        FcColour colour{0.5f, 1.0f, 0.0f};
        float alarm_level = 0;
        bool alarm_below = true;  ///< The bar flashes red below the level; else above it.

        float BarStart() const;
        float UsableLength() const;
        uint32_t Segments() const;
    };

    struct sBarStyle {
        uint32_t segment = 0;  ///< Sprites.
        uint32_t end = 0;
        float segment_width = 0;
        float segment_height = 0;
        float end_width = 0;

        float Pitch() const { return segment_width + 1; }
    };
    static constexpr std::array<sBarStyle, 4> kBarStyles{{
        {8, 7, 2, 4, 2},
        {10, 9, 4, 8, 4},
        {12, 11, 5, 10, 5},
        {14, 13, 6, 22, 6},
    }};
    enum eMarker : uint32_t { MK_None, MK_Upper, MK_Lower, MK_Both };
    enum ePanelMode : uint32_t { PM_Right, PM_Left };
    static constexpr float kUnlitAlpha = 0.5f;
    static constexpr float kMeasured = -1;  ///< A panel width that the text decides.

    /// A quad over the rectangle at the HUD's depth, in the texture, blend, colour and alpha already set.
    static void DrawRectangle(float left, float top, float right, float bottom);
    static void DrawCappedBar(float x, float y, float length, bool lit, uint32_t cap, uint32_t bar);
    static void DrawTextPanel(float x, float y, const FcString& text, uint32_t icon, const FcColour& colour,
                              uint32_t mode, bool lit, float width = kMeasured);
    static void DrawTab(float x, float y, const FcString& text, uint32_t icon, const FcColour& colour,
                        uint32_t alignment, bool lit);
    /// Where DrawTab with the same place, text, icon and alignment puts its bar, its caps and its label.
    static FcRect<float> TabBox(float x, float y, const FcString& text, uint32_t icon, uint32_t alignment);
    static void DrawFrame(float x, float y, float width, float height, bool lit);
    static void DrawSegmentBar(float x, float y, float width, float fraction, uint32_t style, bool capped);
    static void DrawVerticalSegmentBar(float x, float y, float height, float fraction);
    static void DrawGauge(const sGauge& gauge, float value, uint32_t marker, float marker_position);
    static void DrawGaugeFrame(const sGauge& gauge);
    static void DrawGaugeBar(const sGauge& gauge, float value);
    static void DrawGaugeSegment(const sGauge& gauge, uint32_t index);
    static void DrawGaugeMarker(const sGauge& gauge, uint32_t marker, float position);
    static void DrawGaugeFullMark(const sGauge& gauge);

    // Effects over the whole screen, or a part of it.

    static void DrawScanLines(float left, float top, float right, float bottom, float intensity);
    /// Nine intensities by rows, from the top left to the bottom right.
    static void DrawShadedScanLines(float left, float top, float right, float bottom, const float* grid);
    static void DrawGridOverlay(float amount);
    static void DrawLCDEdges();
    /// Points are x, y, u, v and alpha.
    static void AddTexturedTriangle(FcGraphicsEngine& engine, const float (*points)[5], uint32_t i, uint32_t j,
                                    uint32_t k);
    /// The screen that the effects cover; the HUD sets it as it draws.
    static void SetScreenSize(float width, float height) {
        m_screen_width = width;
        m_screen_height = height;
    }

    // Lines in the world, drawn on the screen in one batch. Open the batch while the world's camera is current,
    // add segments with an intensity at each end, and close it; the lines fade with depth from `fade_start` to
    // `far`, are stored with a width from `store_low` to `store_high` and drawn with an alpha from `draw_low` to
    // `draw_high`. Faint segments, and every segment when thick lines are off or `thin_only` is set, are drawn one
    // pixel wide. One batch is open at a time.

    struct sScreenLine {
        float near_x = 0;
        float near_y = 0;
        float far_x = 0;
        float far_y = 0;
        float near_value = 0;
        float far_value = 0;
        int32_t colour = kBatchWhite;
    };

    static constexpr int32_t kBatchWhite = -1;
    static constexpr float kThinBelow = 1.0f / 3;  ///< Stored values below which a segment is one pixel wide.

    static void BeginLines3D(float fade_start, float far, float draw_low, float draw_high, float store_low,
                             float store_high, bool thin_only);
    static void SetLineColour(const FcColour& colour);
    static void AddLine3D(const FcVector& a, const FcVector& b, float intensity_a, float intensity_b);
    /// The same for ends already taken through BatchTransform, for callers that step along a lattice.
    static void AddTransformedLine3D(FcVector a, FcVector b, float intensity_a, float intensity_b);
    /// From the open batch's local space to its screen space, where z is the distance ahead.
    static const FcMatrix4x4& BatchTransform() { return m_batch.to_screen; }
    static void EndLines3D();
    static const FcArray<sScreenLine>& WideLines() { return m_wide_lines; }
    static const FcArray<sScreenLine>& ThinLines() { return m_thin_lines; }

    static inline std::array<sFont, F_Count> m_fonts{{
        {"font:/fonts/ocrb_8pt", {}, 0, 0, 1.0f},
        {"font:/fonts/ocrb_10pt", {}, 0, 0, -6.0f},
        {"font:/fonts/ocrb_18pt", {}, 0, 0, -5.0f},
    }};
    static std::array<FcRenderTypes::sTexture, TX_Count> m_textures;
    static const std::array<sSprite, SP_Count> m_sprites;
    static std::array<sSound, AC_Count> m_sounds;
    static std::array<FcString, kTypeCount> m_type_texts;
    static std::array<FcString, kTypeCount> m_long_type_texts;
    static std::array<FcString, CT_Count> m_contact_texts;
    static std::array<float, kFlickerCount> m_flicker;
    static inline const std::array<FcColour, kDispositionCount> m_disposition_colours{kRed, kRed, kAmber, kBlue, kBlue};

    /// The game's time in seconds, which the HUD's blinks and sweeps follow.
    static float GameSeconds();

    /// What a batch of world lines was opened with.
    struct sBatch {
        float fade_start = 0;
        float far = 1;
        float inverse_range = 1;
        float draw_low = 0;
        float draw_high = 1;
        float store_low = 0;
        float store_high = 1;
        FcMatrix4x4 to_screen;
        float near = 1;
        float half_width = 320;
        float half_height = 240;
        bool thin_only = false;
        FcColour colour{1, 1, 1};
    };

protected:
    iiHUDElement() = default;

    static inline float m_screen_width = 640;
    static inline float m_screen_height = 480;

    uint32_t m_mode_mask = 1;
    icHUD* m_p_hud = nullptr;  ///< Not owned.

    static sBatch m_batch;
    static FcArray<sScreenLine> m_wide_lines;
    static FcArray<sScreenLine> m_thin_lines;
    static FcArray<FcColour> m_batch_colours;

private:
    static void BeginSpriteList(bool lit);
    static void DrawSmallText(uint32_t style, float x, float y, const FcString& text, uint32_t horizontal,
                              uint32_t vertical);
};
