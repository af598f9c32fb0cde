#pragma once

#include "engine/utils/text/String.h"

class FcChannelExpression;
class FiSceneNode;

/// One user's view of a channel expression (see FcChannelExpression). The parsed expression is shared by all who
/// give the same text; the evaluator adds the last result, from which decay and slew go on.
class FcChannelEvaluator {
public:
    /// The expression for exactly this text. It lives for as long as the engine does.
    static const FcChannelExpression* Parse(const FcString& text);

    FcChannelEvaluator() = default;
    explicit FcChannelEvaluator(const FcString& text) { SetChannel(text); }
    /// A copy starts again from 0, while one that is only moved, as in a growing array, keeps its value.
    FcChannelEvaluator(const FcChannelEvaluator& other) : m_p_expression(other.m_p_expression) {}
    FcChannelEvaluator(FcChannelEvaluator&&) = default;
    FcChannelEvaluator& operator=(const FcChannelEvaluator&) = default;

    /// Takes the text in lower case. The last result is kept.
    void SetChannel(const FcString& text) { m_p_expression = Parse(text.ToLowerCase()); }
    bool HasExpression() const { return m_p_expression != nullptr; }
    /// Empty when there is no expression.
    const FcString& ChannelDescription() const;

    /// Reads the channels as the node sees them. Call it once a frame. Without an expression the value stays.
    float Evaluate(const FiSceneNode* node);
    float Value() const { return m_value; }

private:
    float m_value = 0;
    const FcChannelExpression* m_p_expression = nullptr;
};
