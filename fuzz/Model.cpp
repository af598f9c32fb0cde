/*
 * Loads the input as a model, checks that each surface's indices stay within its vertices, then
 * evaluates the morph envelopes and renders.
 */
#include "engine/graphics/model/Model.h"

#include <cstdlib>

#include "engine/utils/streams/MemoryFile.h"
#include "tests/support/Graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A device for each input, since it keeps every texture that it is asked for.
    const ScopedGraphics graphics;

    FcMemoryFile file;
    file.Open(data, FiFile::kRead, static_cast<uint32_t>(size));
    FcModel model;
    model.SetName("model:/ships/hull");
    // A failed load must leave no surfaces behind; a successful one may have none.
    if (!model.Load(&file) && !model.Surfaces().IsEmpty())
        std::abort();

    for (FiSurface* surface : model.Surfaces()) {
        for (const uint16_t index : FCast<RecordedSurface>(surface)->indices) {
            // With 4 vertices, index 3 passes and 4 aborts.
            if (index >= surface->VertexCount())
                std::abort();
        }
    }
    for (const FcModel::sMorphChannel& channel : model.MorphChannels())
        channel.envelope.GetValue(1);
    model.Render();
    return 0;
}
