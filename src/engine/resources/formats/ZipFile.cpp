#include "engine/resources/formats/ZipFile.h"

#include <algorithm>
#include <array>
#include <set>
#include <span>
#include <string>

#include <zlib.h>

#include "engine/resources/Errors.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/memory/NewHandler.h"

namespace {

/// The signature of the end record, and its two disk numbers.
constexpr std::string_view kEndRecordStart{"PK\5\6\0\0\0\0", 8};
constexpr uint32_t kEndRecordSize = 22;
constexpr uint32_t kEndRecordSearchRange = 65535;
constexpr uint32_t kDirectorySignature = 0x02014B50;

constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;
/// The flag of a member that was written to a pipe.
constexpr uint16_t kSizesFollowData = 1 << 3;
/// At best, two bits of deflated data stand for 258 bytes.
constexpr uint64_t kMaxDeflateRatio = 1032;

/// A header of fixed size, fetched in one read because the stream may be an unbuffered disk file.
template <uint32_t Size>
class cHeader {
public:
    bool Read(FiFile& file) { return file.Read(m_bytes.data(), Size); }

protected:
    uint16_t Nat16(size_t offset) const { return static_cast<uint16_t>(m_bytes[offset] | m_bytes[offset + 1] << 8); }
    uint32_t Nat32(size_t offset) const { return Nat16(offset) | uint32_t{Nat16(offset + 2)} << 16; }

private:
    std::array<uint8_t, Size> m_bytes{};
};

struct sEndRecord : cHeader<20> {
    uint16_t EntriesOnDisk() const { return Nat16(8); }
    uint16_t Entries() const { return Nat16(10); }
    uint32_t DirectorySize() const { return Nat32(12); }
    uint32_t DirectoryOffset() const { return Nat32(16); }
};

struct sDirectoryHeader : cHeader<46> {
    uint32_t Signature() const { return Nat32(0); }
    uint32_t CompressedSize() const { return Nat32(20); }
    uint32_t UncompressedSize() const { return Nat32(24); }
    uint16_t NameLength() const { return Nat16(28); }
    uint16_t ExtraLength() const { return Nat16(30); }
    uint16_t CommentLength() const { return Nat16(32); }
    uint32_t LocalHeaderOffset() const { return Nat32(42); }
};

struct sLocalHeader : cHeader<30> {
    uint16_t Flags() const { return Nat16(6); }
    uint16_t Method() const { return Nat16(8); }
    uint32_t CompressedSize() const { return Nat32(18); }
    uint32_t UncompressedSize() const { return Nat32(22); }
    uint16_t NameLength() const { return Nat16(26); }
    uint16_t ExtraLength() const { return Nat16(28); }
};

uint32_t Checksum(std::string_view text) {
    return static_cast<uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(text.data()), text.size()));
}

std::unique_ptr<uint8_t[]> Allocate(uint32_t size) {
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size]);
}

/// True only when the input fills the output exactly.
bool Inflate(std::span<uint8_t> input, std::span<uint8_t> output) {
    static FcStatisticTimer timer("Zip file inflate", FcStatisticRegistry::Instance().LoadTimer());
    const FcScopedTimer timing(timer);

    z_stream stream{};
    stream.zalloc = [](void*, uInt count, uInt size) { return FcMemory::Allocate(size_t{count} * size); };
    stream.zfree = [](void*, void* block) { FcMemory::Deallocate(block); };
    stream.next_in = input.data();
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = output.data();
    stream.avail_out = static_cast<uInt>(output.size());
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return FDebugFail(FormatError::kInflaterFailed);

    const bool complete = inflate(&stream, Z_FINISH) == Z_STREAM_END && stream.avail_out == 0;
    inflateEnd(&stream);
    return complete;
}

}  // namespace

FcZipFile::sKey::sKey(const FcString& lower_case_name) {
    const size_t split = lower_case_name.ReverseFind('\\') + 1;
    directory = static_cast<int32_t>(Checksum(lower_case_name.View().substr(0, split)));
    name = Checksum(lower_case_name.View().substr(split));
}

void FcZipFile::BindToFile(std::unique_ptr<FiFile> file) {
    if (!file || !file->IsOpen() || file->IsWriting())
        return;
    CloseZip();
    m_p_file = std::move(file);
}

bool FcZipFile::OpenZip() {
    static FcStatisticTimer timer("Zip file open", FcStatisticRegistry::Instance().LoadTimer());
    const FcScopedTimer timing(timer);
    if (m_open || !m_p_file)
        return false;

    const std::optional<uint32_t> end_position = FindCentralDirectory();
    if (!end_position)
        return FDebugFail(FormatError::kNoZipDirectory);
    sEndRecord end;
    if (!m_p_file->SeekTo(*end_position) || !end.Read(*m_p_file))
        return FDebugFail(FormatError::kBadZipDirectory);
    if (end.EntriesOnDisk() != end.Entries())
        return FDebugFail(FormatError::kZipSpansDisks);
    if (*end_position < uint64_t{end.DirectorySize()} + end.DirectoryOffset())
        return FDebugFail(FormatError::kBadZipDirectory);

    // Other data, such as a program that unpacks it, may come before the archive.
    const uint32_t directory_position = *end_position - end.DirectorySize();
    const uint32_t archive_start = directory_position - end.DirectoryOffset();
    if (!ReadEntries(directory_position, end.Entries(), archive_start))
        return FDebugFail(FormatError::kBadZipDirectory);

    std::ranges::stable_sort(m_entries, {}, &sEntry::key);
    m_p_file->SeekTo(archive_start);
    m_open = true;
    return true;
}

bool FcZipFile::CloseZip() {
    return std::exchange(m_open, false);
}

std::optional<uint32_t> FcZipFile::FindCentralDirectory() {
    const uint32_t length = std::min(m_p_file->Size(), kEndRecordSearchRange);
    const uint32_t start = m_p_file->Size() - length;
    std::string tail(length, '\0');
    if (length < kEndRecordSize || !m_p_file->SeekTo(start) || !m_p_file->Read(tail.data(), length))
        return std::nullopt;

    const size_t found = tail.rfind(kEndRecordStart);
    if (found == std::string::npos)
        return std::nullopt;
    return start + static_cast<uint32_t>(found);
}

bool FcZipFile::ReadEntries(uint64_t position, uint32_t count, uint32_t archive_start) {
    m_entries.clear();
    std::set<sKey> keys;
    while (m_entries.size() < count && m_p_file->SeekTo(position)) {
        sDirectoryHeader header;
        if (!header.Read(*m_p_file) || header.Signature() != kDirectorySignature || header.NameLength() == 0)
            return false;
        std::string stored_name(header.NameLength(), '\0');
        if (!m_p_file->Read(stored_name.data(), header.NameLength()))
            return false;

        const FcString name = FcString(stored_name).ToLowerCase();
        const sKey key(name);
        if (!keys.insert(key).second)
            FDebugTraceEngine(kTraceAlways, "WARNING: Duplicate CRC64 value generated by file \"%s\"\n",
                              name.CString());
        m_entries.push_back({key,
                             uint64_t{archive_start} + header.LocalHeaderOffset(),
                             {header.CompressedSize(), header.UncompressedSize()}});
        position = uint64_t{m_p_file->Where()} + header.ExtraLength() + header.CommentLength();
    }
    return true;
}

const FcZipFile::sEntry* FcZipFile::FindEntry(const FcString& name) const {
    static FcStatisticTimer timer("Zip file find subfile", FcStatisticRegistry::Instance().LoadTimer());
    const FcScopedTimer timing(timer);

    const sKey key(name.ToLowerCase());
    const auto entry = std::ranges::lower_bound(m_entries, key, {}, &sEntry::key);
    return entry != m_entries.end() && entry->key == key ? &*entry : nullptr;
}

std::unique_ptr<FcMemoryFile> FcZipFile::CreateFile(const FcString& name) {
    static FcStatisticTimer timer("Zip file create subfile", FcStatisticRegistry::Instance().LoadTimer());
    const FcScopedTimer timing(timer);

    const sEntry* entry = m_open ? FindEntry(name) : nullptr;
    sLocalHeader header;
    if (!entry || !m_p_file->SeekTo(entry->header_offset) || !header.Read(*m_p_file) ||
        !m_p_file->Seek(header.NameLength() + header.ExtraLength(), FiFile::Position::Current))
        return nullptr;

    const sSizes sizes =
        header.Flags() & kSizesFollowData ? entry->sizes : sSizes{header.CompressedSize(), header.UncompressedSize()};
    std::unique_ptr<uint8_t[]> data;
    switch (header.Method()) {
        case kStored: data = ReadStored(sizes.uncompressed); break;
        case kDeflated: data = ReadDeflated(sizes); break;
        default: FDebugSignalError(FormatError::kUnknownZipMethod);
    }

    auto member = std::make_unique<FcMemoryFile>();
    if (!data || !member->Open(std::move(data), FiFile::kRead, sizes.uncompressed))
        return nullptr;
    return member;
}

std::unique_ptr<uint8_t[]> FcZipFile::ReadStored(uint32_t size) {
    static FcStatisticTimer timer("Zip file read stored subfile", FcStatisticRegistry::Instance().LoadTimer());
    const FcScopedTimer timing(timer);
    return ReadBytes(size);
}

std::unique_ptr<uint8_t[]> FcZipFile::ReadDeflated(sSizes sizes) {
    static FcStatisticTimer timer("Zip file read deflated subfile", FcStatisticRegistry::Instance().LoadTimer());
    if (sizes.uncompressed > sizes.compressed * kMaxDeflateRatio)
        return nullptr;

    std::unique_ptr<uint8_t[]> input;
    {
        const FcScopedTimer timing(timer);
        input = ReadBytes(sizes.compressed);
    }
    std::unique_ptr<uint8_t[]> output = input ? Allocate(sizes.uncompressed) : nullptr;
    if (!output || !Inflate({input.get(), sizes.compressed}, {output.get(), sizes.uncompressed}))
        return nullptr;
    return output;
}

std::unique_ptr<uint8_t[]> FcZipFile::ReadBytes(uint32_t count) {
    std::unique_ptr<uint8_t[]> bytes = count <= m_p_file->Remaining() ? Allocate(count) : nullptr;
    if (!bytes || !m_p_file->Read(bytes.get(), count))
        return nullptr;
    return bytes;
}
