#pragma once

#include <memory>
#include <string_view>

#include "engine/utils/containers/Array.h"
#include "engine/utils/containers/Map.h"
#include "engine/utils/text/String.h"

class FiSceneNode;

/// A formula that turns channels into one value from -1 to 1, such as "thrust?+s(2) boost". Each word names a
/// channel and the result is the mean of the words. A word with a '?' is the mean of the modifiers after it:
///
///     +      the positive part, at most 1
///     -      the negative part, as a positive number of at most 1
///     a      the absolute value
///     j(n)   the value, unless 0, with noise of up to n either way
///     o(n)   the value, falling by at most n a second
///
/// Among them, s(n) is no modifier but lets the whole result change by at most n a second.
class FcChannelExpression {
public:
    /// Any text will do: what is not understood is ignored.
    explicit FcChannelExpression(const FcString& text);
    ~FcChannelExpression();

    const FcString& Description() const { return m_description; }

    /// `previous` is the result of the frame before.
    float Evaluate(const FiSceneNode& node, float previous) const;

private:
    class cModifier;
    class cIdentityModifier;
    class cPositiveModifier;
    class cNegativeModifier;
    class cAbsoluteModifier;
    class cJitterModifier;
    class cDecayModifier;

    struct cTerm {
        float Evaluate(const FiSceneNode& node, float previous) const;

        FcMapKey<FcString> channel;
        FcArray<std::unique_ptr<cModifier>> modifiers;
        float weight = 1;
    };

    static constexpr float kNoSlew = -1;

    cTerm ParseTerm(FcString word);
    void ParseModifiers(std::string_view text, cTerm& term);

    float m_rate = kNoSlew;  ///< Units a second.
    float m_weight = 1;
    FcArray<cTerm> m_terms;
    FcString m_description;
};
