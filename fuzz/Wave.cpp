// Loads a WAVE file.

#include "engine/resources/media/Waveform.h"
#include "tests/support/TextStreams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TextSource file(std::span(data, size));
    // No outcome is checked, so an input that fails to load passes too.
    FcWaveform().Load(&file);
    return 0;
}
