/*
 * Device objects that draw nothing and remember what they were told, so that a test can read it
 * back. The texture and the primitive are little more than fields, the shader gathers flags and
 * layers, and the surface derives its positions, normals and radius from the buffer passed to
 * SetGeometry. Some operations do nothing or return a fixed answer.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/graphics/device/Primitive.h"
#include "engine/graphics/device/Shader.h"
#include "engine/graphics/device/Surface.h"
#include "engine/graphics/device/TextureImage.h"
#include "engine/graphics/device/VertexDeclaration.h"

// What a RecordingDevice makes. Each keeps whatever it is given in public fields; reach them with FCast.

/// Its Name is the request in lower case. The fields are the arguments of the latest LoadTexture.
class RecordedTexture : public FiTextureImage {
    ZELK_CLASS(RecordedTexture, FiTextureImage)

public:
    bool Load(FiFile*) override { return true; }
    void Default() override {}
    uint32_t Width() const override { return width; }
    uint32_t Height() const override { return height; }
    // One texel as a fraction of each side: 1 / 64 = 0.015625 at the default size. Neither side
    // may be zero.
    FcPoint<float> TexelOffset() const override { return {1.0f / float(width), 1.0f / float(height)}; }
    void* Surface() const override { return nullptr; }

    uint32_t width = 64;
    uint32_t height = 64;
    FcString alpha_request;
    FcRenderTypes::eTextureType type = FcRenderTypes::TT_Colour;
    FcRenderTypes::eTextureQuality quality = FcRenderTypes::TQ_Normal;
    bool mipmaps = false;
};

class RecordedPrimitive : public FiPrimitive {
    ZELK_CLASS(RecordedPrimitive, FiPrimitive)

public:
    FcRenderTypes::ePrimitiveType type = FcRenderTypes::PT_Points;
    FcArray<FcRenderTypes::sVertex> vertices;
};

class RecordedShader : public FiShader {
    ZELK_CLASS(RecordedShader, FiShader)

public:
    // Flags accumulate: adding 1 and then 4 leaves 5. To clear one, write the field.
    void AddFlags(uint32_t added) override { flags |= added; }
    uint32_t Flags() const override { return flags; }
    void SetAlpha(float value) override { alpha = value; }
    float Alpha() const override { return alpha; }
    void AddLayer(std::unique_ptr<cLayer> layer) override { layers.push_back(std::move(layer)); }
    uint32_t LayerCount() const override { return static_cast<uint32_t>(layers.size()); }
    // Layers are numbered in the order they were added, and an index past the last gives null.
    cLayer* Layer(uint32_t index) override { return index < LayerCount() ? layers[index].get() : nullptr; }
    const cLayer* Layer(uint32_t index) const override { return index < LayerCount() ? layers[index].get() : nullptr; }
    bool SetPass(const FcString&) override { return false; }

    uint32_t flags = 0;
    float alpha = 1;
    std::vector<std::unique_ptr<cLayer>> layers;
};

/// Morph targets are kept but not applied.
class RecordedSurface : public FiSurface {
    ZELK_CLASS(RecordedSurface, FiSurface)

public:
    // Both arrays have one entry per vertex of the surface. A target's place in morph_targets is
    // the index that AddMorphTarget returned.
    struct sMorphTarget {
        std::vector<FcVector> positions;
        std::vector<FcVector> normals;
        float weight = 0;
    };

    void SetGeometry(uint32_t vertex_count, const void* vertices, const FcVertexDeclaration& layout,
                     uint32_t index_count, const uint16_t* triangle_list) override;
    void TransformBaseGeometry(const FcArray<FcMatrix4x4>&) override {}
    // Leaves declaration as SetGeometry set it, so that it still describes vertex_data.
    void SetVertexDeclaration(const FcVertexDeclaration&) override {}
    uint32_t AddMorphTarget(const FcVector* target_positions, const FcVector* target_normals) override;
    void SetMorphWeight(uint32_t target, float weight) override;

    // Worked out once in SetGeometry, so editing positions directly changes Bounds but not this.
    float Radius() override { return m_radius; }
    FcBounds Bounds() override;
    FcVector AverageNormal() override;
    uint32_t VertexCount() const override { return static_cast<uint32_t>(positions.size()); }
    std::unique_ptr<iVertexIterator> CreateVertexIterator() override;

    // Takes ownership and destroys the shader held before, which ends the life of pointers that
    // Shader gave out. Passing null leaves the surface without one.
    FiShader* SetShader(std::unique_ptr<FiShader> shader) override;
    FiShader* Shader() const override { return m_p_shader.get(); }
    bool Reserved17(uint32_t) override { return false; }

    FcVertexDeclaration declaration;
    std::vector<float> vertex_data;  ///< The whole buffer, of which the next two are extracts.
    std::vector<FcVector> positions;
    std::vector<FcVector> normals;
    std::vector<uint16_t> indices;
    std::vector<sMorphTarget> morph_targets;

private:
    std::vector<FcVector> Extract(FcVertexDeclaration::eContents kind, uint32_t vertex_count) const;

    float m_radius = 0;
    std::unique_ptr<FiShader> m_p_shader;
};
