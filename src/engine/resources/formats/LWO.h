#pragma once

#include <array>
#include <cstdint>

#include "engine/utils/containers/Array.h"
#include "engine/utils/maths/Vector.h"
#include "engine/utils/text/String.h"

class FcIFFFile;
class FiFile;

/// A LightWave object of the classic "LWOB" form: points, polygons, and the surfaces that the polygons name, each
/// with its texture layers. Everything is kept as the file gives it, so check a point index or a surface number
/// before following it.
class FcLWO {
public:
    enum class eTextureType { Colour, Diffuse, Specular, Reflection, Transparency, Luminosity, Bump, Unknown };

    /// The axis of a texture's projection.
    enum eTextureFlag : uint32_t { kAxisX = 1, kAxisY = 2, kAxisZ = 4 };

    /// Red, green and blue.
    using FtColour = std::array<uint8_t, 3>;

    struct sPolygon {
        FcArray<uint16_t> indices;  ///< Into the points; one for each vertex.
        int16_t surface = 0;        ///< 1 is the first surface name.
    };

    struct sTexture {
        eTextureType type = eTextureType::Colour;
        FcString kind;       ///< The name of the projection.
        uint32_t flags = 0;  ///< eTextureFlag
        FcVector size;
        FcVector centre;
        FcVector falloff;
        FcVector velocity;
        FcString reference_object;
        FtColour colour{};
        uint32_t value = 0;
        float amplitude = 0;
        FcArray<float> float_parameters;
        FcArray<uint16_t> integer_parameters;
        std::array<float, 3> special_parameters{};
        uint16_t frequencies = 0;
        FcString image;
        FcString alpha_image;
        uint32_t width_wrap = 0;
        uint32_t height_wrap = 0;
        float antialiasing = 0;
        float opacity = 0;
    };

    /// One entry of a surface's description, kept so that saving can repeat it.
    struct sSubChunk {
        uint32_t id = 0;  ///< See SubChunkID.
        uint16_t size = 0;
        FcArray<uint8_t> unread;  ///< The data that no field took.
    };

    struct sSurface {
        FcArray<sSubChunk> sub_chunks;
        FcString name;
        FtColour colour{};
        uint16_t flags = 0;
        // Each of these five comes in fixed point, where 256 is full, and again as a float.
        uint16_t luminosity = 0;
        uint16_t diffuse = 0;
        uint16_t specularity = 0;
        uint16_t reflection = 0;
        uint16_t transparency = 0;
        float luminosity_value = 0;
        float diffuse_value = 0;
        float specularity_value = 0;
        float reflection_value = 0;
        float transparency_value = 0;
        uint16_t glossiness = 0;
        uint16_t reflection_mode = 0;
        FcString reflection_image;
        float reflection_seam_angle = 0;
        float refractive_index = 0;
        float edge_threshold = 0;
        float smoothing_angle = 0;
        std::array<uint16_t, 2> alpha{};
        FcArray<sTexture> textures;
    };

    /// The word for a sub-chunk identifier. Unlike FChunkID, its highest byte is the first character.
    static constexpr uint32_t SubChunkID(const char (&text)[5]) {
        uint32_t id = 0;
        for (int index = 0; index < 4; ++index)
            id = id << 8 | static_cast<uint8_t>(text[index]);
        return id;
    }

    /// Reads from the start of the stream. A file of another form gives false and changes nothing.
    bool LoadLWO(FiFile& file);
    bool SaveLWO(FiFile& file) const;

    const FcArray<FcVector>& Points() const { return m_points; }
    const FcArray<FcString>& SurfaceNames() const { return m_surface_names; }
    const FcArray<sPolygon>& Polygons() const { return m_polygons; }
    const FcArray<sSurface>& Surfaces() const { return m_surfaces; }

private:
    void LoadLWO_PNTS(FcIFFFile& iff);
    void LoadLWO_SRFS(FcIFFFile& iff);
    void LoadLWO_POLS(FcIFFFile& iff);
    void LoadLWO_SURF(FcIFFFile& iff);

    bool SaveLWO_PNTS(FcIFFFile& iff) const;
    bool SaveLWO_SRFS(FcIFFFile& iff) const;
    bool SaveLWO_POLS(FcIFFFile& iff) const;
    bool SaveLWO_SURF(FcIFFFile& iff) const;

    FcArray<FcVector> m_points;
    FcArray<FcString> m_surface_names;
    FcArray<sPolygon> m_polygons;
    FcArray<sSurface> m_surfaces;
};
