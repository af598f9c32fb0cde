#pragma once

#include <cstdint>

#include "engine/utils/streams/File.h"

/// The word for a chunk identifier or a form type. Its lowest byte is the first character.
constexpr uint32_t FChunkID(const char (&text)[5]) {
    uint32_t id = 0;
    for (int index = 3; index >= 0; --index)
        id = id << 8 | static_cast<uint8_t>(text[index]);
    return id;
}

/// Reads or writes a chunked data file on a stream that it neither owns, opens nor closes. The file is one "FORM"
/// at the start of the stream, with a form type and a flat run of chunks. Numbers are big-endian; strings end in a
/// zero byte and are not padded.
///
///     FcIFFFile iff(stream);
///     if (iff.Open() && iff.SeekFirstChunk(FChunkID("FHDR")))
///         height = iff.ReadInt32();
class FcIFFFile {
public:
    explicit FcIFFFile(FiFile* file = nullptr) : m_p_file(file) {}
    FcIFFFile(const FcIFFFile&) = default;
    FcIFFFile& operator=(const FcIFFFile&) = default;
    ~FcIFFFile();

    /// Closes first, if it is open.
    void BindToFile(FiFile* file);

    /// Writing starts a form of that type. Reading ignores the argument and stops at the first chunk's data; a form
    /// without chunks gives false, but counts as open.
    bool Open(uint32_t form_type = 0);
    /// Writing ends any open chunk and fills in the form's length.
    bool Close();

    bool IsOpen() const { return m_open; }
    bool Eof() const { return !m_p_file || m_p_file->Eof(); }
    bool IsWriting() const { return m_p_file && m_p_file->IsWriting(); }
    bool IsReading() const { return !IsWriting(); }

    uint32_t Format() const;
    /// When writing, 0 between chunks.
    uint32_t ChunkID() const;
    /// When reading, the length that the file claims; when writing, the bytes written so far.
    uint32_t ChunkSize() const;
    /// The unread bytes of the current chunk that the stream really holds. Check a count from the file against this
    /// before allocating or looping by it.
    uint32_t ChunkRemaining() const;

    /// Each of these stops at a chunk's data, however much of the previous chunk was read.
    bool SeekFirstChunk();
    bool SeekFirstChunk(uint32_t id);
    bool SeekNextChunk();
    bool SeekNextChunk(uint32_t id);
    /// Reads the chunk header at the stream's position.
    bool ReadChunkData();

    bool WriteChunkStart(uint32_t id);
    /// Fails for a chunk without data, which stays open.
    bool WriteChunkEnd();

    // The stream's own operations. Like the readers below, they do not stop at the end of a chunk.
    bool Read(void* buffer, uint32_t count) { return m_p_file && m_p_file->Read(buffer, count); }
    bool Write(const void* buffer, uint32_t count) { return m_p_file && m_p_file->Write(buffer, count); }
    bool Seek(int32_t offset, FiFile::Position origin) { return m_p_file && m_p_file->Seek(offset, origin); }
    uint32_t Where() const { return m_p_file ? m_p_file->Where() : 0; }
    uint32_t Size() const { return m_p_file ? m_p_file->Size() : 0; }

    // A value that cannot be read is 0.
    int8_t ReadInt8() { return ReadNumeric<int8_t>(); }
    int16_t ReadInt16() { return ReadNumeric<int16_t>(); }
    int32_t ReadInt32() { return ReadNumeric<int32_t>(); }
    int64_t ReadInt64() { return ReadNumeric<int64_t>(); }
    uint8_t ReadNat8() { return ReadNumeric<uint8_t>(); }
    uint16_t ReadNat16() { return ReadNumeric<uint16_t>(); }
    uint32_t ReadNat32() { return ReadNumeric<uint32_t>(); }
    uint64_t ReadNat64() { return ReadNumeric<uint64_t>(); }
    float ReadFloat32() { return ReadNumeric<float>(); }
    double ReadFloat64() { return ReadNumeric<double>(); }
    bool ReadBool() { return ReadNat8() != 0; }
    FcString ReadString();

    bool WriteInt8(int8_t value) { return WriteNumeric(value); }
    bool WriteInt16(int16_t value) { return WriteNumeric(value); }
    bool WriteInt32(int32_t value) { return WriteNumeric(value); }
    bool WriteInt64(int64_t value) { return WriteNumeric(value); }
    bool WriteNat8(uint8_t value) { return WriteNumeric(value); }
    bool WriteNat16(uint16_t value) { return WriteNumeric(value); }
    bool WriteNat32(uint32_t value) { return WriteNumeric(value); }
    bool WriteNat64(uint64_t value) { return WriteNumeric(value); }
    bool WriteFloat32(float value) { return WriteNumeric(value); }
    bool WriteFloat64(double value) { return WriteNumeric(value); }
    bool WriteBool(bool value) { return WriteNat8(value); }
    bool WriteString(const FcString& text) { return Write(text.CString(), text.Length() + 1); }

private:
    template <FtFileField T>
    T ReadNumeric() {
        T value = 0;
        if (m_p_file)
            m_p_file->ReadBigEndian(value);
        return value;
    }
    bool WriteNumeric(FtFileField auto value) { return m_p_file && m_p_file->WriteBigEndian(value); }

    bool OpenForReading();
    bool OpenForWriting(uint32_t form_type);
    bool CheckFileOpen() const;
    /// Where the file claims that the current chunk's data ends.
    uint64_t ChunkEnd() const;

    FiFile* m_p_file = nullptr;
    bool m_open = false;
    uint32_t m_format = 0;
    bool m_chunk_open = false;   ///< When writing.
    uint32_t m_chunk_start = 0;  ///< Where the chunk's identifier is.
    uint32_t m_chunk_size = 0;   ///< When reading.
    uint32_t m_chunk_id = 0;
};
