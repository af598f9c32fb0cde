#pragma once

#include <cstdint>
#include <string_view>

#include "engine/utils/maths/Vector.h"
#include "engine/utils/text/String.h"

/// Takes the words and numbers of a LightWave scene file from its text. Line ends count as any other white space,
/// except to GetName. A word that is no number reads as 0, and so does the end of the text.
class FcSceneTokens {
public:
    /// The text must outlive this.
    explicit FcSceneTokens(std::string_view text) : m_text(text) {}

    /// Empty at the end of the text.
    std::string_view GetToken();
    FcString GetString() { return FcString(GetToken()); }
    int32_t GetInt();
    /// Signals an error and fails for a negative number.
    bool GetNat(uint32_t& value);
    float GetFloat();
    FcVector GetVector();
    /// The rest of the line that the next word is on. Fails at the end of the text.
    bool GetName(FcString& name);

    /// Whether something has been asked for beyond the end of the text.
    bool RanOut() const { return m_ran_out; }

private:
    std::string_view TakeUpTo(std::string_view delimiters);

    std::string_view m_text;  ///< What is still to be read.
    bool m_ran_out = false;
};
