#include "engine/utils/archive/FileArchive.h"

#include "engine/utils/streams/File.h"

bool FcFileArchive::IsEof() const {
    return !m_p_file || (IsLoading() && m_p_file->Eof());
}

void FcFileArchive::SerialiseBytes(void* memory, uint32_t size) {
    if (!m_p_file || !(IsStoring() ? m_p_file->Write(memory, size) : m_p_file->Read(memory, size)))
        Fail();
}

bool FcFileArchive::HasBytesLeft(uint64_t count) {
    return m_p_file && count <= m_p_file->Remaining();
}
