// Walks every chunk of an IFF file.

#include "engine/resources/formats/IFFFile.h"
#include "tests/support/TextStreams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TextSource file(std::span(data, size));
    FcIFFFile iff(&file);
    for (bool found = iff.Open(); found; found = iff.SeekNextChunk()) {
        iff.ReadFloat64();
        iff.ReadString();
    }
    // The search runs even when Open failed or the walk has run out of chunks, and either outcome
    // is accepted.
    iff.SeekFirstChunk(FChunkID("GLYP"));
    return 0;
}
