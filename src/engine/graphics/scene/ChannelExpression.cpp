/*
 * Parses a formula once, in the constructor, into terms that hold a channel and its modifiers,
 * then averages them on each evaluation. Evaluation changes nothing in the expression: the last
 * result comes in from the caller, so one expression can serve many users. That result reaches the
 * decay modifiers and the final slew limit.
 */
#include "engine/graphics/scene/ChannelExpression.h"

#include <cmath>

#include "engine/graphics/scene/SceneNode.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/native/Time.h"
#include "engine/utils/text/Numbers.h"

namespace {

constexpr size_t kMaxNumberLength = 67;

/// Reads "(number)". One character is consumed even when it is not the bracket; what is no number counts as 0.
float TakeParameter(std::string_view& text) {
    const bool opened = text.starts_with('(');
    // "(2)+" gives 2 and leaves "+". In "s2+" the 2 is consumed in place of the bracket, and the
    // parameter is 0.
    text.remove_prefix(text.empty() ? 0 : 1);
    if (!opened)
        return 0;

    const size_t length = text.find(')');
    if (length == std::string_view::npos) {
        // Without a closing bracket the rest of the word is dropped.
        text = {};
        return 0;
    }
    std::string_view number = text.substr(0, std::min(length, kMaxNumberLength));
    // Removes the whole parameter and its bracket, even when the number was cut to the length
    // limit.
    text.remove_prefix(length + 1);
    return FTakeFloat(number).value_or(0);
}

/// Moves from `previous` towards `target` for one frame, at `rate` units a second.
float Approach(float previous, float target, float rate) {
    const float step = rate * FnTimeWin32::GameDeltaTimeSeconds();
    // An infinite rate in a frame of no length gives no number, and sets no limit.
    if (std::abs(target - previous) <= step || std::isnan(step))
        return target;
    return target <= previous ? previous - step : previous + step;
}

}  // namespace

class FcChannelExpression::cModifier {
public:
    // Terms own their modifiers through this base class, so deleting one needs the virtual
    // destructor.
    virtual ~cModifier() = default;
    /// `previous` is the whole expression's last result.
    virtual float Apply(float previous, float value) const = 0;
};

class FcChannelExpression::cIdentityModifier : public cModifier {
    float Apply(float, float value) const override { return value; }
};

class FcChannelExpression::cPositiveModifier : public cModifier {
    float Apply(float, float value) const override { return FClamped(value, 0, 1); }
};

class FcChannelExpression::cNegativeModifier : public cModifier {
    float Apply(float, float value) const override { return FClamped(-value, 0, 1); }
};

class FcChannelExpression::cAbsoluteModifier : public cModifier {
    float Apply(float, float value) const override { return std::abs(value); }
};

class FcChannelExpression::cJitterModifier : public cModifier {
public:
    explicit cJitterModifier(float amount) : m_amount(amount) {}

private:
    float Apply(float, float value) const override {
        // A channel at rest stays still instead of trembling around 0.
        if (std::abs(value) < kTolerance)
            return value;
        // Spreads the fraction around 0: 0.75 becomes 0.5, which with an amount of 0.2 adds 0.1.
        const float noise = 2 * FnRandom::Fraction() - 1;
        return value + m_amount * noise;
    }

    float m_amount = 0;
};

class FcChannelExpression::cDecayModifier : public cModifier {
public:
    explicit cDecayModifier(float rate) : m_rate(rate) {}

private:
    float Apply(float previous, float value) const override {
        // Rises take effect at once; only a fall is slowed, measured from the whole expression's
        // last result.
        return value >= previous ? value : Approach(previous, value, m_rate);
    }

    float m_rate = 0;  ///< Units a second.
};

FcChannelExpression::FcChannelExpression(const FcString& text) : m_description(text) {
    FcString rest = text;
    for (FcString word = rest.GetToken(" "); !word.IsEmpty(); word = rest.GetToken(" ")) {
        m_terms.Add(ParseTerm(word));
        m_weight = 1.0f / m_terms.Count();
    }
}

// Defined here because destroying the terms needs the complete cModifier, which the header only
// declares.
FcChannelExpression::~FcChannelExpression() = default;

FcChannelExpression::cTerm FcChannelExpression::ParseTerm(FcString word) {
    cTerm term;
    term.channel = FcMapKey<FcString>(word.GetToken("?"));
    if (word.IsEmpty())
        term.modifiers.Add(std::make_unique<cIdentityModifier>());
    else
        ParseModifiers(word.View().substr(1), term);

    // "thrust?s(2)" has no modifiers, so there is nothing to divide by. Its term gives 0 but still
    // counts in the mean of the words.
    if (!term.modifiers.IsEmpty())
        term.weight = 1.0f / term.modifiers.Count();
    return term;
}

void FcChannelExpression::ParseModifiers(std::string_view text, cTerm& term) {
    while (!text.empty()) {
        const char letter = text.front();
        text.remove_prefix(1);
        switch (letter) {
            case '+': term.modifiers.Add(std::make_unique<cPositiveModifier>()); break;
            case '-': term.modifiers.Add(std::make_unique<cNegativeModifier>()); break;
            case 'a': term.modifiers.Add(std::make_unique<cAbsoluteModifier>()); break;
            case 'j': term.modifiers.Add(std::make_unique<cJitterModifier>(TakeParameter(text))); break;
            case 'o': term.modifiers.Add(std::make_unique<cDecayModifier>(TakeParameter(text))); break;
            // The rate belongs to the whole expression, and the largest one wins, whichever word
            // it stands in. The 0 lifts the rate from kNoSlew, so even "s(0)" sets a limit.
            case 's': m_rate = std::max({0.0f, m_rate, TakeParameter(text)}); break;
            default: break;
        }
    }
}

// With "+-" and a channel at -0.5 the modifiers give 0 and 0.5, and the term is 0.25.
float FcChannelExpression::cTerm::Evaluate(const FiSceneNode& node, float previous) const {
    const float value = node.ChannelValue(channel);
    float sum = 0;
    for (const auto& modifier : modifiers)
        sum += modifier->Apply(previous, value);
    return sum * weight;
}

float FcChannelExpression::Evaluate(const FiSceneNode& node, float previous) const {
    float sum = 0;
    for (const cTerm& term : m_terms)
        sum += term.Evaluate(node, previous);

    // The target is clamped before the slew limit, so the result heads for a value within range.
    // Words giving 1 and 0.5 average to 0.75.
    const float value = FClamped(sum * m_weight, -1, 1);
    return m_rate < 0 ? value : Approach(previous, value, m_rate);
}
