#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/graphics/device/Shader.h"
#include "engine/graphics/device/Surface.h"
#include "tools/writers/ByteWriter.h"

// Images, layers and meshes to draw.

/// The red, green and blue bytes of an image whose pixels the function gives as 0xRRGGBB.
FtBytes PaintImage(uint32_t width, uint32_t height, const std::function<uint32_t(uint32_t x, uint32_t y)>& pixel);

/// Writes such an image as "<name>.iff", and loads it at full quality with point sampling.
FcRenderTypes::sTexture PaintTexture(const char* name, uint32_t width, uint32_t height,
                                     const std::function<uint32_t(uint32_t x, uint32_t y)>& pixel);
FcRenderTypes::sTexture PlainTexture(uint32_t colour);

FiShader::cLayer MakeLayer(FiShader::cLayer::eOperator op, const FcColour& tint = FcColour::White(), float alpha = 1,
                           const FcRenderTypes::sTexture& texture = {});
/// An added layer that needs no light.
FiShader::cLayer GlowLayer(const FcColour& tint, const FcRenderTypes::sTexture& texture = {});
std::unique_ptr<FiShader> MakeShader(const std::vector<FiShader::cLayer>& layers);

struct sMeshVertex {
    FcVector position;
    FcVector normal;
    float u = 0;
    float v = 0;
};

/// A surface of `cells` by `cells` quads, whose vertices the function gives for u and v from 0 to 1. It shows its
/// face when u runs to the right and v downward.
std::unique_ptr<FiSurface> MakeGrid(uint32_t cells, const std::function<sMeshVertex(float u, float v)>& vertex,
                                    const std::vector<FiShader::cLayer>& layers);

/// A square at depth `z` that reaches `half_side` each way and faces a camera at the origin.
std::unique_ptr<FiSurface> MakeWall(float half_side, float z, const std::vector<FiShader::cLayer>& layers,
                                    uint32_t cells = 1);
