// Takes a page apart, and looks for its body.

#include "engine/resources/text/HTMLParser.h"
#include "tests/support/TextStreams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TextSource file(std::span(data, size));
    FcHTMLParser parser(&file);
    // A tag without a color parameter still goes through the colour lookup.
    for (FcHTMLParser::FsHTMLElement element; parser.Advance(element);)
        FcHTMLParser::DetermineColour(element.m_tag.m_parameters.Get("color"));
    // The loop has consumed the page, so the body search needs a reset first.
    parser.Reset();
    parser.GetTextBetweenTags(FcHTMLParser::eTagType::Body);
    return 0;
}
