#pragma once

#include <cstdint>
#include <string_view>

#include "engine/utils/containers/Flags.h"
#include "engine/utils/containers/Map.h"
#include "engine/utils/maths/Colour.h"
#include "engine/utils/text/String.h"

class FiFile;

/// Cuts a page of the engine's small subset of HTML into tags and runs of text, and keeps track of the regions
/// that it is inside. It is a plain value: a copy remembers a place in the page.
class FcHTMLParser {
public:
    /// Each tag that has a closing one is followed by it.
    enum class eTagType : uint32_t {
        HTML,
        EndHTML,
        Head,
        EndHead,
        Title,
        EndTitle,
        Body,
        EndBody,
        Bold,
        EndBold,
        Italic,
        EndItalic,
        Font,
        EndFont,
        Link,
        EndLink,
        Filter,
        EndFilter,
        Center,
        EndCenter,
        HideAct0,
        EndHideAct0,
        Paragraph,
        Break,
        Rule,
        ListItem,
        Tab,
        Image,
        Unknown,
    };

    struct FsHTMLTag {
        eTagType m_type = eTagType::Unknown;
        FcMap<FcString, FcString> m_parameters;  ///< Names and values are both in lower case.
    };

    struct FsHTMLElement {
        enum class eKind : uint32_t { Tag, Text, None };

        eKind m_kind = eKind::None;
        FsHTMLTag m_tag;
        FcString m_text;  ///< With entities decoded and each run of white space made one space.
    };

    FcHTMLParser() = default;
    explicit FcHTMLParser(const FcString& request) { SetHTMLFromFileRequest(request); }
    explicit FcHTMLParser(FiFile* file) { SetHTMLFromFile(file); }

    /// Each of these starts on a new page, which is empty when the result is false.
    bool SetHTML(const FcString& html);
    bool SetHTMLFromFile(FiFile* file);
    bool SetHTMLFromFileRequest(const FcString& request);
    /// Back to the start of the page.
    void Reset();

    /// Replaces the element with the next one; false at the end of the page.
    bool Advance(FsHTMLElement& element);
    /// What lies between the next tag of that type and its closing tag, with the tags in it spelled out. Meeting the
    /// closing tag resets the parser.
    FcString GetTextBetweenTags(eTagType type);

    const FcString& HTML() const { return m_html; }
    /// The index of the next character to read.
    uint32_t Position() const { return m_position; }
    bool EndOfHTML() const { return m_position >= m_html.Length(); }

    bool InHTMLTag() const { return m_state.IsSet(kInHTML); }
    bool InHEADTag() const { return m_state.IsSet(kInHead); }
    bool InTITLETag() const { return m_state.IsSet(kInTitle); }
    bool InBODYTag() const { return m_state.IsSet(kInBody); }
    bool InBTag() const { return m_state.IsSet(kInBold); }
    bool InITag() const { return m_state.IsSet(kInItalic); }
    bool InFONTTag() const { return m_state.IsSet(kInFont); }
    bool InATag() const { return m_state.IsSet(kInLink); }
    bool InZELK_FILTERTag() const { return m_state.IsSet(kInFilter); }
    bool InCENTERTag() const { return m_state.IsSet(kInCenter); }
    bool InHIDEACT0Tag() const { return m_state.IsSet(kInHideAct0); }

    /// Reads "#rrggbb", in 256ths. Anything else is white.
    static FcColour DetermineColour(const FcString& text);
    /// The request for a font, such as "Font:/fonts/ocrb_8pt_b".
    static FcString GetClosestFont(const FcString& face, bool italic, bool bold, uint32_t size);
    /// Wraps text in a page, with a break at each line feed. Tags in the text stay tags.
    static FcString HTMLiseString(const FcString& text);

private:
    enum eState : uint32_t {
        kInHTML = 1 << 0,
        kInHead = 1 << 1,
        kInTitle = 1 << 2,
        kInBody = 1 << 3,
        kInBold = 1 << 4,
        kInItalic = 1 << 5,
        kInFont = 1 << 6,
        kInLink = 1 << 7,
        kInFilter = 1 << 8,
        kInCenter = 1 << 9,
        kInHideAct0 = 1 << 10,
    };

    /// Moves on to the next `stop`, or to the end, and returns what it passed.
    std::string_view TakeUntil(char stop);
    FsHTMLTag ReadTag();
    FcString ReadText();
    void UpdateState(eTagType type);

    FcString m_html;
    uint32_t m_position = 0;
    FcFlags m_state;
};
