#pragma once

#include <array>

#include "game/presentation/hud/core/HUD.h"
#include "game/presentation/hud/toolkit/AnimatedText.h"
#include "game/presentation/hud/toolkit/HUDElement.h"

/// The modes of an element that shows whether the player flies their own ship or another by remote link.
constexpr uint32_t kShownInEveryFlight = icHUD::MODE_FLIGHT | icHUD::MODE_REMOTE_LINK;

class icHUDPageNode;

/// The kinds of HUD element by where the HUD draws them. Underlays come first, while the world's camera is still
/// set, so that they can draw in the world; overlays come after the corner panels, in screen pixels.
class iiHUDUnderlayElement : public iiHUDElement {
    ZELK_CLASS(iiHUDUnderlayElement, iiHUDElement)
};

class iiHUDOverlayElement : public iiHUDElement {
    ZELK_CLASS(iiHUDOverlayElement, iiHUDElement)

public:
    /// An element that takes typed text (the edit box) starts from that text and takes the keyboard from the
    /// commands until the text is entered or dropped. Others refuse.
    virtual bool TakeKeyboard(const FcString& /*text*/) { return false; }
};

/// A panel stacked in one of the screen's corners. The HUD places it every frame before it draws; the panel
/// says how big it is, in whole cells of the panel's grid. Its frame is a rectangle with the corner nearest the
/// screen's centre cut off, faintly filled and gridded, fading out over its edges; panels at the top have a title
/// strip. A block's Draw begins with DrawPanel and ends with EndPanel, and draws its contents between them from
/// its own top-left corner.
class iiHUDBlockElement : public iiHUDElement {
    ZELK_CLASS(iiHUDBlockElement, iiHUDElement)

public:
    enum eCorner : uint32_t { C_TopLeft, C_TopRight, C_BottomLeft, C_BottomRight, C_Count };

    static constexpr float kCell = 16;         ///< Panels are whole cells, and the grid is drawn at this pitch.
    static constexpr float kLeftInset = 8;     ///< Added to the x of a panel on the left.
    static constexpr float kCut = 16;          ///< The cut corner's two sides.
    static constexpr float kFeather = 4;       ///< How far the fill fades out beyond the frame.
    static constexpr float kCaptionInset = 3;  ///< The caption's distance in from the panel's top and left.
    /// The fill is a backing (see kBackingOpacity): over black space it shows the HUD's green at this share, and it
    /// hides most of a bright scene behind the panel's text, though less than a line's backing, since a panel is
    /// large.
    static constexpr float kFillLook = 0.075f;
    static constexpr float kFillAlpha = 0.75f;
    static constexpr float kFillShade = kFillLook / kFillAlpha;
    static constexpr float kOutlineAlpha = 0.1f;
    static constexpr float kGridAlpha = 0.04f;
    static constexpr float kTitleAlpha = 0.25f;

    eCorner Corner() const { return m_corner; }
    float Width() const { return m_width; }
    float Height() const { return m_height; }
    float X() const { return m_x; }
    float Y() const { return m_y; }
    /// Where the HUD stacks the panel; a panel on the left moves in by kLeftInset.
    void SetPosition(float x, float y);
    bool HasTitleStrip() const;

protected:
    explicit iiHUDBlockElement(eCorner corner = C_TopLeft) : m_corner(corner) {}
    /// Rounded up to whole cells, at least one. A height of 0 keeps the width as it is: the panel takes no room.
    void SetSize(float width, float height);
    /// Moves to the panel's corner and draws its frame.
    void DrawPanel();
    void EndPanel();
    /// The strip across the panel's first cell row, under its title.
    void DrawTitleStrip() const;

private:
    void DrawFill() const;
    void DrawOutline() const;
    void DrawGrid() const;

    eCorner m_corner = C_TopLeft;
    float m_x = 0;
    float m_y = 0;
    float m_width = 0;
    float m_height = 0;
};

/// A full-screen page of the HUD's menu, bound to a page node of the menu's trees. While its node is current the
/// HUD draws the page in place of everything else and hands it the menu's commands.
class iiHUDMenuElement : public iiHUDOverlayElement {
    ZELK_CLASS(iiHUDMenuElement, iiHUDOverlayElement)

public:
    static constexpr float kTitleMargin = 16;  ///< From the screen's edges to the title bar.
    static constexpr float kTitleBottom = 48;
    static constexpr float kTitleAlpha = 0.25f;
    static constexpr float kCaptionX = 20;
    static constexpr float kCaptionY = 19;

    ~iiHUDMenuElement() override;

    /// The title bar and whatever the page shows, then the pointer and any conversation on top.
    void Draw() override;
    /// The page's node became current,
    virtual void OnActivate() = 0;
    /// or stopped being current.
    virtual void OnDeactivate() = 0;
    /// A menu command (iiHUDMenuNode::eCommand) while the page is current.
    virtual void OnCommand(uint32_t command) = 0;
    /// The title bar with the caption.
    virtual void DrawPage();
    /// Mouse clicks, in pixels, on a page that uses the pointer.
    virtual void OnPrimaryClick(int32_t /*x*/, int32_t /*y*/) {}
    virtual void OnSecondaryClick(int32_t /*x*/, int32_t /*y*/) {}

    icHUDPageNode* Node() const { return m_p_node; }
    void SetNode(icHUDPageNode* node) { m_p_node = node; }
    bool ShowsMenuReticle() const { return m_show_menu_reticle; }
    bool UsesPointer() const { return m_pointer; }
    icHUDTypewriterText& Caption() { return m_caption; }

    /// Selects a HUD texture and opens a triangle list for its sprites; the caller adds them and ends the list.
    static void BeginSprites(uint32_t texture, bool filtered);

protected:
    explicit iiHUDMenuElement(const FcString& caption_key = {}, bool show_menu_reticle = false, bool pointer = false);
    /// What every page does first as it opens: the caption types itself again and the pointer is centred.
    void PrepareActivate();
    /// Makes the node that was current before this page's current again.
    void GoBack();
    /// One backing under the whole page, from `top` down to its bottom margin, for a page whose print is too spread
    /// out and thin to back line by line (lines, dials, a map); it leaves the additive blend of the HUD set.
    void DrawPageBacking(float top) const;

private:
    void DrawPointer();
    void DrawConversation();

    icHUDPageNode* m_p_node = nullptr;  ///< Not owned.
    icHUDTypewriterText m_caption{F_Medium, 100};
    bool m_show_menu_reticle = false;
    bool m_pointer = false;
};

/// A page that lists entries, newest last, one of them selected: up and down move the selection, cancel goes
/// back. The selected entry scrolls in a ticker when it is wider than the page; the others are cut short. An
/// entry may have a first column, drawn right-aligned before its text.
class iiHUDList : public iiHUDMenuElement {
    ZELK_CLASS(iiHUDList, iiHUDMenuElement)

public:
    static constexpr float kTextGap = 48;  ///< From the first column to the text, and from the text to the edge.
    static constexpr float kLineSpacing = 1.5f;
    static constexpr float kListTop = 82;
    static constexpr float kCountedListTop = 90;  ///< Under the count line.
    static constexpr float kCountY = 60;
    static constexpr float kListBottom = 16;
    static constexpr float kLayoutMargin = 90;  ///< What the title and the count take from the list's height.
    static constexpr float kScrollBarLeft = 30;
    static constexpr float kScrollBarRight = 42;
    static constexpr float kScrollBarAlpha = 0.3f;
    static constexpr float kShortestThumb = 5;
    static constexpr float kRightMargin = 32;  ///< Between a cut-short entry and the screen's edge.
    /// Selects the newest entry.
    static constexpr uint32_t kLastEntry = 0xFFFFFFFFu;

    /// Lays the list out for the screen and selects the newest entry.
    void OnActivate() override;
    void OnDeactivate() override {}
    void OnCommand(uint32_t command) override;
    void DrawPage() override;

    virtual uint32_t Count() const = 0;
    virtual void Entry(uint32_t index, FcColour& colour, FcString& text, FcString& first_column) const = 0;

    /// Selects the entry, or the last one for a larger index, and scrolls it into view.
    void SetSelection(uint32_t index);
    uint32_t Selection() const { return m_selection; }
    uint32_t FirstLine() const { return m_first_line; }
    uint32_t Lines() const { return m_lines; }
    const icHUDScrollingText& Ticker() const { return m_ticker; }

protected:
    iiHUDList(const FcString& caption_key, const FcString& element_name, bool show_menu_reticle, uint32_t font,
              uint32_t column_chars, bool show_count, uint32_t reserved_lines);

    enum eListText : uint32_t { LT_Entry, LT_Entries, LT_NoEntries, LT_Count };
    static std::array<FcString, LT_Count> m_list_texts;

private:
    void FollowNewEntries(uint32_t count);
    void DrawScrollBar(float top, uint32_t count) const;
    void DrawLine(uint32_t index, float y);
    /// One backing under the row's two columns.
    void DrawLineBacking(float y, const FcString& first_column, const FcString& text, bool scrolling) const;

    uint32_t m_column_chars = 0;
    float m_first_column_width = 0;
    float m_text_x = 0;
    uint32_t m_font = F_Medium;
    float m_line_height = 0;
    bool m_show_count = false;
    uint32_t m_reserved_lines = 0;
    uint32_t m_selection = 0;
    uint32_t m_first_line = 0;
    uint32_t m_lines = 1;
    icHUDScrollingText m_ticker;
    uint32_t m_last_count = 0;
};
