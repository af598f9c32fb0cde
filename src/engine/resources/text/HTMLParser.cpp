/*
 * Walks through a page held in memory, one tag or run of text at a time. Advance looks at the
 * character at the current position: a '<' leads to ReadTag, which also updates the region flags,
 * and anything else leads to ReadText. Both cut their piece with TakeUntil and leave its spelling
 * to FcHTMLSyntax. The position and the flags belong together, so Reset clears both, and setting a
 * new page goes through it.
 */
#include "engine/resources/text/HTMLParser.h"

#include <string>

#include "engine/resources/manager/ResourceManager.h"
#include "engine/resources/text/HTMLSyntax.h"
#include "engine/utils/streams/TextFile.h"

namespace {

using eKind = FcHTMLParser::FsHTMLElement::eKind;

/// Anything but a hexadecimal digit counts as 0.
size_t HexCharToInt(char character) {
    const size_t value = std::string_view("0123456789abcdef").find(FToLowerCase(character));
    return value == std::string_view::npos ? 0 : value;
}

}  // namespace

bool FcHTMLParser::SetHTML(const FcString& html) {
    Reset();
    m_html = html;
    return true;
}

bool FcHTMLParser::SetHTMLFromFile(FiFile* file) {
    FcTextFile text(file);
    std::string html;
    for (char character = 0; !text.Eof() && text.ReadChar(character);)
        html += character;
    SetHTML(FcString(html));
    return text.IsOpen();
}

// The temporary that owns the file lives until the whole expression is done, so the file stays
// open while it is read.
bool FcHTMLParser::SetHTMLFromFileRequest(const FcString& request) {
    return SetHTMLFromFile(FcResourceManager::Instance().FindFile(request).get());
}

void FcHTMLParser::Reset() {
    m_position = 0;
    m_state.Clear();
}

// The whole element is assigned anew, so nothing of the previous tag or text is left in it.
bool FcHTMLParser::Advance(FsHTMLElement& element) {
    if (EndOfHTML())
        element = {};
    else if (m_html[m_position] == '<')
        element = {.m_kind = eKind::Tag, .m_tag = ReadTag()};
    else
        element = {.m_kind = eKind::Text, .m_text = ReadText()};
    return element.m_kind != eKind::None;
}

// The stop character itself is left unread. If there is none, the rest of the page is taken.
std::string_view FcHTMLParser::TakeUntil(char stop) {
    const std::string_view rest = m_html.View().substr(m_position);
    const std::string_view taken = rest.substr(0, rest.find(stop));
    m_position += static_cast<uint32_t>(taken.size());
    return taken;
}

FcHTMLParser::FsHTMLTag FcHTMLParser::ReadTag() {
    FsHTMLTag tag;
    // Advance has seen the '<', so there is always a character to drop. The result is ignored: a
    // tag with malformed parameters still counts, with its type and the parameters read so far.
    FcHTMLSyntax::FillTagStructure(TakeUntil('>').substr(1), tag);
    if (!EndOfHTML())
        ++m_position;
    UpdateState(tag.m_type);
    return tag;
}

FcString FcHTMLParser::ReadText() {
    const std::string_view text = TakeUntil('<');
    // The position has already moved, so this tells whether the text ran into the end of the page
    // or into another tag.
    return FcHTMLSyntax::DecodeText(text, EndOfHTML());
}

// An inner region opens only inside its outer one, so a bold tag before the body has no effect.
// Closing an outer region also closes those within it, even if their own closing tags are missing.
// A body needs no HTML tag around it, and it ends the head.
void FcHTMLParser::UpdateState(eTagType type) {
    constexpr FcFlags kHeadRegions{kInHead, kInTitle};
    // A hidden region alone outlasts the body.
    constexpr FcFlags kBodyRegions{kInBody, kInBold, kInItalic, kInFont, kInLink, kInFilter, kInCenter};
    const auto enter = [this](eState region, eState outer) {
        if (m_state.IsSet(outer))
            m_state.Set(region);
    };

    switch (type) {
        case eTagType::HTML: return m_state.Set(kInHTML);
        case eTagType::EndHTML: return m_state.Clear(kInHTML | kHeadRegions.Bits() | kBodyRegions.Bits());
        case eTagType::Head: enter(kInHead, kInHTML); return m_state.Clear(kBodyRegions);
        case eTagType::EndHead: return m_state.Clear(kHeadRegions);
        case eTagType::Title: return enter(kInTitle, kInHead);
        case eTagType::EndTitle: return m_state.Clear(kInTitle);
        case eTagType::Body: m_state.Set(kInBody); return m_state.Clear(kHeadRegions);
        case eTagType::EndBody: return m_state.Clear(kBodyRegions);
        case eTagType::Bold: return enter(kInBold, kInBody);
        case eTagType::EndBold: return m_state.Clear(kInBold);
        case eTagType::Italic: return enter(kInItalic, kInBody);
        case eTagType::EndItalic: return m_state.Clear(kInItalic);
        case eTagType::Font: return enter(kInFont, kInBody);
        case eTagType::EndFont: return m_state.Clear(kInFont);
        case eTagType::Link: return enter(kInLink, kInBody);
        case eTagType::EndLink: return m_state.Clear(kInLink);
        case eTagType::Filter: return enter(kInFilter, kInBody);
        case eTagType::EndFilter: return m_state.Clear(kInFilter);
        case eTagType::Center: return enter(kInCenter, kInBody);
        case eTagType::EndCenter:
        case eTagType::Paragraph: return m_state.Clear(kInCenter);
        case eTagType::HideAct0: return enter(kInHideAct0, kInBody);
        case eTagType::EndHideAct0: return m_state.Clear(kInHideAct0);
        default: return;
    }
}

// The search starts at the current position. For a title, "<title>A <b>x</b></title>" gives "A
// <B>x</B>". If the closing tag never comes, the result is everything up to the end of the page,
// and the parser stays there. A type without a closing tag gives an empty string, but the parser
// has by then moved past the tag.
FcString FcHTMLParser::GetTextBetweenTags(eTagType type) {
    FsHTMLElement element;
    const auto is_tag = [&element](eTagType wanted) {
        return element.m_kind == eKind::Tag && element.m_tag.m_type == wanted;
    };
    do {
        if (!Advance(element))
            return {};
    } while (!is_tag(type));

    const eTagType closing = FcHTMLSyntax::GetOppositeTag(type);
    if (closing == eTagType::Unknown)
        return {};

    std::string text;
    while (Advance(element)) {
        if (is_tag(closing)) {
            Reset();
            break;
        }
        text += element.m_kind == eKind::Text ? element.m_text : FcHTMLSyntax::StringFromTagStructure(element.m_tag);
    }
    return FcString(text);
}

FcColour FcHTMLParser::DetermineColour(const FcString& text) {
    if (text.Length() != std::string_view("#rrggbb").size() || text[0] != '#')
        return FcColour::White();
    const auto component = [&text](uint32_t index) {
        // Two digits make one component: "#ff8000" gives 255/256, 128/256 and 0, so full intensity
        // stays just below 1.
        return static_cast<float>(HexCharToInt(text[index]) * 16 + HexCharToInt(text[index + 1])) / 256;
    };
    return {component(1), component(3), component(5)};
}

FcString FcHTMLParser::GetClosestFont(const FcString& face, bool italic, bool bold, uint32_t size) {
    // Bold comes before italic: "ocrb" in size 8 with both gives "Font:/fonts/ocrb_8pt_b_i".
    return "Font:/fonts/" + face + FcString::Formatted("_%dpt", static_cast<int32_t>(size)) + (bold ? "_b" : "") +
           (italic ? "_i" : "");
}

FcString FcHTMLParser::HTMLiseString(const FcString& text) {
    std::string page = "<HTML>\n<BODY>\n";
    for (const char character : text) {
        if (character == '\n')
            page += "<BR>";
        // The line feed is kept after its break. When the page is parsed it starts a run of text,
        // where DecodeText drops it.
        page += character;
    }
    return FcString(page + "</BODY>\n</HTML>\n");
}
