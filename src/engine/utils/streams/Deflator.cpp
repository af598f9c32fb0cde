/*
 * Compresses one input buffer into one output buffer through zlib. Both are set at construction
 * and not copied, so they must outlive the calls that compress.
 */
#include "engine/utils/streams/Deflator.h"

#define ZLIB_CONST
#include <zlib.h>

FcDeflator::FcDeflator(uint32_t input_size, uint32_t output_size, const void* input, void* output)
    : m_p_stream(std::make_unique<z_stream>()) {
    m_p_stream->next_in = static_cast<const Bytef*>(input);
    m_p_stream->avail_in = input_size;
    m_p_stream->next_out = static_cast<Bytef*>(output);
    m_p_stream->avail_out = output_size;
    // Should this fail, so does every later call on the stream.
    deflateInit(m_p_stream.get(), Z_DEFAULT_COMPRESSION);
}

FcDeflator::~FcDeflator() {
    deflateEnd(m_p_stream.get());
}

bool FcDeflator::DeflatePartial(bool* space_left) {
    // A sync flush pushes out what zlib holds back without ending the stream. If no progress is
    // possible, zlib reports a buffer error and this returns false.
    const int result = deflate(m_p_stream.get(), Z_SYNC_FLUSH);
    *space_left = m_p_stream->avail_out != 0;
    return result == Z_OK || result == Z_STREAM_END;
}

bool FcDeflator::DeflateFull() {
    // Success means the stream was ended in this one call; running out of output space gives
    // false.
    return deflate(m_p_stream.get(), Z_FINISH) == Z_STREAM_END;
}

uint32_t FcDeflator::GetTotalOut() const {
    return static_cast<uint32_t>(m_p_stream->total_out);
}
