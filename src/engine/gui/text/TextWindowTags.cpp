// FcTextWindow: what each tag does to the layout.

#include "engine/gui/text/CacheFlush.h"
#include "engine/gui/text/HtmlImage.h"
#include "engine/gui/text/TextWindow.h"

namespace {

/// Negative when the attribute is missing.
int32_t Measure(const FcMap<FcString, FcString>& attributes, const FcString& name) {
    const FcString* value = attributes.Find(name);
    return value ? value->ToInt() : -1;
}

FcString Unquoted(const FcString& face) {
    // Takes a character off each end, so a face that opens with a quote is expected to close with
    // one.
    return face.StartsWith("\"") ? face.Left(face.Length() - 1).Mid(1) : face;
}

/// "images/map.lbm" gives "Bitmap:/images/map".
FcString ImageRequest(FcString source) {
    constexpr std::string_view kExtension = ".lbm";
    if (source.EndsWith(kExtension))
        source.TrimRight(kExtension.size());
    return (source.StartsWith("/") ? "Bitmap:" : "Bitmap:/") + source;
}

fcHtmlImage::eAlignment ImageAlignment(const FcString& align) {
    if (align == "middle")
        return fcHtmlImage::eAlignment::Middle;
    // Any value other than these two aligns the image to the top.
    return align == "bottom" ? fcHtmlImage::eAlignment::Bottom : fcHtmlImage::eAlignment::Top;
}

}  // namespace

void FcTextWindow::AnalyseTag(const FcHTMLParser::FsHTMLTag& tag) {
    using eTagType = FcHTMLParser::eTagType;
    switch (tag.m_type) {
        case eTagType::Bold: return HandleBTag();
        case eTagType::Italic: return HandleITag();
        case eTagType::Font: return HandleFONTTag(tag.m_parameters);
        // The three end tags share a handler because each of their start tags pushes exactly one
        // font entry. The handler takes off the newest entry, whichever tag pushed it.
        case eTagType::EndBold:
        case eTagType::EndItalic:
        case eTagType::EndFont: return HandleBTagEnd();
        case eTagType::Link: return HandleATag(tag.m_parameters);
        case eTagType::EndLink: return HandleATagEnd();
        case eTagType::Paragraph: return HandlePTag(tag.m_parameters);
        case eTagType::Break: return HandleBRTag();
        case eTagType::Rule: return HandleHRTag();
        case eTagType::ListItem: return HandleLITag();
        case eTagType::Tab: return HandleTABTag(tag.m_parameters);
        case eTagType::Image: return HandleIMGTag(tag.m_parameters);
        // Tags of other types do not affect the layout.
        default: return;
    }
}

void FcTextWindow::HandleBTag() {
    // Keeps the slant of the current font, so that bold inside italic gives both. HandleITag does
    // the same for the weight.
    PushFontVariant(CurrentFont() && CurrentFont()->Italic(), true);
}

void FcTextWindow::HandleITag() {
    PushFontVariant(true, CurrentFont() && CurrentFont()->Bold());
}

void FcTextWindow::PushFontVariant(bool italic, bool bold) {
    FcString request;
    if (const FcFont* font = CurrentFont())
        request = FcHTMLParser::GetClosestFont(font->FontName(), italic, bold, font->PointSize());
    // An entry is pushed even without a current font, so that the end tag removes this one and not
    // an earlier one. The colour carries over.
    m_font_stack.AddHead(FcFontEntry(request, m_font_stack.Head().Colour()));
}

void FcTextWindow::HandleFONTTag(const FtAttributes& attributes) {
    const FcString* face = attributes.Find("face");
    const FcString* size = attributes.Find("point-size");
    const FcString* colour = attributes.Find("color");

    FcString request;
    // A missing face or size comes from the current font, so without a current font the tag must
    // give both. With a 12 point font, a tag that only sets a colour keeps the face and the 12
    // points.
    if (const FcFont* font = CurrentFont(); font || (face && size)) {
        // The new font is asked for upright and not bold, even inside bold or italic text.
        request = FcHTMLParser::GetClosestFont(face ? Unquoted(*face) : font->FontName(), false, false,
                                               size ? static_cast<uint32_t>(size->ToInt()) : font->PointSize());
    }
    m_font_stack.AddHead(
        FcFontEntry(request, colour ? FcHTMLParser::DetermineColour(*colour) : m_font_stack.Head().Colour()));
}

void FcTextWindow::HandleBTagEnd() {
    // Keeps the entry that Initialise put in, whatever the number of stray end tags. The other
    // handlers read the head without checking.
    if (m_font_stack.Count() > 1)
        m_font_stack.RemoveHead();
}

void FcTextWindow::HandleATag(const FtAttributes& attributes) {
    FcString link;
    if (const FcString* href = attributes.Find("href")) {
        link = *href;
        // A relative link is resolved against m_document, which therefore has to name the new page
        // before the layout starts.
        ConstructResourceRequestFromHTMLLink(link);
    } else if (const FcString* key = attributes.Find("zelk_key")) {
        link = FcHotspot::kAnchorMark + *key;
    }
    // Pushed even when empty, for a tag with neither attribute, so that its end tag does not close
    // an enclosing link. When both attributes are present, the href wins.
    m_link_stack.AddHead(link);
}

void FcTextWindow::HandleATagEnd() {
    if (!m_link_stack.IsEmpty())
        m_link_stack.RemoveHead();
}

void FcTextWindow::HandlePTag(const FtAttributes& attributes) {
    // This has to come before the new paragraph is added: it closes the last line of the old one
    // and returns the pen to the left.
    EndLine();
    const FcString align = attributes.Get("align");
    m_paragraphs.AddTail(FcHtmlParagraph(this)).SetCentre(align == "centre" || align == "center");
}

void FcTextWindow::HandleHRTag() {
    // The rule needs a line to itself, so a line already begun is ended first. The EndLine after
    // the rule sends what follows below it.
    if (m_pen_x != 0)
        EndLine();
    CurrentParagraph().MakeLastLineAHorizontalRule();
    EndLine();
}

void FcTextWindow::HandleLITag() {
    CurrentParagraph().LastLine().EndRun();
    // The result does not matter here: if the tab stop lies past the canvas, MovePenTo has already
    // gone to a new line.
    MovePenTo(NextTabStop());
}

void FcTextWindow::HandleTABTag(const FtAttributes& attributes) {
    const int32_t offset = Measure(attributes, "offset");
    // A missing or negative offset means the next tab stop.
    const int32_t x = offset < 0 ? NextTabStop() : offset;
    // The pen cannot go back on its line. At 200 with an offset of 150, it moves to 150 on a new
    // line; at 100, it moves to 150 on the same line.
    if (x <= m_pen_x) {
        EndLine();
        MovePenTo(x);
    } else if (MovePenTo(x)) {
        // Added only when the pen has jumped ahead within a line, not when the line was ended.
        CurrentParagraph().Add(std::make_unique<fcCacheFlush>());
    }
}

void FcTextWindow::HandleIMGTag(const FtAttributes& attributes) {
    const FcString* source = attributes.Find("src");
    if (!source)
        return;
    // A missing width or height is passed on as -1. ArrangeImageOnCanvas leaves out an image whose
    // area is empty.
    ArrangeImageOnCanvas(std::make_unique<fcHtmlImage>(this, ImageRequest(*source),
                                                       ImageAlignment(attributes.Get("align")),
                                                       Measure(attributes, "width"), Measure(attributes, "height")));
}
