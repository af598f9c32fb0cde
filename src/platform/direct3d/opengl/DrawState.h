#pragma once

#include <array>
#include <compare>
#include <cstdint>

#include <epoxy/gl.h>

#include "platform/direct3d/Direct3D.h"

constexpr uint32_t kBlendStages = 2;
constexpr uint32_t kMaxLights = 8;

/// Where a texture stage takes its coordinates from.
enum class eTexCoordSource : uint8_t { Zero, Vertex, Position, Reflection };

/// How a texture stage makes its colour or its alpha: a D3DTOP_ operation on two D3DTA_ arguments.
struct sCombiner {
    uint8_t operation = D3DTOP_DISABLE;
    uint8_t first = 0;
    uint8_t second = 0;

    auto operator<=>(const sCombiner&) const = default;
};

/// Everything that is compiled into a program, and so chooses it.
struct sProgramKey {
    struct sStage {
        bool textured = false;
        eTexCoordSource source = eTexCoordSource::Zero;
        sCombiner colour;
        sCombiner alpha;

        auto operator<=>(const sStage&) const = default;
    };

    bool gamma_pass = false;  ///< Shows texture 0 through the ramp in texture 1, whatever else is set.
    bool lit = false;
    bool has_normal = false;
    bool has_colour = false;
    bool fog = false;
    bool alpha_test = false;
    bool w_buffer = false;
    std::array<sStage, kBlendStages> stages;

    auto operator<=>(const sProgramKey&) const = default;
};

/// The programs' uniform block, member for member. Positions and directions are in camera space.
struct sProgramConstants {
    struct sLight {
        Float4 source{};  ///< A position with w = 1, or the direction towards the light with w = 0.
        Float3 colour{};
        float range = 0;

        bool operator==(const sLight&) const = default;
    };

    Matrix4 world_view{};
    Matrix4 projection{};
    Matrix4 normal_matrix{};
    std::array<Matrix4, kBlendStages> texture_matrices{};
    std::array<sLight, kMaxLights> lights{};
    Float4 diffuse{};
    Float4 emissive{};
    Float4 fog_colour{};
    float fog_end = 0;
    float fog_scale = 0;
    float least_alpha = 0;
    int32_t light_count = 0;
    Float4 nudge{};  ///< Added to x and y after the projection.

    bool operator==(const sProgramConstants&) const = default;
};

struct sSamplerState {
    GLint magnify = GL_NEAREST;
    GLint minify = GL_NEAREST;
    GLint address_u = GL_REPEAT;
    GLint address_v = GL_REPEAT;
    uint32_t anisotropy = 1;

    auto operator<=>(const sSamplerState&) const = default;
};

struct sTextureBinding {
    GLuint texture = 0;
    sSamplerState sampler;

    bool operator==(const sTextureBinding&) const = default;
};

/// The components that the program reads, in the order of their attribute locations.
struct sVertexAttributes {
    uint32_t stride = 0;
    VertexLayout::Component position;
    VertexLayout::Component normal;
    VertexLayout::Component colour;
    std::array<VertexLayout::Component, kBlendStages> tex_coords;

    bool operator==(const sVertexAttributes&) const = default;
};

struct sRasterState {
    GLuint framebuffer = 0;
    ScreenRect viewport;
    GLenum culled_face = GL_NONE;
    GLenum polygon_mode = GL_FILL;
    GLenum depth_function = GL_NONE;  ///< Without one, depth is neither tested nor written.
    bool depth_write = false;
    GLenum source_factor = GL_ONE;
    GLenum destination_factor = GL_ZERO;

    bool operator==(const sRasterState&) const = default;
};

/// All that OpenGL needs to know for a draw. What has no effect on the draw keeps its initial value, so that two
/// draws that can share a batch compare equal.
struct sDrawState {
    GLenum topology = GL_TRIANGLES;
    sRasterState raster;
    std::array<sTextureBinding, kBlendStages> textures;
    sVertexAttributes attributes;
    sProgramKey program;
    sProgramConstants constants;

    bool operator==(const sDrawState&) const = default;
};
