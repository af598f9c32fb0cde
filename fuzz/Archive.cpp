// Loads the same bytes through a file archive and through a bit archive.

#include "engine/utils/archive/BitArchive.h"
#include "engine/utils/archive/ContainerArchive.h"
#include "engine/utils/archive/FileArchive.h"
#include "engine/utils/object/Value.h"
#include "engine/utils/streams/MemoryFile.h"

namespace {

void LoadOneOfEach(FcArchive& archive) {
    FcValue value;
    FcArray<uint8_t> bytes;
    FcMap<FcString, FcArray<FcValue>> map;
    archive << value << bytes << map;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FcMemoryFile file;
    file.Open(data, FiFile::kRead, size);
    FcFileArchive file_archive(&file, FcArchive::eMode::Load);
    LoadOneOfEach(file_archive);

    FcBitArchive bit_archive(FcArchive::eMode::Load);
    bit_archive.SetBits(data, size * 8);
    bit_archive.LoadBit();  // Puts everything after it off the byte boundaries.
    LoadOneOfEach(bit_archive);
    return 0;
}
