#pragma once

#include <map>
#include <optional>
#include <span>
#include <vector>

#include <epoxy/gl.h>

#include "platform/direct3d/opengl/DrawState.h"
#include "platform/direct3d/opengl/Programs.h"

/// Gathers draws that share their state into one OpenGL call, and tells OpenGL only what differs from the batch
/// before. Everything is drawn as an indexed list.
class fcRendererGL {
public:
    fcRendererGL();

    const sDrawState& State() const { return m_state; }
    /// Ends the batch, unless `state` is the one it has.
    void SetState(const sDrawState& state);

    /// Adds a copy of the vertices and their indices to the batch.
    void Draw(std::span<const uint32_t> vertex_words, std::span<const uint32_t> indices);
    /// Draws at once from vertices that OpenGL already has.
    void DrawFromBuffer(GLuint buffer, uint32_t first_vertex, std::span<const uint32_t> indices);

    /// Hands the batch to OpenGL.
    void Flush();
    /// Flushes, and assumes nothing about OpenGL's state from then on.
    void Interrupt();

private:
    /// A buffer object that is filled from front to back and replaced when full, so that no write waits for a draw.
    class cStreamBuffer {
    public:
        explicit cStreamBuffer(GLenum target);

        GLuint Name() const { return m_name; }
        /// Answers the offset in bytes, a multiple of `alignment`.
        size_t Append(std::span<const std::byte> bytes, size_t alignment);

    private:
        GLenum m_target = GL_NONE;
        GLuint m_name = 0;
        size_t m_capacity = 0;
        size_t m_used = 0;
    };

    void Submit(GLuint vertex_buffer, size_t first_vertex, std::span<const uint32_t> indices);
    void ApplyState(GLuint vertex_buffer);
    GLuint Sampler(const sSamplerState& state);

    sDrawState m_state;
    std::vector<uint32_t> m_vertex_words;
    std::vector<uint32_t> m_indices;

    std::optional<sDrawState> m_applied;  ///< What OpenGL has, when that is known.
    GLuint m_applied_vertex_buffer = 0;

    cStreamBuffer m_vertex_stream{GL_ARRAY_BUFFER};
    cStreamBuffer m_index_stream{GL_ELEMENT_ARRAY_BUFFER};
    cStreamBuffer m_constant_stream{GL_UNIFORM_BUFFER};
    size_t m_constant_alignment = 0;
    fcProgramsGL m_programs;
    std::map<sSamplerState, GLuint> m_samplers;
};
