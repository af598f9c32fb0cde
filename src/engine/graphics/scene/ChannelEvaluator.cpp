/*
 * Shares parsed expressions by their text, while each evaluator feeds its own last result back
 * into the next evaluation.
 */
#include "engine/graphics/scene/ChannelEvaluator.h"

#include <memory>

#include "engine/graphics/scene/ChannelExpression.h"

const FcChannelExpression* FcChannelEvaluator::Parse(const FcString& text) {
    static FcMap<FcString, std::unique_ptr<FcChannelExpression>> m_expression_cache;

    // A new text gets a null entry, filled below. The expression lives on the heap, so pointers
    // handed out stay good as the cache grows.
    std::unique_ptr<FcChannelExpression>& expression = m_expression_cache[text];
    if (!expression)
        expression = std::make_unique<FcChannelExpression>(text);
    return expression.get();
}

const FcString& FcChannelEvaluator::ChannelDescription() const {
    return m_p_expression ? m_p_expression->Description() : FcString::EmptyString();
}

float FcChannelEvaluator::Evaluate(const FiSceneNode* node) {
    if (m_p_expression)
        m_value = m_p_expression->Evaluate(*node, m_value);
    return m_value;
}
