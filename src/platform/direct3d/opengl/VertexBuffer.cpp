/*
 * Keeps vertices as 32-bit words that Lock() lets the caller fill until Optimize() copies them
 * into an OpenGL buffer. From then on m_name is not 0 and Lock() refuses, so the two copies cannot
 * drift apart.
 */
#include "platform/direct3d/opengl/VertexBuffer.h"

// The word count uses m_layout.stride, so m_layout must be declared before m_words.
fcVertexBufferGL::fcVertexBufferGL(ContextPtr context, const VertexBufferDesc& description)
    : m_p_context(std::move(context)),
      m_format(description.format),
      m_layout(description.format),
      m_words(size_t{description.vertex_count} * m_layout.stride) {}

fcVertexBufferGL::~fcVertexBufferGL() {
    if (m_name && m_p_context->Interrupt())
        glDeleteBuffers(1, &m_name);
}

HRESULT fcVertexBufferGL::Lock(uint32_t, std::span<uint32_t>& words) {
    if (m_name)
        return DDERR_UNSUPPORTED;
    words = m_words;
    return DD_OK;
}

HRESULT fcVertexBufferGL::Optimize() {
    if (m_name || !m_p_context->Interrupt())
        return DDERR_GENERIC;
    glGenBuffers(1, &m_name);
    glBindBuffer(GL_ARRAY_BUFFER, m_name);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(std::span(m_words).size_bytes()), m_words.data(),
                 GL_STATIC_DRAW);
    return DD_OK;
}

std::span<const uint32_t> fcVertexBufferGL::Vertices(uint32_t first, uint32_t count) const {
    const size_t stride = m_layout.stride;
    // Widened to size_t so that large arguments do not wrap. A range past the end gives an empty
    // span.
    if ((size_t{first} + count) * stride > m_words.size())
        return {};
    return std::span(m_words).subspan(first * stride, count * stride);
}
