// Loads a morph animation.

#include "engine/resources/formats/GIZFile.h"
#include "tests/support/TextStreams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TextSource file(std::span(data, size));
    // The loader is a temporary, destroyed at the semicolon while its source still lives.
    FcGIZFile().LoadGIZ(&file);
    return 0;
}
