#pragma once

#include <cstdint>
#include <memory>

#include "engine/graphics/curves/Envelope.h"
#include "engine/graphics/device/Shader.h"
#include "engine/graphics/device/Surface.h"
#include "engine/resources/formats/IFFFile.h"
#include "engine/resources/manager/Resource.h"
#include "engine/utils/geometry/Bounds.h"

class FcGraphicsEngine;
struct sSurface;

/// A rigid or morphing object to draw: the resource of a "model:" request, read from a QXO file. Each of its
/// materials becomes one surface on the graphics device. A model that failed to load, or that was loaded without a
/// device, is empty and draws nothing.
class FcModel : public FiResource {
    ZELK_CLASS(FcModel, FiResource)

public:
    using eTextureQuality = FcRenderTypes::eTextureQuality;

    /// A channel expression whose value is to become the alpha of a glow layer.
    struct sLayerChannel {
        FcString name;
        FiShader::cLayer* layer = nullptr;  ///< It belongs to a surface's shader.
    };

    /// The weight over time of the morph target with the same index.
    struct sMorphChannel {
        FcString name;
        FcEnvelope envelope;
    };

    static constexpr uint32_t QXOFile = FChunkID("QXO ");
    static constexpr uint32_t QXO2File = FChunkID("QXO2");   ///< The form that may have morph targets.
    static constexpr uint32_t OHDRChunk = FChunkID("OHDR");  ///< The counts and the texture names.
    static constexpr uint32_t SHDRChunk = FChunkID("SHDR");  ///< A material. Its VERT and INDX follow.
    static constexpr uint32_t VERTChunk = FChunkID("VERT");
    static constexpr uint32_t INDXChunk = FChunkID("INDX");
    static constexpr uint32_t DELTChunk = FChunkID("DELT");  ///< One morph target of one surface.
    static constexpr uint32_t FRAMChunk = FChunkID("FRAM");  ///< The keys of the morph channels.

    // Settings for the models that are loaded from now on.

    static eTextureQuality GlobalTextureQuality() { return m_global_quality; }
    static void SetGlobalTextureQuality(eTextureQuality quality) { m_global_quality = quality; }
    /// Whether to look for a bump map in the folder "bump" beside each base texture.
    static void SetLoadBumpMap(bool load) { m_generate_texture_basis = load; }

    /// Whether equal materials are merged into one surface.
    static bool m_optimise_on_load;
    /// 0 gives base layers only, 1 adds glows and 2 adds reflections.
    static int32_t m_shader_quality;

    FcModel() = default;
    FcModel(const FcModel&) = delete;
    /// The two then share their surfaces.
    FcModel& operator=(const FcModel&) = default;

    bool Load(FiFile* stream) override;
    void Default() override;

    /// Draws with the engine's current transform and active lights.
    void Render(FcGraphicsEngine& engine) const;
    void Render() const;

    /// The distance of the farthest vertex from the origin.
    float Radius() const { return m_radius; }
    /// The box around every surface, in the model's own axes. Invalid for an empty model.
    FcBounds Bounds() const;
    /// In drawing order: the opaque ones, then the translucent.
    const FcArray<FiSurface*>& Surfaces() const { return m_surfaces; }
    const FcArray<sLayerChannel>& LayerChannels() const { return m_layer_channels; }
    const FcArray<sMorphChannel>& MorphChannels() const { return m_morph_channels; }

    void TransformBaseGeometry(const FcArray<FcMatrix4x4>& transforms);
    /// A copy whose surfaces have tangent bases, unknown to the resource manager. Its layer channels still drive this
    /// model's layers, and a surface that the device cannot copy is shared as it is.
    std::unique_ptr<FcModel> CloneBumpMapped() const;

private:
    /// Texture requests by the index that the file uses; entry 0 stands for none.
    using FtTextureNames = FcArray<FcString>;

    bool LoadQXO(FiFile* stream);
    bool LoadLWO(FiFile* stream);
    bool ReadQXOGeometry(FcIFFFile& iff, bool merge_materials);
    bool ReadQXOMorph(FcIFFFile& iff);

    void CreateRenderSurface(const sSurface& record, const FtTextureNames& textures);
    void AddSurfaceChannel(const FcString& name, FiSurface& surface);
    void InsertSurface(uint32_t index, std::unique_ptr<FiSurface> surface);
    void DeleteSurfaceData();

    static eTextureQuality m_global_quality;
    static bool m_generate_texture_basis;

    FcArray<FiSurface*> m_surfaces;
    /// Keeps alive every surface that this model points to or into.
    FcArray<std::shared_ptr<FiSurface>> m_held_surfaces;
    FcArray<sLayerChannel> m_layer_channels;
    FcArray<sMorphChannel> m_morph_channels;
    float m_radius = 0;
};
