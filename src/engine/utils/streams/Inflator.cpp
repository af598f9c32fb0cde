/*
 * Expands zlib data held in memory, using a stream state that lasts as long as the object. The
 * constructor supplies the whole input once; each call then brings only an output buffer and
 * carries on where the previous one stopped.
 */
#include "engine/utils/streams/Inflator.h"

#define ZLIB_CONST
#include <zlib.h>

FcInflator::FcInflator(uint32_t input_size, const void* input) : m_p_stream(std::make_unique<z_stream>()) {
    m_p_stream->next_in = static_cast<const Bytef*>(input);
    m_p_stream->avail_in = input_size;
    // Should this fail, so does every later call on the stream.
    inflateInit(m_p_stream.get());
}

FcInflator::~FcInflator() {
    inflateEnd(m_p_stream.get());
}

bool FcInflator::InflatePartial(uint32_t output_size, void* output, bool* space_left) {
    const int result = Inflate(output_size, output, Z_SYNC_FLUSH);
    *space_left = m_p_stream->avail_out != 0;
    // Reaching the end of the data is a success as well.
    return result == Z_OK || result == Z_STREAM_END;
}

bool FcInflator::InflateFull(uint32_t output_size, void* output) {
    // Z_OK is not enough here: with Z_FINISH, only Z_STREAM_END shows that everything was expanded
    // and its checksum matched.
    return Inflate(output_size, output, Z_FINISH) == Z_STREAM_END;
}

int FcInflator::Inflate(uint32_t output_size, void* output, int flush) {
    m_p_stream->next_out = static_cast<Bytef*>(output);
    m_p_stream->avail_out = output_size;
    return inflate(m_p_stream.get(), flush);
}
