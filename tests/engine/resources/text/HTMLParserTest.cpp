/*
 * Runs small pages through FcHTMLParser and checks the elements it cuts them into, the decoded
 * text, the tag parameters and the regions left open. The fixture holds one parser, whose position
 * moves on with each element taken, so the order of the First and Next calls in a test is the
 * order of the page. The last tests cover loading a page by request and the static helpers for
 * colours, fonts and plain strings.
 */
#include <map>

#include "engine/resources/text/HTMLParser.h"
#include "tests/support/Resources.h"

namespace {

using eKind = FcHTMLParser::FsHTMLElement::eKind;
using eTagType = FcHTMLParser::eTagType;
using FtParameters = std::map<FcString, FcString>;

class HTMLParserTest : public ResourceTest {
protected:
    FcHTMLParser::FsHTMLElement First(const FcString& html) {
        m_parser.SetHTML(html);
        return Next();
    }

    // Also checks, for each element taken, that Advance returns false exactly when the element's
    // kind is None.
    FcHTMLParser::FsHTMLElement Next() {
        FcHTMLParser::FsHTMLElement element;
        const bool advanced = m_parser.Advance(element);
        EXPECT_EQ(advanced, element.m_kind != eKind::None);
        return element;
    }

    /// The regions that are open at the end of the page.
    std::string RegionsAfter(const FcString& html) {
        First(html);
        while (!m_parser.EndOfHTML())
            Next();
        // Names come out in the order of this table, not in the order in which the page opened the
        // regions.
        const std::pair<bool, const char*> regions[] = {
            {m_parser.InHTMLTag(), " html"},
            {m_parser.InHEADTag(), " head"},
            {m_parser.InTITLETag(), " title"},
            {m_parser.InBODYTag(), " body"},
            {m_parser.InBTag(), " b"},
            {m_parser.InITag(), " i"},
            {m_parser.InFONTTag(), " font"},
            {m_parser.InATag(), " a"},
            {m_parser.InZELK_FILTERTag(), " filter"},
            {m_parser.InCENTERTag(), " center"},
            {m_parser.InHIDEACT0Tag(), " hide"},
        };
        std::string names;
        for (const auto& [open, name] : regions)
            names += open ? name : "";
        return names;
    }

    FcHTMLParser m_parser;
};

TEST_F(HTMLParserTest, PageIsCutIntoTagsAndText) {
    EXPECT_EQ(First("<B>Hi</b> there<td><img").m_tag.m_type, eTagType::Bold);
    EXPECT_EQ(Next().m_text, "Hi");
    EXPECT_EQ(Next().m_tag.m_type, eTagType::EndBold);
    EXPECT_EQ(Next().m_text, " there");
    EXPECT_EQ(Next().m_tag.m_type, eTagType::Unknown);
    // The page ends inside this tag, which is still delivered before None.
    EXPECT_EQ(Next().m_tag.m_type, eTagType::Image);
    EXPECT_EQ(Next().m_kind, eKind::None);
}

TEST_F(HTMLParserTest, TextIsDecodedAndCollapsed) {
    // An entity ends at its semicolon or at the end of the page, so "a &lt" gives "a <". A tag
    // that cuts it short leaves it as written, and an unknown one that is complete, such as
    // &bogus;, vanishes. Named letters become single Latin-1 bytes.
    const std::pair<const char*, const char*> cases[] = {
        {"\n  a \n b\n", " a b "},
        {"\ta\tb\r", "a b\r"},
        {"&amp;&lt;&#65;&nbsp;&bogus;", "&<A "},
        {"&iexcl;&Agrave;&agrave;&yuml;", "\xA1\xC0\xE0\xFF"},
        {"fish & chips<b>;", "fish & chips"},
        {"R&D", "R&D"},
        {"a &lt", "a <"},
        {"a & &#66", "a & B"},
        {"a &lt<b>", "a &lt"},
    };
    for (const auto& [html, text] : cases)
        EXPECT_EQ(First(html).m_text, text);
}

TEST_F(HTMLParserTest, TagsCarryTheirParameters) {
    // Names and values are lowered in case. A lone word is kept with an empty value when another
    // parameter follows, as nowrap is, but dropped when it comes last, as noshade is. A stray
    // equals sign ends the list, so b=2 is lost.
    const std::pair<const char*, FtParameters> cases[] = {
        {"<FONT Face=\"Ocr B\" COLOR = #FF0000>", {{"face", "ocr b"}, {"color", "#ff0000"}}},
        {"<a href=\"page.html?x=1\">", {{"href", "page.html?x=1"}}},
        {"<td nowrap width=5 width=6>", {{"nowrap", ""}, {"width", "6"}}},
        {"<hr noshade>", {}},
        {"<img a=1 = x b=2>", {{"a", "1"}}},
        {"<img a=\">", {{"a", ""}}},
    };
    for (const auto& [html, expected] : cases) {
        FtParameters parameters;
        const FcHTMLParser::FsHTMLElement element = First(html);
        // Copying into a map makes the comparison independent of the parser's own order, and lets
        // the later of two equal names win.
        for (const auto& [name, value] : element.m_tag.m_parameters)
            parameters[name] = value;
        EXPECT_EQ(parameters, expected) << html;
    }
}

TEST_F(HTMLParserTest, TagsOpenAndCloseRegions) {
    const FcString styles = "<b><i><font><a><zelk_filter><center><hide_act0>";
    // Style tags count only inside a body. Closing the head closes the title too, and opening a
    // body closes both. Closing the body or the page ends the styles except hide_act0, which stays
    // open until its own end tag.
    const std::pair<FcString, const char*> cases[] = {
        {"<html><head><title>", " html head title"},
        {"<html><head><title></title>", " html head"},
        {"<html><head><title></head>", " html"},
        {"<html><head><title><body>", " html body"},
        {"<body><b><head><title>", ""},
        {styles, ""},
        {"<body>" + styles, " body b i font a filter center hide"},
        {"<body>" + styles + "</b></font></zelk_filter></hide_act0>", " body i a center"},
        {"<body>" + styles + "</i></a><p>", " body b font filter hide"},
        {"<body>" + styles + "</body>", " hide"},
        {"<html><body>" + styles + "</html>", " hide"},
    };
    for (const auto& [html, regions] : cases)
        EXPECT_EQ(RegionsAfter(html), regions) << html;
}

TEST_F(HTMLParserTest, TextBetweenTagsSpellsOutTheInnerOnes) {
    m_parser.SetHTML("x<title>A <font size=3>&amp; B</title><br>y<b>open");
    EXPECT_EQ(m_parser.GetTextBetweenTags(eTagType::Title), "A <FONT  size=3>& B");
    // The closed title leaves the parser at the start, whereas the unclosed bold tag below yields
    // the rest of the page and leaves the parser at its end.
    EXPECT_EQ(m_parser.Position(), 0u);
    EXPECT_EQ(m_parser.GetTextBetweenTags(eTagType::Break), "");
    EXPECT_EQ(m_parser.GetTextBetweenTags(eTagType::Bold), "open");
    EXPECT_TRUE(m_parser.EndOfHTML());
}

TEST_F(HTMLParserTest, PageComesFromARequest) {
    WriteFile("help.html", "one\r\ntwo\r");
    ASSERT_TRUE(m_parser.SetHTMLFromFileRequest("html:/help"));
    // Loading turns both "\r\n" and a lone "\r" into "\n", while SetHTML passes a "\r" through to
    // the text.
    EXPECT_EQ(m_parser.HTML(), "one\ntwo\n");
    EXPECT_FALSE(m_parser.SetHTMLFromFileRequest("html:/missing"));
    // The page loaded before had not been read yet, so being at the end shows that the failed
    // request left nothing of it to parse.
    EXPECT_TRUE(m_parser.EndOfHTML());
}

TEST_F(HTMLParserTest, TurnsValuesIntoColoursFontsAndPages) {
    // Each pair of digits is divided by 256, not 255: 0x80 gives 0.5 and 0xFF gives 0.99609375.
    // Digits that are not hexadecimal count as 0, and a value without the # gives white.
    EXPECT_EQ(FcHTMLParser::DetermineColour("#80FfzZ"), FcColour(0.5f, 0.99609375f, 0));
    EXPECT_EQ(FcHTMLParser::DetermineColour("red"), FcColour::White());
    // The first flag adds _i and the second _b, the reverse of their order in the name.
    EXPECT_EQ(FcHTMLParser::GetClosestFont("ocrb", false, true, 8), "Font:/fonts/ocrb_8pt_b");
    EXPECT_EQ(FcHTMLParser::GetClosestFont("ocrb", true, true, 10), "Font:/fonts/ocrb_10pt_b_i");
    EXPECT_EQ(FcHTMLParser::HTMLiseString("a\nb"), "<HTML>\n<BODY>\na<BR>\nb</BODY>\n</HTML>\n");
}

}  // namespace
