/*
 * Draw() gathers vertices and indices in memory; Flush() copies them into stream buffers and
 * issues one indexed call through Submit(). ApplyState() compares m_state with m_applied just
 * before that call and sends the differences. The gathered batch belongs to m_state, so SetState()
 * flushes before it replaces it. Code that changes OpenGL's state elsewhere has to go through
 * Interrupt(), or the comparison would trust values that no longer hold.
 */
#include "platform/direct3d/opengl/Renderer.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kWordSize = sizeof(uint32_t);
constexpr size_t kStreamBytes = 4 << 20;
/// A batch is handed over at this size, so that the chip has work while the next is gathered.
constexpr size_t kBatchWords = 32 << 10;

// Stage n has its texture coordinates at kFirstTexCoords + n, that is 3 + n, so this entry must
// stay last.
enum eAttributeLocation : GLuint { kPosition, kNormal, kColour, kFirstTexCoords };

void Enable(GLenum capability, bool enable) {
    if (enable)
        glEnable(capability);
    else
        glDisable(capability);
}

// With `applied` null, every member counts as different and the whole state is sent.
void ApplyRaster(const sRasterState& raster, const sRasterState* applied) {
    const auto differs = [&](auto member) { return !applied || applied->*member != raster.*member; };
    if (differs(&sRasterState::framebuffer))
        glBindFramebuffer(GL_FRAMEBUFFER, raster.framebuffer);
    if (differs(&sRasterState::viewport))
        glViewport(raster.viewport.x, raster.viewport.y, raster.viewport.width, raster.viewport.height);
    if (differs(&sRasterState::polygon_mode))
        glPolygonMode(GL_FRONT_AND_BACK, raster.polygon_mode);
    if (differs(&sRasterState::depth_write))
        glDepthMask(raster.depth_write);
    // GL_NONE stands for no culling. It turns the capability off and is not passed on, as
    // glCullFace would reject it; the depth function below works alike.
    if (differs(&sRasterState::culled_face)) {
        Enable(GL_CULL_FACE, raster.culled_face != GL_NONE);
        if (raster.culled_face != GL_NONE)
            glCullFace(raster.culled_face);
    }
    // OpenGL writes no depth while the test is disabled, so GL_NONE also stops depth writes,
    // whatever depth_write says.
    if (differs(&sRasterState::depth_function)) {
        Enable(GL_DEPTH_TEST, raster.depth_function != GL_NONE);
        if (raster.depth_function != GL_NONE)
            glDepthFunc(raster.depth_function);
    }
    // Factors of one and zero give the source unchanged, so blending can be switched off for them.
    if (differs(&sRasterState::source_factor) || differs(&sRasterState::destination_factor)) {
        Enable(GL_BLEND, raster.source_factor != GL_ONE || raster.destination_factor != GL_ZERO);
        glBlendFunc(raster.source_factor, raster.destination_factor);
    }
}

// The caller must have bound the vertex buffer to GL_ARRAY_BUFFER: each glVertexAttribPointer call
// records the buffer bound at that moment.
void ApplyAttributes(const sVertexAttributes& attributes) {
    const auto point_at = [&](GLuint location, VertexLayout::Component component) {
        // Size 0 marks a component that the vertices lack. With its array disabled, the shader
        // gets the attribute's constant value.
        if (component.size == 0)
            return glDisableVertexAttribArray(location);
        // A colour is one 0xAARRGGBB word, which lies in memory as B, G, R, A on a little-endian
        // machine. OpenGL accepts GL_BGRA here only with normalised values, hence `packed` as the
        // fourth argument too.
        const bool packed = location == kColour;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, packed ? GL_BGRA : static_cast<GLint>(component.size),
                              packed ? GL_UNSIGNED_BYTE : GL_FLOAT, packed,
                              static_cast<GLsizei>(attributes.stride * kWordSize),
                              reinterpret_cast<const void*>(component.offset * kWordSize));
    };
    point_at(kPosition, attributes.position);
    point_at(kNormal, attributes.normal);
    point_at(kColour, attributes.colour);
    for (GLuint stage = 0; stage < kBlendStages; ++stage)
        point_at(kFirstTexCoords + stage, attributes.tex_coords[stage]);
}

}  // namespace

fcRendererGL::cStreamBuffer::cStreamBuffer(GLenum target) : m_target(target) {
    glGenBuffers(1, &m_name);
}

// Leaves the buffer bound to its target, which Submit() relies on for the indices.
size_t fcRendererGL::cStreamBuffer::Append(std::span<const std::byte> bytes, size_t alignment) {
    glBindBuffer(m_target, m_name);
    // Rounds up by division, since a vertex size need not be a power of two: with 100 bytes used
    // and an alignment of 24, 123 / 24 * 24 gives 120.
    size_t offset = (m_used + alignment - 1) / alignment * alignment;
    // The capacity starts at 0, so the first write allocates. Data larger than kStreamBytes gets a
    // buffer of its own size.
    if (offset + bytes.size() > m_capacity) {
        m_capacity = std::max(kStreamBytes, bytes.size());
        // This gives the same name new storage. Draws already issued keep reading the old one, so
        // writing can start again at 0.
        glBufferData(m_target, static_cast<GLsizeiptr>(m_capacity), nullptr, GL_STREAM_DRAW);
        offset = 0;
    }
    // Unsynchronised mapping skips the wait for pending draws. That is right only because no byte
    // of one storage is handed out twice.
    constexpr GLbitfield kAccess = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT;
    const auto start = static_cast<GLintptr>(offset);
    const auto size = static_cast<GLsizeiptr>(bytes.size());
    void* room = glMapBufferRange(m_target, start, size, kAccess);
    if (room)
        std::memcpy(room, bytes.data(), bytes.size());
    // A driver may refuse the mapping, or lose it when the screen changes. Stale indices must never be drawn.
    if (!room || !glUnmapBuffer(m_target))
        glBufferSubData(m_target, start, size, bytes.data());
    m_used = offset + bytes.size();
    return offset;
}

fcRendererGL::fcRendererGL() {
    GLuint vertex_array = 0;
    glGenVertexArrays(1, &vertex_array);
    // Attribute pointers and the index buffer binding live in a vertex array object. One is
    // enough, as ApplyAttributes() rewrites it in place.
    glBindVertexArray(vertex_array);

    GLint alignment = 1;
    // glBindBufferRange accepts only offsets that are multiples of this value, so ApplyState()
    // aligns the constants to it.
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &alignment);
    m_constant_alignment = static_cast<size_t>(alignment);

    // The depth buffer holds nearness.
    glDepthRange(1, 0);
    glDisable(GL_DITHER);
}

void fcRendererGL::SetState(const sDrawState& state) {
    if (state == m_state)
        return;
    Flush();
    m_state = state;
}

// The words must be laid out as m_state.attributes says, so SetState() comes first. Indices count
// from the first vertex passed in.
void fcRendererGL::Draw(std::span<const uint32_t> vertex_words, std::span<const uint32_t> indices) {
    const auto base = static_cast<uint32_t>(m_vertex_words.size() / m_state.attributes.stride);
    m_vertex_words.insert(m_vertex_words.end(), vertex_words.begin(), vertex_words.end());
    m_indices.insert(m_indices.end(), indices.begin(), indices.end());
    // Only the indices just added are moved. With a stride of 8 and 24 words gathered, base is 3,
    // and 0, 1, 2 become 3, 4, 5.
    for (uint32_t& index : std::span(m_indices).last(indices.size()))
        index += base;
    if (m_vertex_words.size() >= kBatchWords)
        Flush();
}

void fcRendererGL::DrawFromBuffer(GLuint buffer, uint32_t first_vertex, std::span<const uint32_t> indices) {
    // Draws gathered earlier must reach OpenGL first, to keep the order of drawing.
    Flush();
    Submit(buffer, first_vertex, indices);
}

void fcRendererGL::Flush() {
    if (m_indices.empty())
        return;
    const size_t vertex_size = m_state.attributes.stride * kWordSize;
    // Aligning to the vertex size makes the offset a whole number of vertices: 640 bytes at 32 a
    // vertex is first vertex 20. Batches of one layout then differ only in that number, and the
    // attribute pointers can stay.
    const size_t offset = m_vertex_stream.Append(std::as_bytes(std::span(m_vertex_words)), vertex_size);
    Submit(m_vertex_stream.Name(), offset / vertex_size, m_indices);
    m_vertex_words.clear();
    m_indices.clear();
}

void fcRendererGL::Interrupt() {
    Flush();
    // This follows the flush, because Submit() fills m_applied again.
    m_applied.reset();
}

void fcRendererGL::Submit(GLuint vertex_buffer, size_t first_vertex, std::span<const uint32_t> indices) {
    ApplyState(vertex_buffer);
    const size_t offset = m_index_stream.Append(std::as_bytes(indices), kWordSize);
    // OpenGL adds first_vertex to every index. The pointer argument is a byte offset into the
    // index buffer that Append() has just bound.
    glDrawElementsBaseVertex(m_state.topology, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT,
                             reinterpret_cast<const void*>(offset), static_cast<GLint>(first_vertex));
}

void fcRendererGL::ApplyState(GLuint vertex_buffer) {
    const sDrawState* applied = m_applied ? &*m_applied : nullptr;
    ApplyRaster(m_state.raster, applied ? &applied->raster : nullptr);

    if (!applied || applied->program != m_state.program)
        m_programs.Use(m_state.program);

    // Changed constants go to a new place in the stream, since earlier draws may still be reading
    // the old ones.
    if (!applied || applied->constants != m_state.constants) {
        const auto bytes = std::as_bytes(std::span(&m_state.constants, 1));
        const size_t offset = m_constant_stream.Append(bytes, m_constant_alignment);
        glBindBufferRange(GL_UNIFORM_BUFFER, 0, m_constant_stream.Name(), static_cast<GLintptr>(offset),
                          static_cast<GLsizeiptr>(bytes.size()));
    }

    for (GLuint stage = 0; stage < kBlendStages; ++stage) {
        const sTextureBinding& binding = m_state.textures[stage];
        if (applied && applied->textures[stage] == binding)
            continue;
        glActiveTexture(GL_TEXTURE0 + stage);
        glBindTexture(GL_TEXTURE_2D, binding.texture);
        glBindSampler(stage, Sampler(binding.sampler));
    }

    // The pointers name a buffer, so another buffer needs them set again even if the layout is the
    // same. The vertex stream keeps its name when its storage is replaced, so successive batches
    // skip this.
    if (!applied || applied->attributes != m_state.attributes || m_applied_vertex_buffer != vertex_buffer) {
        glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer);
        ApplyAttributes(m_state.attributes);
    }

    m_applied = m_state;
    m_applied_vertex_buffer = vertex_buffer;
}

GLuint fcRendererGL::Sampler(const sSamplerState& state) {
    // A new entry starts as 0, which OpenGL never gives out as a sampler name, so 0 means not made
    // yet.
    GLuint& sampler = m_samplers[state];
    if (sampler)
        return sampler;
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, state.magnify);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, state.minify);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, state.address_u);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, state.address_v);
    if (state.anisotropy > 1)
        glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<float>(state.anisotropy));
    return sampler;
}
