#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "engine/graphics/font/FontEntry.h"
#include "engine/gui/text/Hotspot.h"
#include "engine/gui/text/HtmlParagraph.h"
#include "engine/gui/windows/Window.h"
#include "engine/gui/windows/WindowAvatar.h"
#include "engine/resources/text/HTMLParser.h"

/// A small browser. It shows one page of the engine's HTML subset, given as text or as an "html:" request, on a
/// canvas that grows downward to hold it. The player clicks on links or steps through them, scrolls by pages, and
/// goes back with the left command or backspace. The program can jump to an anchor, `<a zelk_key=name>`.
///
/// A page is laid out when it or the base font changes, but not when the window's size does.
class FcTextWindow : public FcWindow {
    ZELK_CLASS(FcTextWindow, FcWindow)

public:
    explicit FcTextWindow(FcWindowManager* manager = nullptr);
    /// The copy knows the page's request, but shows nothing and has no history.
    FcTextWindow(const FcTextWindow& other);
    /// Takes the page as it is laid out and the history too. No hotspot is focused.
    FcTextWindow& operator=(const FcTextWindow& other);

    std::unique_ptr<FcObject> Clone() const override;

    bool Set(FcWindow* parent, const FcRect<int>& rect, const FcString& html);
    bool SetResource(FcWindow* parent, const FcRect<int>& rect, const FcString& request);

    /// A page given as text cannot be gone back to.
    void SetText(const FcString& html);
    /// Does nothing for the request of the page on show. A folder stands for its "index", and a page that is not
    /// there shows as empty.
    void SetTextResource(const FcString& request);
    /// Returns to the previous page, and to the place where the last link was followed. False without a history.
    bool Back();
    /// The request of the page on show; empty when it was given as text.
    const FcString& CurrentDocument() const { return m_document; }

    void SetFont(const FcString& request) override;
    /// The font at the place that the layout has reached, or null.
    const FcFont* CurrentFont() const { return m_font_stack.IsEmpty() ? nullptr : m_font_stack.Head().Font(); }

    /// Both are in the order of the text.
    const FcList<FcHtmlParagraph>& Paragraphs() const { return m_paragraphs; }
    const FcList<FcHotspot>& Hotspots() const { return m_hotspots; }

    /// Focuses the anchor and scrolls to it. False when no anchor of that name, in lower case, has any text.
    bool Seek(const FcString& name);
    /// The anchor that was last sought or named, if this page has it.
    const FcHotspot* FocusedZelkTag() const;
    void SetFocusedZelkTag(const FcString& name) { m_focused_zelk_tag = name; }

    void Update() override;
    void OnLostFocus() override;
    bool OnControlFocusLeft() override;
    bool OnControlFocusUp() override;
    bool OnControlFocusDown() override;
    bool OnControlFocusSelect() override;
    bool OnLeftMouseDown() override;

protected:
    using FtAttributes = FcMap<FcString, FcString>;
    using FtWord = std::span<std::unique_ptr<fcHtmlCharacter>>;

    // Pages.

    /// Puts the page on show into the history first. A request that cannot be a page's loads that page again.
    void LoadHTMLResource(const FcString& request);
    /// Looks for the page from the root and then from the current page's folder. A dead link gives no request.
    void ConstructResourceRequestFromHTMLLink(FcString& link) const;

    // Layout.

    /// Lays the page out from its start, and scrolls to the top.
    void Initialise();
    void ArrangeStringOnCanvas(std::string_view text);
    /// Cuts off and returns the text up to and including the first space.
    static std::string_view ExtractFirstWord(std::string_view& text);
    /// Makes the word's characters in the current font and link, and places them. False when it is too long.
    bool CreateHTMLCharactersArrangeWordOnCanvas(std::string_view word);
    void ArrangeWordOnCanvas(FtWord word);
    void ArrangeImageOnCanvas(std::unique_ptr<fcHtmlImage> image);
    /// Returns the height of the page.
    int32_t SetYOffsets();
    void SetHotspots();

    void AnalyseTag(const FcHTMLParser::FsHTMLTag& tag);
    void HandleBTag();
    void HandleITag();
    void HandleFONTTag(const FtAttributes& attributes);
    /// Ends the innermost B, I or FONT, whichever that is.
    void HandleBTagEnd();
    void HandleATag(const FtAttributes& attributes);
    void HandleATagEnd();
    void HandlePTag(const FtAttributes& attributes);
    void HandleBRTag() { EndLine(); }
    void HandleHRTag();
    void HandleLITag();
    void HandleTABTag(const FtAttributes& attributes);
    void HandleIMGTag(const FtAttributes& attributes);

    // Navigation. All of it is in canvas coordinates.

    /// The first anchor of that name.
    FcHotspot* FindHotspot(const FcString& name);
    /// Returns the last one that was selected.
    FcHotspot* DeselectAllHotspots();
    /// The neighbour in the order of the text. From null, both give the very first hotspot.
    FcHotspot* NextHotspot(const FcHotspot* from, bool include_anchors);
    FcHotspot* PreviousHotspot(const FcHotspot* from, bool include_anchors);
    /// The one at the point, or else the nearest in reading order.
    FcHotspot* NextHotspot(const FcPoint<int>& from, bool include_anchors);
    FcHotspot* PreviousHotspot(const FcPoint<int>& from, bool include_anchors);

    static FcRect<int> HotspotRect(const FcHotspot& hotspot);
    /// Whether all of it will be in view once the scrolling has stopped.
    bool HotspotVisible(const FcHotspot* hotspot) const;
    /// Whether a page of scrolling at most would show it. If so, `y` is its edge that comes into view first.
    bool WithinScrollingRangeBelow(const FcHotspot* hotspot, int32_t& y) const;
    bool WithinScrollingRangeAbove(const FcHotspot* hotspot, int32_t& y) const;

    /// These two bring `y` towards the middle of the view, but scroll in their own direction only.
    void ShiftDownToMakePointVisible(int32_t y, int32_t limit);
    void ShiftUpToMakePointVisible(int32_t y);
    void ScrollDownAPage();
    void ScrollUpAPage();

    /// Longer words are left out.
    static constexpr uint32_t m_max_word_length = 256;
    /// The distance between tab stops.
    static constexpr int32_t m_tab_offset = 20;

private:
    /// Where a link was followed.
    struct sBackPosition {
        FcPoint<int> view_offset;
        uint32_t hotspot_index = 0;
    };

    void RememberDocument();
    void ShowDocument();

    void ReadPage();
    void ArrangeText(std::string_view text);
    FcHtmlParagraph& CurrentParagraph() { return m_paragraphs.Tail(); }
    FcString CurrentLink() const { return m_link_stack.IsEmpty() ? FcString() : m_link_stack.Head(); }
    void EndLine();
    /// Ends the line unless something that wide fits after the pen.
    void WrapFor(int32_t width);
    int32_t NextTabStop() const { return m_pen_x - m_pen_x % m_tab_offset + m_tab_offset; }
    /// A place beyond the right edge means the start of a fresh line, and gives false.
    bool MovePenTo(int32_t x);
    void PushFontVariant(bool italic, bool bold);

    /// Null focuses none.
    void FocusHotspot(FcHotspot* hotspot);
    FcHotspot* HotspotUnderCursor(bool include_anchors);
    bool HasLinks() const;
    void FollowLink(const FcHotspot& link);
    void RestorePosition(const sBackPosition& position);
    void ReadKeys();
    void Hover();
    void StepDown();
    void StepUp();
    /// Takes the step, then lets go of a link that it has left out of view. A step that changes nothing is refused.
    void Step(void (FcTextWindow::*step)());

    FcHTMLParser m_parser;
    FcString m_document;
    FcList<FcHtmlParagraph> m_paragraphs;
    FcList<FcHotspot> m_hotspots;
    FcHotspot* m_p_focused_hotspot = nullptr;  ///< One of m_hotspots.
    FcString m_focused_zelk_tag;

    // The most recent comes first. Only links leave a position, so the two need not be in step.
    FcList<FcString> m_history;
    FcList<sBackPosition> m_back_positions;

    // The state of the layout. The innermost element comes first.
    FcList<FcFontEntry> m_font_stack;
    FcList<FcString> m_link_stack;
    int32_t m_pen_x = 0;
};

/// Draws the page over the window's children.
class FcTextWindowAvatar : public FcWindowAvatar {
    ZELK_CLASS(FcTextWindowAvatar, FcWindowAvatar)

public:
    using FcWindowAvatar::FcWindowAvatar;

    void Draw() override;
};
