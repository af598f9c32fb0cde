#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/graphics/device/Shader.h"

class FiSurface;

/// What a pattern's set-up function has to go on.
struct sPassContext {
    const FiShader::cLayer& Layer(uint32_t offset = 0) const { return *shader.Layer(first_layer + offset); }

    const FiShader& shader;
    FiSurface& surface;
    uint32_t first_layer = 0;
    bool is_first_pass = false;  ///< Nothing of the surface has been drawn yet.
    /// How a highlight is multiplied by a shine layer: D3DTOP_MODULATE or D3DTOP_MODULATE2X.
    uint32_t specular_operation = 0;
};

/// A run of layers that can be drawn in one pass. In its text, each layer is a capital for its operator (R blends
/// over, A adds, M multiplies, S adds a highlight, D is a decal), followed by "t" when it has a texture.
struct sPassPattern {
    /// Puts the rendering device in the state for the pass. False skips the pass.
    using FtSetUp = bool (*)(const sPassContext& pass);

    std::string_view text;
    uint32_t layers = 0;
    uint32_t stages = 0;  ///< This and the next are the least that a device must have.
    uint32_t textures = 0;
    FtSetUp set_up = nullptr;
};

/// In the order in which they are tried.
std::span<const sPassPattern> FPassPatterns();
