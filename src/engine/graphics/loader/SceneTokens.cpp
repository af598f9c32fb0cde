/*
 * Cuts words, numbers and lines off the front of the text, all by way of TakeUpTo. What it returns
 * are views into the caller's text, not copies.
 */
#include "engine/graphics/loader/SceneTokens.h"

#include <algorithm>

#include "engine/graphics/loader/Errors.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/text/Numbers.h"

namespace {

constexpr std::string_view kWhiteSpace = " \t\n\f\r";
constexpr std::string_view kLineEnds = "\n\r";

}  // namespace

std::string_view FcSceneTokens::TakeUpTo(std::string_view delimiters) {
    // When only white space is left, the search gives npos, and min turns that into dropping the
    // whole rest.
    m_text.remove_prefix(std::min(m_text.find_first_not_of(kWhiteSpace), m_text.size()));
    m_ran_out = m_text.empty();
    // The delimiter stays in the text for the next call to skip: "12 34" gives "12" and leaves "
    // 34".
    const std::string_view taken = m_text.substr(0, m_text.find_first_of(delimiters));
    m_text.remove_prefix(taken.size());
    return taken;
}

std::string_view FcSceneTokens::GetToken() {
    return TakeUpTo(kWhiteSpace);
}

int32_t FcSceneTokens::GetInt() {
    std::string_view token = GetToken();
    return FTakeInt(token).value_or(0);
}

// On failure the value is left as it was.
bool FcSceneTokens::GetNat(uint32_t& value) {
    const int32_t number = GetInt();
    if (number < 0)
        return FDebugFail(SceneError::kBadValue);
    value = number;
    return true;
}

float FcSceneTokens::GetFloat() {
    std::string_view token = GetToken();
    return FTakeFloat(token).value_or(0);
}

FcVector FcSceneTokens::GetVector() {
    FcVector vector;
    vector.x = GetFloat();
    vector.y = GetFloat();
    vector.z = GetFloat();
    return vector;
}

bool FcSceneTokens::GetName(FcString& name) {
    name = FcString(TakeUpTo(kLineEnds));
    return !m_ran_out;
}
