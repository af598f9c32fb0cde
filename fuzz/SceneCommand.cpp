/*
 * Hands the whole input to the scene command parser as one text of known length.
 */
#include <cstddef>
#include <cstdint>

#include "engine/graphics/model/SceneCommandParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FcSceneCommandParser().Parse(FcString(std::string_view(reinterpret_cast<const char*>(data), size)));
    return 0;
}
