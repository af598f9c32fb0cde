/*
 * Parses the input as a channel expression and evaluates it at three frame times, feeding each
 * result into the next call, and aborts if a result leaves -1 to 1.
 */
#include "engine/graphics/scene/ChannelExpression.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/graphics/scene/SceneNode.h"
#include "engine/utils/native/Time.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FcSceneNode node;
    node.AddChannel("a", 0.8f);
    node.AddChannel("b", -3);

    // Made directly, since the evaluator's cache would keep every input.
    const FcChannelExpression expression(FcString(std::string_view(reinterpret_cast<const char*>(data), size)));
    float value = 0;
    for (const float seconds : {0.0f, 0.02f, 0.1f}) {
        FnTimeWin32::m_game_delta_time_seconds = seconds;
        value = expression.Evaluate(node, value);
        // Negated so that NaN, which fails both comparisons, aborts too.
        if (!(value >= -1 && value <= 1))
            std::abort();
    }
    return 0;
}
