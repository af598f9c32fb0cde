/*
 * Unpacks stored LZO1X data into a memory stream and packs a stream's contents to disk. Opening by
 * name leads through the stream overload to the buffer overload, which decodes the size word and
 * the block. Adopt then hands the unpacked bytes to the base class.
 */
#include "engine/utils/streams/LZOFile.h"

#include <lzo/lzo1x.h>

#include "engine/utils/streams/DiskFile.h"
#include "engine/utils/streams/Errors.h"

namespace {

/// No LZO1X block unpacks to more than this many times its length.
constexpr uint64_t kMaxExpansion = 256;

/// The library's bound on the output for input that does not compress.
constexpr size_t WorstPackedSize(size_t size) {
    return size + size / 16 + 64 + 3;
}

}  // namespace

FcLZOFile::FcLZOFile(const FcMemoryFile& source) {
    if (!source.IsOpen())
        return;
    if (auto copy = Allocate(source.Size())) {
        std::ranges::copy(source.Bytes(), copy.get());
        // Open would take these raw bytes for a size word and a block, so Adopt installs them
        // directly.
        Adopt(std::move(copy), source.Size());
    }
}

bool FcLZOFile::Open(const FcString& name, uint32_t mode) {
    FcDiskFile disk;
    return OpenSource(disk, name, mode) && Open(&disk);
}

bool FcLZOFile::Open(FiFile* file) {
    if (!Require(file, FileError::kInvalidArgument))
        return false;
    const auto contents = ReadWhole(*file);
    return contents && Open(contents.get(), kRead, file->Size());
}

bool FcLZOFile::Open(const void* buffer, uint32_t, uint32_t size) {
    FcMemoryFile stored;
    uint32_t claimed_size = 0;
    if (lzo_init() != LZO_E_OK || !stored.Open(buffer, kRead, size) || !stored.ReadLittleEndian(claimed_size))
        return false;

    const auto block = stored.Bytes().subspan(stored.Where());
    // The size word is only a claim, so the block's length caps the allocation: 10 bytes allow at
    // most 2560. The decoder then sets `length` to the count it produced.
    lzo_uint length = std::min<uint64_t>(claimed_size, block.size() * kMaxExpansion);
    auto contents = Allocate(length);
    return contents &&
           lzo1x_decompress_safe(block.data(), block.size(), contents.get(), &length, nullptr) == LZO_E_OK &&
           Adopt(std::move(contents), static_cast<uint32_t>(length));
}

bool FcLZOFile::Compress(const FcString& name) const {
    if (!CheckOpen() || lzo_init() != LZO_E_OK)
        return false;
    std::vector<uint8_t> block(WorstPackedSize(Size()));
    std::vector<uint8_t> work_memory(LZO1X_1_MEM_COMPRESS);
    lzo_uint length = 0;
    // This comes before the disk file is opened, so a failure here creates nothing. Empty contents
    // fail too.
    if (lzo1x_1_compress(Buffer(), Size(), block.data(), &length, work_memory.data()) != LZO_E_OK || length >= Size())
        return false;

    FcDiskFile disk;
    return disk.Open(name, kWrite) && disk.WriteLittleEndian(Size()) &&
           disk.Write(block.data(), static_cast<uint32_t>(length)) && disk.Close();
}
