#pragma once

#include <epoxy/gl.h>

#include "platform/direct3d/Direct3D.h"
#include "platform/direct3d/opengl/Context.h"

/// Vertices in main memory, from where each draw copies them into the renderer's batch; locking never waits for the
/// graphics chip. An optimised buffer has a copy in OpenGL as well, and is drawn from that.
class fcVertexBufferGL final : public IDirect3DVertexBuffer7 {
public:
    fcVertexBufferGL(ContextPtr context, const VertexBufferDesc& description);
    ~fcVertexBufferGL() override;

    HRESULT Lock(uint32_t flags, std::span<uint32_t>& words) override;
    HRESULT Unlock() override { return DD_OK; }
    HRESULT Optimize() override;

    uint32_t Format() const { return m_format; }
    const VertexLayout& Layout() const { return m_layout; }
    /// The words of a run of vertices; empty when it reaches past the end.
    std::span<const uint32_t> Vertices(uint32_t first, uint32_t count) const;
    /// The copy in OpenGL, or 0.
    GLuint Name() const { return m_name; }

private:
    ContextPtr m_p_context;
    uint32_t m_format = 0;
    VertexLayout m_layout;
    std::vector<uint32_t> m_words;
    GLuint m_name = 0;
};
