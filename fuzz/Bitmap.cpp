// Loads a BMP, ILBM or PBM image. Whatever loads must survive being saved.

#include "engine/resources/media/Bitmap.h"

#include <algorithm>
#include <cstdlib>

#include "tests/support/TextStreams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TextSource file(std::span(data, size));
    FcBitmap bitmap;
    if (!bitmap.Load(&file))
        return 0;

    TextSink sink;
    bitmap.Save(&sink);
    TextSource saved(sink.Bytes());
    FcBitmap copy;
    if (!copy.Load(&saved) || !std::ranges::equal(copy.Bytes(), bitmap.Bytes()))
        std::abort();
    return 0;
}
