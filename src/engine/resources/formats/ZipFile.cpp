#include "engine/resources/formats/ZipFile.h"

#include <algorithm>
#include <array>
#include <set>
#include <span>
#include <string>

#include <string.h>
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
/// The directory is fetched in blocks of this many bytes: a read for each header would cost a call to the system
/// apiece on a disk file.
constexpr uint32_t kDirectoryBlockSize = 64 * 1024;
/// What a member's read fetches beyond the extent that the directory gives, so that a local extra field a little
/// longer than the directory's copy of it does not cost a second read.
constexpr uint32_t kMemberReadSlack = 64;

/// A header of fixed size, fetched in one read because the stream may be an unbuffered disk file.
template <uint32_t Size>
class cHeader {
public:
    static constexpr uint32_t kSize = Size;

    bool Read(FiFile& file) { return file.Read(m_bytes.data(), Size); }
    /// From bytes fetched already.
    void Take(const uint8_t* bytes) { std::copy_n(bytes, Size, m_bytes.begin()); }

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
    uint16_t Method() const { return Nat16(10); }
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

/// The engine's lower case of each character, looked up rather than worked out for every character of a name.
const std::array<uint8_t, 256>& LowerCaseTable() {
    static const std::array<uint8_t, 256> table = [] {
        std::array<uint8_t, 256> lower{};
        for (size_t code = 0; code < lower.size(); ++code)
            lower[code] = static_cast<uint8_t>(FToLowerCase(static_cast<char>(code)));
        return lower;
    }();
    return table;
}

/// The checksum of the text in lower case, summed a piece at a time as it is lowered.
uint32_t LowerCaseChecksum(std::string_view text) {
    constexpr size_t kPiece = 256;
    const std::array<uint8_t, 256>& lower = LowerCaseTable();
    std::array<uint8_t, kPiece> lowered{};
    uLong sum = 0;
    for (size_t start = 0; start < text.size(); start += kPiece) {
        const std::string_view piece = text.substr(start, kPiece);
        std::ranges::transform(piece, lowered.begin(), [&](char c) { return lower[static_cast<uint8_t>(c)]; });
        sum = crc32_z(sum, lowered.data(), piece.size());
    }
    return static_cast<uint32_t>(sum);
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

/// The data of that size that the input inflates to, or null.
std::unique_ptr<uint8_t[]> Inflated(std::span<uint8_t> input, uint32_t size) {
    if (size > input.size() * kMaxDeflateRatio)
        return nullptr;
    std::unique_ptr<uint8_t[]> output = Allocate(size);
    if (!output || !Inflate(input, {output.get(), size}))
        return nullptr;
    return output;
}

FcStatisticTimer& StoredReadTimer() {
    static FcStatisticTimer timer("Zip file read stored subfile", FcStatisticRegistry::Instance().LoadTimer());
    return timer;
}

FcStatisticTimer& DeflatedReadTimer() {
    static FcStatisticTimer timer("Zip file read deflated subfile", FcStatisticRegistry::Instance().LoadTimer());
    return timer;
}

}  // namespace

/// The directory's bytes, fetched from the stream a block at a time. A fetch that fails does so through the
/// stream, which signals what a read or seek of those bytes would.
class FcZipFile::cDirectory {
public:
    explicit cDirectory(FiFile& file) : m_file(file) {}

    /// Whether a seek to the position would succeed.
    bool Reaches(uint64_t position) const {
        return (position <= m_file.Size() && position <= INT32_MAX) || m_file.SeekTo(position);
    }

    /// The bytes at that position, valid until the next fetch; null when they cannot be read.
    const uint8_t* Fetch(uint64_t position, uint32_t count) {
        if (position < m_start || position + count > m_start + m_bytes.size()) {
            const uint64_t available = m_file.Size() - std::min<uint64_t>(position, m_file.Size());
            // A block too short for the bytes wanted leaves the stream to fail the read.
            m_bytes.resize(std::max<uint64_t>(count, std::min<uint64_t>(kDirectoryBlockSize, available)));
            m_start = position;
            if (!m_file.SeekTo(position) || !m_file.Read(m_bytes.data(), static_cast<uint32_t>(m_bytes.size()))) {
                m_bytes.clear();
                return nullptr;
            }
        }
        return m_bytes.data() + (position - m_start);
    }

private:
    FiFile& m_file;
    std::vector<uint8_t> m_bytes;
    uint64_t m_start = 0;
};

FcZipFile::sKey FcZipFile::sKey::Of(std::string_view name) {
    // Lowering the case moves no character to or from a backslash.
    const void* backslash = memrchr(name.data(), '\\', name.size());
    const size_t split = backslash ? static_cast<const char*>(backslash) - name.data() + 1 : 0;
    return {static_cast<int32_t>(LowerCaseChecksum(name.substr(0, split))), LowerCaseChecksum(name.substr(split))};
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

template <class Visit>
bool FcZipFile::WalkDirectory(uint64_t position, uint32_t count, Visit visit) {
    cDirectory directory(*m_p_file);
    for (uint32_t index = 0; index < count && directory.Reaches(position); ++index) {
        sDirectoryHeader header;
        const uint8_t* bytes = directory.Fetch(position, sDirectoryHeader::kSize);
        if (!bytes)
            return false;
        header.Take(bytes);
        if (header.Signature() != kDirectorySignature || header.NameLength() == 0)
            return false;
        const uint8_t* name = directory.Fetch(position + sDirectoryHeader::kSize, header.NameLength());
        if (!name)
            return false;
        visit(header, std::string_view(reinterpret_cast<const char*>(name), header.NameLength()));
        position +=
            uint64_t{sDirectoryHeader::kSize} + header.NameLength() + header.ExtraLength() + header.CommentLength();
    }
    return true;
}

bool FcZipFile::ReadEntries(uint64_t position, uint32_t count, uint32_t archive_start) {
    m_places.clear();
    m_entries.clear();
    m_places.reserve(count);
    m_entries.reserve(count);
    const bool whole = WalkDirectory(position, count, [&](const sDirectoryHeader& header, std::string_view name) {
        m_places.push_back({sKey::Of(name), static_cast<uint32_t>(m_entries.size())});
        m_entries.push_back({uint64_t{archive_start} + header.LocalHeaderOffset(),
                             {header.CompressedSize(), header.UncompressedSize()},
                             uint32_t{header.NameLength()} + header.ExtraLength(),
                             header.Method()});
    });
    std::ranges::sort(m_places);
    // Sorted, the members that cannot be told apart lie side by side; only then are the names read again.
    if (std::ranges::adjacent_find(m_places, {}, &sPlace::key) != m_places.end())
        WarnOfDuplicates(position, static_cast<uint32_t>(m_places.size()));
    return whole;
}

void FcZipFile::WarnOfDuplicates(uint64_t position, uint32_t count) {
    std::set<sKey> keys;
    WalkDirectory(position, count, [&](const sDirectoryHeader&, std::string_view name) {
        if (!keys.insert(sKey::Of(name)).second)
            FDebugTraceEngine(kTraceAlways, "WARNING: Duplicate CRC64 value generated by file \"%s\"\n",
                              FcString(name).ToLowerCase().CString());
    });
}

const FcZipFile::sEntry* FcZipFile::FindEntry(const FcString& name) const {
    static FcStatisticTimer timer("Zip file find subfile", FcStatisticRegistry::Instance().LoadTimer());
    const FcScopedTimer timing(timer);

    const sKey key = sKey::Of(name.View());
    const auto found = std::ranges::lower_bound(m_places, key, {}, &sPlace::key);
    return found != m_places.end() && found->key == key ? &m_entries[found->index] : nullptr;
}

std::unique_ptr<FcMemoryFile> FcZipFile::CreateFile(const FcString& name) {
    static FcStatisticTimer timer("Zip file create subfile", FcStatisticRegistry::Instance().LoadTimer());
    const FcScopedTimer timing(timer);

    const sEntry* entry = m_open ? FindEntry(name) : nullptr;
    return entry ? ReadMember(*entry) : nullptr;
}

std::unique_ptr<FcMemoryFile> FcZipFile::ReadMember(const sEntry& entry) {
    if (!m_p_file->SeekTo(entry.header_offset))
        return nullptr;

    // The directory's extent is only a guess: the member's own header decides where its data lie.
    const uint64_t extent =
        uint64_t{sLocalHeader::kSize} + entry.header_extent + entry.sizes.compressed + kMemberReadSlack;
    const auto count = static_cast<uint32_t>(std::min<uint64_t>(extent, m_p_file->Remaining()));
    std::unique_ptr<uint8_t[]> block = count >= sLocalHeader::kSize ? Allocate(count) : nullptr;
    {
        const FcScopedTimer timing(entry.method == kDeflated ? DeflatedReadTimer() : StoredReadTimer());
        if (!block || !m_p_file->Read(block.get(), count))
            return ReadMemberInSteps(entry);
    }

    sLocalHeader header;
    header.Take(block.get());
    const sSizes sizes =
        header.Flags() & kSizesFollowData ? entry.sizes : sSizes{header.CompressedSize(), header.UncompressedSize()};
    const uint64_t data_offset = uint64_t{sLocalHeader::kSize} + header.NameLength() + header.ExtraLength();
    const uint64_t data_size = header.Method() == kStored     ? sizes.uncompressed
                               : header.Method() == kDeflated ? sizes.compressed
                                                              : 0;
    if (data_offset + data_size > count)
        return ReadMemberInSteps(entry);

    auto member = std::make_unique<FcMemoryFile>();
    switch (header.Method()) {
        case kStored:
            // The block is handed on whole, header and all, rather than copied.
            if (!member->Open(std::move(block), static_cast<uint32_t>(data_offset), FiFile::kRead, sizes.uncompressed))
                return nullptr;
            return member;
        case kDeflated: {
            std::unique_ptr<uint8_t[]> data =
                Inflated({block.get() + data_offset, sizes.compressed}, sizes.uncompressed);
            if (!data || !member->Open(std::move(data), FiFile::kRead, sizes.uncompressed))
                return nullptr;
            return member;
        }
        default: FDebugSignalError(FormatError::kUnknownZipMethod); return nullptr;
    }
}

std::unique_ptr<FcMemoryFile> FcZipFile::ReadMemberInSteps(const sEntry& entry) {
    sLocalHeader header;
    if (!m_p_file->SeekTo(entry.header_offset) || !header.Read(*m_p_file) ||
        !m_p_file->Seek(header.NameLength() + header.ExtraLength(), FiFile::Position::Current))
        return nullptr;

    const sSizes sizes =
        header.Flags() & kSizesFollowData ? entry.sizes : sSizes{header.CompressedSize(), header.UncompressedSize()};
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
    const FcScopedTimer timing(StoredReadTimer());
    return ReadBytes(size);
}

std::unique_ptr<uint8_t[]> FcZipFile::ReadDeflated(sSizes sizes) {
    if (sizes.uncompressed > sizes.compressed * kMaxDeflateRatio)
        return nullptr;

    std::unique_ptr<uint8_t[]> input;
    {
        const FcScopedTimer timing(DeflatedReadTimer());
        input = ReadBytes(sizes.compressed);
    }
    return input ? Inflated({input.get(), sizes.compressed}, sizes.uncompressed) : nullptr;
}

std::unique_ptr<uint8_t[]> FcZipFile::ReadBytes(uint32_t count) {
    std::unique_ptr<uint8_t[]> bytes = count <= m_p_file->Remaining() ? Allocate(count) : nullptr;
    if (!bytes || !m_p_file->Read(bytes.get(), count))
        return nullptr;
    return bytes;
}
