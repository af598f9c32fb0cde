// FcTextWindow: turning a page into paragraphs, and placing its words and images.

#include <algorithm>
#include <vector>

#include "engine/frame/script/ScriptGlobal.h"
#include "engine/gui/text/HtmlCharacter.h"
#include "engine/gui/text/HtmlImage.h"
#include "engine/gui/text/HtmlStyle.h"
#include "engine/gui/text/TextWindow.h"

namespace {

/// What HIDE_ACT0 encloses is kept from the player until the story has left its first act.
bool InActZero() {
    // A script global that does not exist counts as a later act, so the text shows.
    const FcString name = "g_current_act";
    const FcScriptGlobal& globals = FcScriptGlobal::Instance();
    return globals.Exists(name) && globals.Access(name).Int() == 0;
}

/// How far a character moves the pen: its width, and its kerning with the next one of the word.
int32_t Advance(std::span<const std::unique_ptr<fcHtmlCharacter>> word, size_t index) {
    const fcHtmlCharacter& character = *word[index];
    const bool is_last = index + 1 == word.size();
    return character.Width() +
           (is_last ? 0 : character.Font()->Kern(character.Character(), word[index + 1]->Character()));
}

}  // namespace

void FcTextWindow::Initialise() {
    // The focus goes before the list is emptied, since FocusHotspot deselects through a pointer
    // into m_hotspots.
    FocusHotspot(nullptr);
    m_hotspots.RemoveAll();
    m_paragraphs = {FcHtmlParagraph(this)};
    // This bottom entry stays for the whole page: HandleBTagEnd never removes the last one, so the
    // head of the stack can be read without a check.
    m_font_stack = {FcFontEntry(FontRequest(), kHtmlBaseColour)};
    m_link_stack.RemoveAll();
    m_pen_x = 0;
    SetName({});

    ReadPage();
    m_parser.Reset();

    const int32_t height = SetYOffsets();
    SetViewOffset({});
    const FcRect<int> view = ViewAreaAtOrigin();
    // The canvas is at least as large as the view, and its right edge never moves inwards here. A
    // page 300 high in a view of 480 gets a canvas 480 high.
    SetCanvas({0, 0, std::max(Canvas().right, view.right), std::max(height, view.bottom)});
    SetHotspots();
}

void FcTextWindow::ReadPage() {
    const bool hiding = InActZero();
    for (FcHTMLParser::FsHTMLElement element; m_parser.Advance(element);) {
        const bool hidden = hiding && m_parser.InHIDEACT0Tag();
        if (element.m_kind == FcHTMLParser::FsHTMLElement::eKind::Tag) {
            // Hidden tags are dropped with the hidden text, so a link or a line break inside
            // leaves no trace on the page.
            if (!hidden)
                AnalyseTag(element.m_tag);
        } else if (m_parser.InBODYTag()) {
            if (!hidden)
                ArrangeText(element.m_text);
        } else if (m_parser.InTITLETag()) {
            // Added to the name, since a title may come in several texts. Initialise has emptied
            // the name first.
            SetName(Name() + element.m_text);
        }
    }
}

// The parser collapses white space within a text, but not across the tag between two.
void FcTextWindow::ArrangeText(std::string_view text) {
    // After "one ", the text " two" of the next element loses its leading space. A text of nothing
    // but spaces becomes empty. At the start of a line ArrangeWordOnCanvas drops the space
    // instead.
    if (m_pen_x != 0 && CurrentParagraph().LastCharacter() == ' ')
        text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    ArrangeStringOnCanvas(text);
}

void FcTextWindow::ArrangeStringOnCanvas(std::string_view text) {
    // This ends because ExtractFirstWord takes at least one character off any text that is not
    // empty.
    while (!text.empty())
        CreateHTMLCharactersArrangeWordOnCanvas(ExtractFirstWord(text));
}

std::string_view FcTextWindow::ExtractFirstWord(std::string_view& text) {
    const size_t space = text.find(' ');
    // The space stays with the word before it: "a bc" gives "a " and then "bc". A leading space is
    // a word of its own.
    const std::string_view word = space == std::string_view::npos ? text : text.substr(0, space + 1);
    text.remove_prefix(word.size());
    return word;
}

bool FcTextWindow::CreateHTMLCharactersArrangeWordOnCanvas(std::string_view word) {
    // A word over the limit is left out whole, and only this gives false. A word without a font is
    // left out too, but gives true.
    if (word.size() > m_max_word_length)
        return false;
    if (!CurrentFont())
        return true;

    std::vector<std::unique_ptr<fcHtmlCharacter>> characters;
    for (const char character : word) {
        characters.push_back(std::make_unique<fcHtmlCharacter>(this, character, m_font_stack.Head()));
        characters.back()->SetLink(CurrentLink());
    }
    ArrangeWordOnCanvas(characters);
    return true;
}

void FcTextWindow::ArrangeWordOnCanvas(FtWord word) {
    // The word is measured before any of it is placed, so that it moves to the next line whole.
    // Its trailing space counts: with the pen at 560 and a canvas 600 wide, a word of 50 with its
    // space wraps.
    int32_t width = 0;
    for (size_t index = 0; index < word.size(); ++index)
        width += Advance(word, index);
    WrapFor(width);

    for (size_t index = 0; index < word.size(); ++index) {
        const char character = word[index]->Character();
        if ((character == ' ' && m_pen_x == 0) || !word[index]->Font()->GetGlyph(character))
            continue;
        word[index]->SetX(m_pen_x);
        // This must come before the move, since Advance reads this character as well as the next.
        // Skipped characters stay behind in the word and do not move the pen.
        m_pen_x += Advance(word, index);
        CurrentParagraph().Add(std::move(word[index]));
    }
}

void FcTextWindow::ArrangeImageOnCanvas(std::unique_ptr<fcHtmlImage> image) {
    if (image->Area().IsEmpty())
        return;
    // An image wider than the canvas is still placed, at the left of a new line.
    WrapFor(image->Width());
    image->SetX(m_pen_x);
    image->SetLink(CurrentLink());
    m_pen_x += image->Width();
    CurrentParagraph().Add(std::move(image));
}

void FcTextWindow::EndLine() {
    m_pen_x = 0;
    CurrentParagraph().EndLine();
}

void FcTextWindow::WrapFor(int32_t width) {
    if (m_pen_x + width > Canvas().Width())
        EndLine();
}

// True when the pen now stands at x. Otherwise the pen is at the start of a line, and a line that
// had nothing before the pen is not ended again.
bool FcTextWindow::MovePenTo(int32_t x) {
    const bool fits = x <= Canvas().right;
    if (fits)
        m_pen_x = x;
    else if (m_pen_x != 0)
        EndLine();
    return fits;
}

int32_t FcTextWindow::SetYOffsets() {
    int32_t y = 0;
    for (FcHtmlParagraph& paragraph : m_paragraphs) {
        // An empty paragraph takes no height. Each of the others starts at the y that the one
        // before it returned.
        if (!paragraph.Empty())
            y = paragraph.FitToBaseline(y);
    }
    return y;
}

void FcTextWindow::SetHotspots() {
    // Going through the paragraphs in order keeps m_hotspots in the order of the page, on which
    // NextHotspot and PreviousHotspot rely.
    for (const FcHtmlParagraph& paragraph : m_paragraphs)
        paragraph.SetHotspots(m_hotspots);
}
