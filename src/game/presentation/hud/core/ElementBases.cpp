// What the bases of the HUD's elements draw themselves: a menu page's title bar, pointer and conversation, and
// the list pages.

#include "game/presentation/hud/core/ElementBases.h"

#include <cmath>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/maths/Truncate.h"
#include "game/career/Comms.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/presentation/hud/menu/MenuNode.h"

// Draws what menu pages have in common and runs the list pages. Draw calls the virtual DrawPage
// first, so a list adds its rows there, and the pointer and conversation then land on top. In a
// list, OnActivate works out how many rows fit, SetSelection keeps the selection, the first
// visible row and the ticker's text in step, and DrawPage follows a changed count before it reads
// them. Entries are not stored: Count and Entry are asked again whenever they are needed.
ZELK_REGISTER_ABSTRACT(iiHUDUnderlayElement);
ZELK_REGISTER_ABSTRACT(iiHUDOverlayElement);
ZELK_REGISTER_ABSTRACT(iiHUDBlockElement);
ZELK_REGISTER_ABSTRACT(iiHUDMenuElement);
ZELK_REGISTER_ABSTRACT(iiHUDList);

// Shared by all lists and filled again by each list's constructor.
std::array<FcString, iiHUDList::LT_Count> iiHUDList::m_list_texts;

namespace {

constexpr float kPointerAlpha = 0.5f;
constexpr uint32_t kPointerSprite = 3;
constexpr float kConversationShade = 0.1f;
constexpr float kConversationAlpha = 0.8f;
constexpr float kPortraitShade = 0.4f;
constexpr float kLeastPortraitFlicker = 0.3f;
constexpr float kMostPortraitFlicker = 0.7f;

struct sBox {
    float left, top, right, bottom;
};
constexpr sBox kConversationBox{16, 60, -16, 220};  ///< A negative right edge counts from the screen's.
constexpr sBox kPortraitBox{32, 76, 160, 204};
constexpr sBox kConversationTextBox{176, 76, -32, 204};

FcGraphicsEngine& Engine() {
    return FcGraphicsEngine::Instance();
}

/// An untextured strip over the rectangle, at the HUD's depth.
void FillRect(float left, float top, float right, float bottom, float alpha) {
    // The colour is not set here, so callers choose it first; the texture, blend and alpha set
    // here stay in force afterwards.
    FcGraphicsEngine& engine = Engine();
    engine.SetTextureImage(nullptr);
    engine.SetBlend(FcGraphicsEngine::B_AlphaPlusInvAlpha);
    engine.SetAlpha(alpha);
    iiHUDElement::DrawRectangle(left, top, right, bottom);
}

// On a screen 1024 wide, an edge of -16 becomes 1008, while 160 stays 160.
float Right(float edge, float width) {
    return edge < 0 ? width + edge : edge;
}

/// Letters between the first column's right edge and the text. The larger fonts are set tighter than their
/// letters, and one letter's room left a time stamp running into its line.
constexpr float kColumnGapLetters = 2;

// For the larger fonts the width of a measured "M" stands for every letter, so lengths built on it
// are estimates.
float CharacterAdvance(uint32_t font) {
    if (font == iiHUDElement::F_Small)
        return iiHUDElement::m_fonts[font].advance;
    float width = 0;
    float height = 0;
    iiHUDElement::MeasureText(font, "M", width, height);
    return width;
}

}  // namespace

// An empty key skips the lookup and leaves the caption without text.
iiHUDMenuElement::iiHUDMenuElement(const FcString& caption_key, bool show_menu_reticle, bool pointer)
    : m_show_menu_reticle(show_menu_reticle), m_pointer(pointer) {
    if (!caption_key.IsEmpty())
        m_caption.SetText(FcLocalisedText::Instance().Field(caption_key));
}

// The node and the HUD are both told before the page goes; either may be null if the page was
// never bound.
iiHUDMenuElement::~iiHUDMenuElement() {
    if (m_p_node)
        m_p_node->ForgetElement();
    if (m_p_hud)
        m_p_hud->ForgetPage(*this);
}

void iiHUDMenuElement::Draw() {
    DrawPage();
    // Lists pass false for the pointer to this base, so they never reach this call.
    if (m_pointer && m_p_hud && m_p_hud->IsPointerActive())
        DrawPointer();
    DrawConversation();
}

void iiHUDMenuElement::DrawPage() {
    FcGraphicsEngine& engine = Engine();
    engine.SetColour(kGreen);
    // The pages stand over the world, and their title bar and lines on backings of their own.
    DrawBacking({kTitleMargin, kTitleMargin, m_screen_width - kTitleMargin, kTitleBottom});
    FillRect(kTitleMargin, kTitleMargin, m_screen_width - kTitleMargin, kTitleBottom, kTitleAlpha);
    m_caption.Draw(S_Normal, kCaptionX, kCaptionY);
}

void iiHUDMenuElement::DrawPageBacking(float top) const {
    DrawBacking({kTitleMargin, top, m_screen_width - kTitleMargin, m_screen_height - kTitleMargin});
    Engine().SetBlend(FcGraphicsEngine::B_AlphaPlusOne);
}

// Draws a crosshair across the whole screen with a sprite where its lines meet. It uses m_p_hud
// unchecked, so the caller must have tested it, as Draw does.
void iiHUDMenuElement::DrawPointer() {
    const float x = float(m_p_hud->PointerX());
    const float y = float(m_p_hud->PointerY());
    FcGraphicsEngine& engine = Engine();
    engine.SetTextureImage(nullptr);
    engine.SetColour(kGreen);
    engine.SetAlpha(kPointerAlpha);
    engine.Begin(FcGraphicsEngine::PT_Lines);
    engine.AddVertex(x, 0, kDepth);
    engine.AddVertex(x, m_screen_height, kDepth);
    engine.AddVertex(0, y, kDepth);
    engine.AddVertex(m_screen_width, y, kDepth);
    engine.End();
    // BeginSprites opens a triangle list of its own, so the line list has to be ended before it.
    BeginSprites(TX_Sprites, false);
    AddSprite(x, y, kPointerSprite);
    engine.End();
}

void iiHUDMenuElement::DrawConversation() {
    const icComms* comms = icComms::Instance();
    // Nothing is drawn unless the comms exist, hold a current conversation and report that they
    // are busy.
    if (!comms || !comms->CurrentConversation() || !comms->IsBusy())
        return;
    FcGraphicsEngine& engine = Engine();
    const float width = m_screen_width;
    // The dark box goes first, then portrait and text, and the scan lines last so that they lie
    // over the portrait.
    engine.SetColour(kGreen * kConversationShade);
    FillRect(kConversationBox.left, kConversationBox.top, Right(kConversationBox.right, width), kConversationBox.bottom,
             kConversationAlpha);
    comms->RenderPortrait(FTruncate(kPortraitBox.left), FTruncate(kPortraitBox.top), FTruncate(kPortraitBox.right),
                          FTruncate(kPortraitBox.bottom));
    comms->RenderText(FTruncate(kConversationTextBox.left), FTruncate(kConversationTextBox.top),
                      FTruncate(Right(kConversationTextBox.right, width)), FTruncate(kConversationTextBox.bottom));
    // A new value on each draw makes the scan lines flicker.
    const float flicker = FnRandom::Uniform(kLeastPortraitFlicker, kMostPortraitFlicker);
    engine.SetColour(kGreen * kPortraitShade);
    DrawScanLines(kPortraitBox.left, kPortraitBox.top, kPortraitBox.right, kPortraitBox.bottom, flicker);
}

void iiHUDMenuElement::BeginSprites(uint32_t texture, bool filtered) {
    FcGraphicsEngine& engine = Engine();
    engine.SetBlend(FcGraphicsEngine::B_AlphaPlusOne);
    // An index past the end is held to the last texture rather than reading outside the array.
    engine.SetTexture(m_textures[std::min<uint32_t>(texture, TX_Count - 1)]);
    engine.SetTextureFilter(filtered ? FcGraphicsEngine::TF_Linear : FcGraphicsEngine::TF_None);
    engine.Begin(FcGraphicsEngine::PT_Triangles);
}

void iiHUDMenuElement::PrepareActivate() {
    m_caption.SetWidth(m_screen_width - 2 * kTitleMargin);
    if (m_p_hud)
        m_p_hud->ResetPointer();
}

void iiHUDMenuElement::GoBack() {
    if (m_p_hud)
        m_p_hud->GoBack();
}

// The ticker is built from m_font, which works because m_font is declared before m_ticker in the
// class and so already holds its clamped value.
iiHUDList::iiHUDList(const FcString& caption_key, const FcString& element_name, bool show_menu_reticle, uint32_t font,
                     uint32_t column_chars, bool show_count, uint32_t reserved_lines)
    : iiHUDMenuElement(caption_key, show_menu_reticle, false),
      m_column_chars(column_chars),
      m_font(std::min<uint32_t>(font, F_Large)),
      m_show_count(show_count),
      m_reserved_lines(reserved_lines),
      m_ticker(m_font, 100) {
    SetName(element_name);
    // Both branches leave room for one character more than the column holds. In the small font, 8
    // characters with an advance of 7 give 63, and the text then starts at 63 + 48 = 111.
    if (m_font == F_Small) {
        m_first_column_width = m_fonts[m_font].advance * float(column_chars + 1);
    } else {
        FcString sample;
        for (uint32_t i = 0; i < column_chars; ++i)
            sample += "M";
        float height = 0;
        MeasureText(m_font, sample + " ", m_first_column_width, height);
    }
    m_text_x = m_first_column_width + kTextGap;
    // Rounded down to whole pixels: a font line of 15 gives 22.
    m_line_height = std::floor(m_fonts[m_font].line_height * kLineSpacing);
    // The keys must stay in the order of eListText, which indexes the texts.
    static constexpr const char* kKeys[LT_Count] = {"hud_list_entry", "hud_list_entries", "hud_list_no_entries"};
    for (uint32_t i = 0; i < LT_Count; ++i)
        m_list_texts[i] = FcLocalisedText::Instance().Field(kKeys[i]);
}

void iiHUDList::OnActivate() {
    PrepareActivate();
    if (m_p_hud)
        m_p_hud->SetMode(m_mode_mask);
    // At least one line, however small the screen.
    const float height = m_screen_height - kListBottom - float(m_reserved_lines) * m_line_height - kLayoutMargin;
    // With a screen 768 high, no reserved lines and rows of 22, the height is 768 - 16 - 90 = 662,
    // which gives 30 + 1 = 31 rows.
    const float lines = m_line_height > 0 ? std::floor(height / m_line_height) + 1 : 1;
    // Clamped while still signed, since a small screen can make the number negative.
    m_lines = uint32_t(std::clamp(FTruncate(lines), 1, 1 << 20));
    m_first_line = m_lines - 1;
    m_selection = 0;
    m_last_count = 0;
    m_ticker.SetWidth(m_screen_width - m_text_x - kTextGap);
    // Comes after m_lines is set, because scrolling the entry into view depends on it.
    SetSelection(kLastEntry);
}

void iiHUDList::SetSelection(uint32_t index) {
    const uint32_t count = Count();
    if (count > 0) {
        // kLastEntry ends up here as count - 1; the test for an empty list keeps that subtraction
        // from wrapping round.
        m_selection = std::min(index, count - 1);
        FcColour colour;
        FcString text;
        FcString first_column;
        Entry(m_selection, colour, text, first_column);
        m_ticker.SetText(text);
    } else {
        m_selection = 0;
        m_ticker.SetText({});
    }
    // A list shorter than the page starts at its first entry, and count - m_lines below would wrap
    // round.
    if (count < m_lines) {
        m_first_line = 0;
        return;
    }
    // Keeps the last page full, then scrolls only as far as the selection needs. With 50 entries
    // and 31 rows the first row is at most 19; from first row 5, selecting entry 36 moves it to 36
    // - 31 + 1 = 6.
    m_first_line = std::min(m_first_line, count - m_lines);
    if (m_selection < m_first_line)
        m_first_line = m_selection;
    if (m_selection >= m_first_line + m_lines)
        m_first_line = m_selection - m_lines + 1;
}

void iiHUDList::OnCommand(uint32_t command) {
    bool accepted = false;
    switch (command) {
        case iiHUDMenuNode::MC_Up:
            // The selection does not wrap: up on the first entry or down on the last leaves it
            // alone and plays the invalid sound.
            if ((accepted = m_selection > 0))
                SetSelection(m_selection - 1);
            break;
        case iiHUDMenuNode::MC_Down:
            if ((accepted = m_selection + 1 < Count()))
                SetSelection(m_selection + 1);
            break;
        case iiHUDMenuNode::MC_Cancel:
            accepted = true;
            PlaySound(AC_ValidInput);
            GoBack();
            // Returns here because the sound has already been played.
            return;
        default: break;
    }
    PlaySound(accepted ? AC_ValidInput : AC_InvalidInput);
}

void iiHUDList::FollowNewEntries(uint32_t count) {
    if (count == m_last_count)
        return;
    // A selection on the old last entry follows the new last one, and any other stays put. Going
    // from 10 entries to 12, selection 9 becomes 11 but 4 remains 4. DrawPage handles an empty
    // list before calling, so count - 1 is valid.
    if (count == 1)
        SetSelection(0);
    else if (m_last_count > 0 && m_selection == m_last_count - 1)
        SetSelection(count - 1);
    m_last_count = count;
}

void iiHUDList::DrawPage() {
    iiHUDMenuElement::DrawPage();
    FcGraphicsEngine& engine = Engine();
    engine.SetColour(kGreen);
    engine.SetTextureImage(nullptr);
    const uint32_t count = Count();
    if (count == 0) {
        DrawBackedText(F_Medium, S_Normal, kCaptionX, kCountY, m_list_texts[LT_NoEntries]);
        // Entries that appear after this are treated as a fresh list.
        m_last_count = 0;
        return;
    }
    // Has to precede the scroll bar and the rows, since it can change both the selection and the
    // first visible row.
    FollowNewEntries(count);
    float top = kListTop;
    if (m_show_count) {
        const FcString& noun = m_list_texts[count == 1 ? LT_Entry : LT_Entries];
        DrawBackedText(F_Medium, S_Normal, kCaptionX, kCountY, FcString::Formatted("%d ", int32_t(count)) + noun);
        top = kCountedListTop;
    }
    if (count > m_lines)
        DrawScrollBar(top, count);
    float y = top;
    for (uint32_t i = m_first_line, shown = 0; i < count && shown < m_lines; ++i, ++shown) {
        DrawLine(i, y);
        y += m_line_height;
    }
}

void iiHUDList::DrawScrollBar(float top, uint32_t count) const {
    const float track = m_screen_height - kListBottom - top;
    // The thumb's share of the track is the share of entries on show: 31 of 62 on a track of 662
    // gives 331. The upper bound is at least 5 because clamp needs its limits in order.
    const float length = std::clamp(float(m_lines) * track / float(count), kShortestThumb, std::max(track, 5.0f));
    const float thumb_top = top + float(m_first_line) * track / float(count);
    Engine().SetColour(kGreen);
    FillRect(kScrollBarLeft, thumb_top, kScrollBarRight, thumb_top + length, kScrollBarAlpha);
}

void iiHUDList::DrawLine(uint32_t index, float y) {
    FcColour colour = kGreen;
    FcString text;
    FcString first_column;
    Entry(index, colour, text, first_column);
    FcGraphicsEngine& engine = Engine();
    engine.SetColour(colour);
    const bool selected = index == m_selection;
    const float advance = CharacterAdvance(m_font);
    if (!selected) {
        // Too wide an entry is cut short and marked; the selected one scrolls instead.
        const float room = m_screen_width - m_text_x - kRightMargin;
        const float width = float(text.Length()) * advance;
        if (advance > 0 && width > room) {
            // Two extra letters go, one for the fraction truncated away and one for the mark. With
            // room for 800 and an advance of 10, 85 letters lose 7, and 78 plus the mark take 790.
            const int32_t cut = FTruncate((width - room) / advance) + 2;
            text = text.Left(uint32_t(std::max(0, int32_t(text.Length()) - cut))) + ">";
        }
    }
    // Drawn before the text so that it lies underneath, and measured from the ticker's text for
    // the selected row, since that is what appears there.
    DrawLineBacking(y, first_column, selected ? m_ticker.Text() : text, selected);
    if (m_column_chars != 0)
        DrawText(m_font, selected ? S_Bright : S_Normal, m_text_x - kColumnGapLetters * advance, y, first_column,
                 H_Right);
    // The ticker shows the text that SetSelection stored, not the one just read from Entry.
    if (selected) {
        engine.SetColour(colour);
        m_ticker.Draw(S_Bright, m_text_x, y);
        return;
    }
    DrawText(m_font, S_Normal, m_text_x, y, text);
}

void iiHUDList::DrawLineBacking(float y, const FcString& first_column, const FcString& text, bool scrolling) const {
    FcRect<float> box = TextBox(m_font, m_text_x, y, text);
    // A scrolling text can be longer than the ticker's window, so the backing stops at the
    // window's edge.
    if (scrolling)
        box.right = std::min(box.right, m_text_x + m_ticker.BoxWidth());
    if (m_column_chars != 0 && !first_column.IsEmpty()) {
        // The anchor must match the one DrawLine uses for the first column, or the backing would
        // not lie under it.
        const FcRect<float> column =
            TextBox(m_font, m_text_x - kColumnGapLetters * CharacterAdvance(m_font), y, first_column, H_Right);
        box.left = std::min(box.left, column.left);
        box.right = std::max(box.right, column.right);
    }
    // With nothing to print in either column, no backing is drawn, not even its margins.
    if (text.IsEmpty() && (m_column_chars == 0 || first_column.IsEmpty()))
        return;
    box.left -= kBackingMargin;
    box.right += kBackingMargin;
    DrawBacking(box);
}
