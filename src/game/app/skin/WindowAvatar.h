#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/graphics/device/TextureImage.h"
#include "engine/gui/windows/WindowAvatar.h"
#include "engine/utils/maths/Colour.h"
#include "engine/utils/maths/Point.h"
#include "engine/utils/maths/Rect.h"

/// The game's look for a window: orange text on dark glass, with the fancy border of the menus. The colours and the
/// border are shared by everything the menus draw, pages or not.
class icWindowAvatar : public FcWindowAvatar {
    ZELK_CLASS(icWindowAvatar, FcWindowAvatar)

public:
    /// Corners from the top left, clockwise; straights top, right, bottom, left. In texels of the border's texture.
    using FtBorderTexels = std::array<FcRect<float>, 4>;

    explicit icWindowAvatar(FcWindow* window = nullptr) : FcWindowAvatar(window) {}
    icWindowAvatar(const icWindowAvatar& other) = default;
    icWindowAvatar& operator=(const icWindowAvatar& other) = default;

    static FcColour BrightOrange() { return {1.0f, 0.859f, 0.278f}; }
    static FcColour Orange() { return {1.0f, 0.749f, 0.0f}; }
    static FcColour DimmedOrange() { return {0.6f, 0.4494f, 0.0f}; }

    /// Draws a border of that width between the outer and the inner rectangle, moved by `position`, in the pixel
    /// camera's space and the current colour and alpha. Corners are squares of the border's width; the straights
    /// stretch between them. Without a texture the border is drawn flat.
    static void DrawBorder(const FcRect<int>& outer, const FcRect<int>& inner, const FcPoint<int>& position,
                           int32_t border_width, FiTextureImage* texture, const FtBorderTexels& corners,
                           const FtBorderTexels& straights);

    /// The window's background, then its children.
    void Draw() override;

    static const FtBorderTexels m_fancy_border_corner;
    static const FtBorderTexels m_fancy_border_straight;
};

/// A window avatar whose text colour, background and icon follow the window's state: neutral, focused or
/// selected. The pages set these from their scripts.
class icCustomisableWindowAvatar : public icWindowAvatar {
    ZELK_CLASS(icCustomisableWindowAvatar, icWindowAvatar)

public:
    enum eState : uint32_t { NEUTRAL = 0, FOCUSED = 1, SELECTED = 2, STATE_COUNT = 3 };
    static constexpr uint32_t PART_COUNT = 3;  ///< Left, middle and right.
    /// The marks of a focused window that has no background picture: squares at its ends, inset from them. A window
    /// narrower than kFocusMarksNeed has no room for them.
    static constexpr float kFocusMarkSize = 8;
    static constexpr int32_t kFocusMarkInset = 12;
    static constexpr int32_t kFocusMarksNeed = 80;
    /// Where the two marks go in a window's box, clear of its text: text from the left has that indent and height.
    static std::array<FcRect<float>, 2> FocusMarks(const FcRect<int>& area, bool centred, uint32_t indent,
                                                   int32_t text_height);

    /// A picture from the alpha-mapped icon texture, shown at the window's left.
    struct sIcon {
        FcRect<float> texels{};
        bool present = false;
    };

    static constexpr FcPoint<int> IconSize() { return {16, 16}; }
    static constexpr int32_t IconOffset() { return 23; }
    static inline const char* const IconTexture = "texture:/images/gui/gui_alphamaps";

    explicit icCustomisableWindowAvatar(FcWindow* window = nullptr) : icWindowAvatar(window) {}
    icCustomisableWindowAvatar(const icCustomisableWindowAvatar& other) = default;
    icCustomisableWindowAvatar& operator=(const icCustomisableWindowAvatar& other) = default;

    const FcColour& NeutralColour() const { return m_colours[NEUTRAL]; }
    const FcColour& FocusedColour() const { return m_colours[FOCUSED]; }
    const FcColour& SelectedColour() const { return m_colours[SELECTED]; }

    void SetStateColours(const FcColour& neutral, const FcColour& focused, const FcColour& selected);
    /// Nine texel rectangles: for each state its left, middle and right part. A request that does not load clears
    /// the background.
    void SetStateTextures(const FcString& request, const std::array<FcRect<float>, 9>& parts);
    void SetTextFormatting(bool centred, uint32_t indent);
    void SetIcon(eState state, const sIcon& icon);

    /// False for a state of 3 or more or one that has no icon; otherwise copies that state's icon.
    bool AlphaMappedIcon(sIcon& icon, uint32_t state) const;

    /// The state that drawing uses: selected over focused over neutral.
    eState DrawingState() const;
    bool IsCentred() const { return m_centred; }
    uint32_t Indent() const { return m_indent; }

    void Draw() override;

private:
    std::array<FcColour, STATE_COUNT> m_colours{Orange(), BrightOrange(), BrightOrange()};
    FcPtr<FiTextureImage> m_p_background;  ///< Counted: a copy holds its own use.
    std::array<FcRect<float>, 9> m_parts{};
    std::array<sIcon, STATE_COUNT> m_icons{};
    FcPtr<FiTextureImage> m_p_icons;
    bool m_centred = false;
    uint32_t m_indent = 0;
};

/// The game's list box: orange text, and, when switched on, an orange bar behind the focused entry.
class icListBoxAvatar : public icWindowAvatar {
    ZELK_CLASS(icListBoxAvatar, icWindowAvatar)

public:
    /// The bar's opacity.
    static constexpr float kBarAlpha = 0.35f;

    explicit icListBoxAvatar(FcWindow* window = nullptr) : icWindowAvatar(window) {}
    icListBoxAvatar(const icListBoxAvatar& other) = default;
    icListBoxAvatar& operator=(const icListBoxAvatar& other) = default;

    void SetOrangyBar(bool on) { m_orangy_bar = on; }

    void Draw() override;

private:
    bool m_orangy_bar = true;
};

/// True when the window or one of the windows it lies in has the focus: a control of a list's row shows the row's
/// focus.
bool IsRowFocused(const FcWindow& control);

/// A slider of the options, from 0 to 1: an orange track filled up to its thumb, brighter on the focused row.
class icSliderAvatar : public icWindowAvatar {
    ZELK_CLASS(icSliderAvatar, icWindowAvatar)

public:
    static constexpr int32_t kThumbWidth = 6;
    static constexpr int32_t kThumbInset = 3;  ///< Above and below the thumb.
    static constexpr float kTrackHalfHeight = 2;

    explicit icSliderAvatar(FcWindow* window = nullptr) : icWindowAvatar(window) {}

    void Draw() override;
};

/// A check box of the options: an orange square, filled while ticked, brighter on the focused row.
class icCheckBoxAvatar : public icWindowAvatar {
    ZELK_CLASS(icCheckBoxAvatar, icWindowAvatar)

public:
    static constexpr int32_t kInset = 3;  ///< Between the row's edges and the square.
    static constexpr float kTick = 3;     ///< Between the square and its filling.
    static constexpr float kEdge = 1;     ///< The outline's width.

    explicit icCheckBoxAvatar(FcWindow* window = nullptr) : icWindowAvatar(window) {}

    void Draw() override;
};
