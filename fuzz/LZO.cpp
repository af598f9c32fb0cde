/*
 * Unpacks the input; a file that opens must deliver exactly the size it states and then be at its
 * end.
 */
#include <cstdlib>
#include <vector>

#include "engine/utils/streams/LZOFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FcLZOFile file;
    if (file.Open(data, FiFile::kRead, static_cast<uint32_t>(size))) {
        std::vector<uint8_t> contents(file.Size());
        if (!file.Read(contents.data(), file.Size()) || !file.Eof())
            std::abort();
    }
    return 0;
}
