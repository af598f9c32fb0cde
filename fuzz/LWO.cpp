// Loads a LightWave object. Whatever loads must save.

#include "engine/resources/formats/LWO.h"

#include <cstdlib>

#include "tests/support/TextStreams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TextSource file(std::span(data, size));
    TextSink sink;
    FcLWO object;
    if (object.LoadLWO(file) && !object.SaveLWO(sink))
        std::abort();
    return 0;
}
