#pragma once

#include <array>
#include <memory>

#include "platform/direct3d/opengl/DrawState.h"
#include "platform/direct3d/opengl/Texture.h"

/// A device's states as its caller set them, and their translation into OpenGL's terms.
///
/// Normals are always renormalised and reflections always seen from the camera's position. There is no ambient or
/// specular light, stencil, dithering or colour keying: those states are kept and have no effect.
struct sFixedFunctionState {
    struct sStage {
        std::array<uint32_t, kStageStateCount> states{};
        std::shared_ptr<fcTextureGL> texture;
        Matrix4 transform = kIdentityMatrix;
    };

    struct sLight {
        D3DLIGHT7 light;
        bool enabled = false;
    };

    /// The stages before the first disabled one.
    uint32_t EnabledStages() const;
    /// How to draw vertices of `layout` as GL_POINTS, GL_LINES or GL_TRIANGLES.
    sDrawState Translate(const VertexLayout& layout, GLenum topology) const;

    GLuint framebuffer = 0;
    ScreenRect viewport;
    std::array<uint32_t, kRenderStateCount> states{};
    std::array<sStage, kTextureStageCount> stages;
    Matrix4 world = kIdentityMatrix;
    Matrix4 view = kIdentityMatrix;
    Matrix4 projection = kIdentityMatrix;
    Material material;
    std::array<sLight, kMaxLights> lights;
};

/// 0xAARRGGBB as red, green, blue and alpha from 0 to 1.
Float4 FUnpackColour(uint32_t colour);
