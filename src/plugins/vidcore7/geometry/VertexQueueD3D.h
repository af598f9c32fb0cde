#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/utils/object/Object.h"
#include "platform/direct3d/Direct3D.h"

/// The 32-bit words in one vertex of a flexible vertex format.
uint32_t FVertexSize(uint32_t format);

/// A buffer that is filled once and then only drawn from. Null when it cannot be made.
std::unique_ptr<IDirect3DVertexBuffer7> FCreateStaticBuffer(uint32_t format, uint32_t vertex_count,
                                                            const std::function<void(uint32_t* words)>& fill);

/// A vertex buffer that is written again for every draw. Each lock takes the room after the last, so that the card
/// can go on drawing from that, and starts over at the front when the room runs out.
class fcVertexQueueD3D : public FcObject {
    ZELK_CLASS(fcVertexQueueD3D, FcObject)

public:
    static constexpr uint32_t kUsualCapacity = 2048;
    static constexpr uint32_t kUsualByteLimit = 64000;

    /// Without a buffer: every lock fails.
    fcVertexQueueD3D() = default;
    /// The capacity is cut down to what fits in `byte_limit`.
    fcVertexQueueD3D(uint32_t format, uint32_t capacity, uint32_t byte_limit = kUsualByteLimit);

    uint32_t Capacity() const { return m_capacity; }
    /// In words.
    uint32_t Stride() const { return m_stride; }
    /// There is one once a lock has succeeded.
    IDirect3DVertexBuffer7& Buffer() const { return *m_p_buffer; }

    /// Room for that many vertices, or null.
    uint32_t* Lock(uint32_t vertex_count);
    /// Answers the place in the buffer of the first vertex just written.
    uint32_t Unlock();

private:
    uint32_t m_capacity = 0;
    uint32_t m_stride = 0;
    std::unique_ptr<IDirect3DVertexBuffer7> m_p_buffer;
    uint32_t m_start = 0;
    uint32_t m_next = 0;
};
