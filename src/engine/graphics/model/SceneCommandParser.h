#pragma once

#include <string_view>

#include "engine/utils/containers/Map.h"
#include "engine/utils/object/Value.h"
#include "engine/utils/text/String.h"

/// Artists instruct the engine through the names of materials and scene elements, as in
///
///     Beacon <light range=250 colour=(1.0, 0.5, 0.25) name="Main Light">
///
/// This splits such a name into the command and its properties. A value is an integer, a float, a vector or a
/// string according to the characters it is made of, whether or not it is quoted.
class FcSceneCommandParser {
public:
    /// Replaces the command and the properties, which mean nothing after a failure. A text without a '<' is well
    /// formed, and has an empty command.
    bool Parse(const FcString& text);

    /// In lower case.
    const FcString& Command() const { return m_command; }
    /// The names are in lower case; string values keep theirs.
    const FcMap<FcString, FcValue>& Properties() const { return m_properties; }

private:
    bool ParseProperty(std::string_view& text);

    FcString m_command;
    FcMap<FcString, FcValue> m_properties;
};
