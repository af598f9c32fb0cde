#pragma once

#include <string_view>

#include "engine/resources/text/HTMLParser.h"

/// The spelling of tags and text, for FcHTMLParser's own use.
class FcHTMLSyntax {
public:
    using eTagType = FcHTMLParser::eTagType;
    using FsHTMLTag = FcHTMLParser::FsHTMLTag;

    /// A carriage return is not.
    static bool IsWhitespace(char character) { return character == ' ' || character == '\n' || character == '\t'; }

    /// Takes what stands between the angle brackets. False at a misplaced '='; the tag keeps what came before it.
    static bool FillTagStructure(std::string_view text, FsHTMLTag& tag);
    /// With the angle brackets.
    static FcString StringFromTagStructure(const FsHTMLTag& tag);
    /// The closing tag of an opening one; otherwise Unknown.
    static eTagType GetOppositeTag(eTagType type);

    /// Decodes the entities in a run of text and collapses its white space.
    static FcString DecodeText(std::string_view text, bool ends_page);
};
