/*
 * Builds the textures, layers, shaders and meshes that the tests draw. PaintTexture writes an
 * image file and returns a description that names it, which a layer then carries into a shader.
 * MakeWall is a flat case of MakeGrid, and MakeGrid gives its surface a shader from MakeShader.
 */
#include "tests/plugins/vidcore7/Shapes.h"

#include "engine/graphics/device/VertexDeclaration.h"
#include "tests/support/Files.h"
#include "tools/writers/ILBMWriter.h"

FtBytes PaintImage(uint32_t width, uint32_t height, const std::function<uint32_t(uint32_t x, uint32_t y)>& pixel) {
    FtBytes bytes;
    for (uint32_t i = 0; i < width * height; ++i) {
        const uint32_t colour = pixel(i % width, i / width);
        bytes.insert(bytes.end(), {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)});
    }
    return bytes;
}

FcRenderTypes::sTexture PaintTexture(const char* name, uint32_t width, uint32_t height,
                                     const std::function<uint32_t(uint32_t x, uint32_t y)>& pixel) {
    using enum FcRenderTypes::eTextureAddress;
    // The file goes to the current folder, and its sides must fit in 16 bits.
    WriteFile(std::string(name) + ".iff",
              FWriteILBM(uint16_t(width), uint16_t(height), PaintImage(width, height, pixel)));
    return {FcString("texture:/") + name, "",   TA_Tile, TA_Tile, FcRenderTypes::TT_Colour, FcRenderTypes::TF_None,
            FcRenderTypes::TQ_High,       false};
}

FcRenderTypes::sTexture PlainTexture(uint32_t colour) {
    // The colour is part of the name, as in "plain808080", so textures of different colours do not
    // overwrite each other's files.
    return PaintTexture(FcString::Formatted("plain%06x", colour).CString(), 2, 2,
                        [=](uint32_t, uint32_t) { return colour; });
}

FiShader::cLayer MakeLayer(FiShader::cLayer::eOperator op, const FcColour& tint, float alpha,
                           const FcRenderTypes::sTexture& texture) {
    FiShader::cLayer layer(op);
    layer.SetTint(tint);
    layer.SetAlpha(alpha);
    layer.SetTexture(texture);
    return layer;
}

FiShader::cLayer GlowLayer(const FcColour& tint, const FcRenderTypes::sTexture& texture) {
    FiShader::cLayer layer = MakeLayer(FiShader::cLayer::OP_Add, tint, 1, texture);
    layer.Flags().Set(FiShader::cLayer::kSelfIlluminated);
    return layer;
}

std::unique_ptr<FiShader> MakeShader(const std::vector<FiShader::cLayer>& layers) {
    std::unique_ptr<FiShader> shader = FiShader::Create();
    // Each layer is copied, so the caller can use the same list for several shaders.
    for (const FiShader::cLayer& layer : layers)
        shader->AddLayer(std::make_unique<FiShader::cLayer>(layer));
    return shader;
}

std::unique_ptr<FiSurface> MakeGrid(uint32_t cells, const std::function<sMeshVertex(float u, float v)>& vertex,
                                    const std::vector<FiShader::cLayer>& layers) {
    // `cells` must be from 1 to 255: zero would divide by zero below, and 256 would need 257 * 257
    // vertices, more than a 16-bit index can reach.
    std::vector<sMeshVertex> vertices;
    std::vector<uint16_t> indices;
    for (uint32_t row = 0; row <= cells; ++row) {
        for (uint32_t column = 0; column <= cells; ++column) {
            const auto here = uint16_t(vertices.size());
            const auto below = uint16_t(here + cells + 1);
            // The last row and column only close the cells before them and start none. With one
            // cell, `here` is 0 and `below` is 2, which gives the triangles 0, 1, 2 and 2, 1, 3.
            if (row < cells && column < cells)
                indices.insert(indices.end(),
                               {here, uint16_t(here + 1), below, below, uint16_t(here + 1), uint16_t(below + 1)});
            vertices.push_back(vertex(float(column) / float(cells), float(row) / float(cells)));
        }
    }

    using enum FcVertexDeclaration::eContents;
    std::unique_ptr<FiSurface> surface = FiSurface::Create();
    // The declaration has to list the members of sMeshVertex in their order, with u and v as one
    // pair.
    surface->SetGeometry(uint32_t(vertices.size()), vertices.data(), {VC_Position, VC_Normal, VC_TexCoord2},
                         uint32_t(indices.size()), indices.data());
    surface->SetShader(MakeShader(layers));
    return surface;
}

std::unique_ptr<FiSurface> MakeWall(float half_side, float z, const std::vector<FiShader::cLayer>& layers,
                                    uint32_t cells) {
    // v runs downward while y points up, so (0, 0) is the upper left corner: (-10, 10, z) for a
    // half side of 10. The normal points back at the camera.
    const auto vertex = [=](float u, float v) {
        return sMeshVertex{{(2 * u - 1) * half_side, (1 - 2 * v) * half_side, z}, {0, 0, -1}, u, v};
    };
    return MakeGrid(cells, vertex, layers);
}
