/*
 * Walks or builds the flat run of chunks in a FORM file through a stream that the caller opened.
 * When reading, SeekNextChunk works out its target from the start and size of the current chunk,
 * which ReadChunkData records. When writing, the lengths are unknown at first: Open and
 * WriteChunkStart put zeros there, and WriteChunkEnd and Close go back to fill them in. Chunks are
 * therefore written one at a time, each between a WriteChunkStart and its WriteChunkEnd.
 */
#include "engine/resources/formats/IFFFile.h"

#include <algorithm>
#include <string>

#include "engine/resources/Errors.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/streams/Errors.h"

namespace {

constexpr uint32_t kFormID = FChunkID("FORM");
constexpr uint32_t kLengthOffset = 4;
constexpr uint32_t kHeaderSize = 8;
constexpr uint32_t kFirstChunkOffset = 12;

}  // namespace

FcIFFFile::~FcIFFFile() {
    if (m_open)
        Close();
}

void FcIFFFile::BindToFile(FiFile* file) {
    // Must come before the pointer changes, because Close writes the lengths through the old
    // stream.
    if (m_open)
        Close();
    m_p_file = file;
}

bool FcIFFFile::Open(uint32_t form_type) {
    if (!m_p_file || !m_p_file->IsOpen())
        return false;
    return IsWriting() ? OpenForWriting(form_type) : OpenForReading();
}

bool FcIFFFile::OpenForReading() {
    uint32_t id = 0;
    if (!m_p_file->ReadLittleEndian(id) || id != kFormID)
        return FDebugFail(FormatError::kNotIFF);

    uint32_t unused_length = 0;
    if (!m_p_file->ReadLittleEndian(unused_length, m_format))
        return false;
    m_open = true;
    return ReadChunkData();
}

bool FcIFFFile::OpenForWriting(uint32_t form_type) {
    m_format = form_type;
    m_chunk_open = false;
    m_open = m_p_file->WriteLittleEndian(kFormID, uint32_t{0}, form_type);
    return m_open;
}

bool FcIFFFile::Close() {
    if (!m_open)
        return FDebugFail(FileError::kNotOpen);
    if (IsWriting()) {
        // An empty chunk cannot be ended, but its header is right as it stands.
        if (m_chunk_open && !WriteChunkEnd() && ChunkSize() != 0)
            return false;
        // A form with one chunk of 4 bytes is 12 + 8 + 4 = 24 bytes long, so the length written is
        // 16.
        if (!m_p_file->SeekTo(kLengthOffset) || !WriteNat32(Size() - kHeaderSize))
            return false;
    }
    m_open = false;
    return true;
}

bool FcIFFFile::CheckFileOpen() const {
    return (m_p_file && m_p_file->IsOpen()) || FDebugFail(FileError::kNotOpen);
}

uint32_t FcIFFFile::Format() const {
    return CheckFileOpen() ? m_format : 0;
}

uint32_t FcIFFFile::ChunkID() const {
    return CheckFileOpen() && (IsReading() || m_chunk_open) ? m_chunk_id : 0;
}

uint32_t FcIFFFile::ChunkSize() const {
    if (!CheckFileOpen())
        return 0;
    if (IsReading())
        return m_chunk_size;
    return m_chunk_open ? Where() - m_chunk_start - kHeaderSize : 0;
}

uint32_t FcIFFFile::ChunkRemaining() const {
    // The sum is 64 bits wide, so a huge claimed size cannot wrap. A chunk at 12 that claims 100
    // bytes in a stream of 60 ends at 60, not 120.
    const auto end = static_cast<uint32_t>(std::min<uint64_t>(ChunkEnd(), Size()));
    return end - std::min(Where(), end);
}

uint64_t FcIFFFile::ChunkEnd() const {
    return uint64_t{m_chunk_start} + kHeaderSize + m_chunk_size;
}

bool FcIFFFile::ReadChunkData() {
    if (!CheckFileOpen())
        return false;
    m_chunk_start = Where();
    return !Eof() && m_p_file->ReadLittleEndian(m_chunk_id) && !Eof() && m_p_file->ReadBigEndian(m_chunk_size);
}

bool FcIFFFile::SeekFirstChunk() {
    return CheckFileOpen() && m_p_file->SeekTo(kFirstChunkOffset) && ReadChunkData();
}

bool FcIFFFile::SeekFirstChunk(uint32_t id) {
    return SeekFirstChunk() && (m_chunk_id == id || SeekNextChunk(id));
}

bool FcIFFFile::SeekNextChunk() {
    // Chunks are padded to an even size: after one at 12 with 5 bytes, whose data ends at 25, the
    // next header is at 26.
    return CheckFileOpen() && m_p_file->SeekTo(ChunkEnd() + m_chunk_size % 2) && ReadChunkData();
}

bool FcIFFFile::SeekNextChunk(uint32_t id) {
    while (SeekNextChunk()) {
        if (m_chunk_id == id)
            return true;
    }
    return false;
}

bool FcIFFFile::WriteChunkStart(uint32_t id) {
    if (!CheckFileOpen())
        return false;
    if (m_chunk_open)
        return FDebugFail(FormatError::kChunkAlreadyOpen);

    m_chunk_start = Where();
    m_chunk_id = id;
    m_chunk_open = m_p_file->WriteLittleEndian(id, uint32_t{0});
    return m_chunk_open;
}

bool FcIFFFile::WriteChunkEnd() {
    if (!CheckFileOpen())
        return false;
    if (!m_chunk_open)
        return FDebugFail(FormatError::kNoChunkOpen);
    // Taken before the pad byte is written, since it follows the stream's position and must not
    // count the padding.
    const uint32_t size = ChunkSize();
    if (size == 0)
        return FDebugFail(FormatError::kEmptyChunk);

    if (size % 2 != 0 && !WriteNat8(0))
        return false;
    const uint32_t end = Where();
    if (!m_p_file->SeekTo(m_chunk_start + kLengthOffset) || !WriteNat32(size) || !m_p_file->SeekTo(end))
        return false;
    m_chunk_open = false;
    return true;
}

FcString FcIFFFile::ReadString() {
    std::string text;
    // ReadInt8 gives 0 when the stream runs out, so text without its zero byte ends there too.
    while (const char character = ReadInt8())
        text += character;
    return FcString(text);
}
