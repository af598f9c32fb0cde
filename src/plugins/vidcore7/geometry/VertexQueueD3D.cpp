/*
 * Makes vertex buffers of two kinds: one filled once through a callback, the other a queue that is
 * written again for each draw. A queue's `Lock` picks the room and remembers where it starts, and
 * the `Unlock` that follows a successful lock hands that place to the draw.
 */
#include "plugins/vidcore7/geometry/VertexQueueD3D.h"

#include <algorithm>

#include "plugins/vidcore7/device/GraphicsDeviceD3D.h"

ZELK_REGISTER(fcVertexQueueD3D);

uint32_t FVertexSize(uint32_t format) {
    return VertexLayout(format).stride;
}

std::unique_ptr<IDirect3DVertexBuffer7> FCreateStaticBuffer(uint32_t format, uint32_t vertex_count,
                                                            const std::function<void(uint32_t* words)>& fill) {
    std::unique_ptr<IDirect3DVertexBuffer7> buffer;
    std::span<uint32_t> words;
    if (!g_p_direct3d ||
        Failed(g_p_direct3d->CreateVertexBuffer({D3DVBCAPS_WRITEONLY, format, vertex_count}, buffer)) ||
        Failed(buffer->Lock(DDLOCK_DISCARDCONTENTS | DDLOCK_WRITEONLY, words)))
        return nullptr;
    fill(words.data());
    buffer->Unlock();
    // An optimised buffer can no longer be locked, so this has to follow the filling.
    buffer->Optimize();
    return buffer;
}

fcVertexQueueD3D::fcVertexQueueD3D(uint32_t format, uint32_t capacity, uint32_t byte_limit)
    : m_stride(FVertexSize(format)) {
    if (m_stride == 0)
        return;
    // A stride of 8 words is 32 bytes, so a limit of 64000 cuts 2048 vertices to 2000.
    m_capacity = std::min(capacity, byte_limit / (m_stride * uint32_t{sizeof(uint32_t)}));
    if (g_p_direct3d) {
        const uint32_t caps = D3DVBCAPS_WRITEONLY | (g_p_gd->HasHardwareTnL() ? 0 : D3DVBCAPS_SYSTEMMEMORY);
        g_p_direct3d->CreateVertexBuffer({caps, format, m_capacity}, m_p_buffer);
    }
}

uint32_t* fcVertexQueueD3D::Lock(uint32_t vertex_count) {
    if (vertex_count > m_capacity || !m_p_buffer)
        return nullptr;
    // With room for 2000 and 1500 taken, 500 more still fit, but 600 start over at 0 and discard
    // the old contents.
    const bool fits = m_next + vertex_count <= m_capacity;
    m_start = fits ? m_next : 0;
    m_next = m_start + vertex_count;

    std::span<uint32_t> words;
    if (Failed(m_p_buffer->Lock((fits ? DDLOCK_NOOVERWRITE : DDLOCK_DISCARDCONTENTS) | DDLOCK_WRITEONLY, words)))
        return nullptr;
    return words.data() + size_t{m_start} * m_stride;
}

uint32_t fcVertexQueueD3D::Unlock() {
    m_p_buffer->Unlock();
    return m_start;
}
