#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/utils/maths/Colour.h"
#include "engine/utils/maths/Point.h"
#include "engine/utils/maths/Vector.h"
#include "tools/writers/ByteWriter.h"

/// Describes a model and writes it as a QXO file, or as QXO2 when it morphs.
///
///     FcModelWriter ship;
///     ship.AddPart({.base = {.texture = "hull.tga"}}).AddBox({-2, -1, -5}, {2, 1, 5});
///     ship.AddPart({.name = "<glow channel=thrust>", .glow = {.texture = "flame.tga"}}).AddPolygon(nozzle);
class FcModelWriter {
public:
    using FtUV = FcPoint<float>;

    enum eTextureFlag : uint32_t { kClamp = 3, kFiltered = 0x20, kWrapU = 0x100, kWrapV = 0x200 };

    /// A layer is drawn when it has a value above 0 or a texture.
    struct sLayer {
        float value = 0;
        std::string texture{};  ///< A file name; the engine looks for it beside the model.
        uint32_t flags = kFiltered;
    };

    struct sMaterial {
        std::string name{};  ///< "<glow channel=expression>" drives the glow layer.
        FcColour colour{1, 1, 1};
        float alpha = 1;
        sLayer base{.value = 1};
        sLayer reflection{};
        sLayer glow{};
        std::string environment_map{};  ///< A file name in "images/envmaps", with a three-letter extension.
    };

    struct sVertex {
        FcVector position{};
        FcVector normal{};
        std::array<FtUV, 3> uv{};  ///< For the base, reflection and glow layers; only those with textures are written.
    };

    /// One material with its triangles, which run clockwise when seen from the front.
    struct sPart {
        /// A flat, convex polygon. `uvs`, if given, has a pair for each point and serves all layers.
        sPart& AddPolygon(const std::vector<FcVector>& points, const std::vector<FtUV>& uvs = {});
        /// Each face shows the whole texture.
        sPart& AddBox(const FcVector& min, const FcVector& max);

        sMaterial material{};
        std::vector<sVertex> vertices{};
        std::vector<uint16_t> indices{};
        /// Target n belongs to morph channel n, and has a position and a normal for each vertex. Where a part has fewer
        /// targets than another, its own vertices stand in.
        std::vector<std::vector<sVertex>> morph_targets{};
    };

    struct sMorphKey {
        uint32_t frame = 0;  ///< At 25 a second.
        float value = 0;
        bool spline = false;
        float tension = 0;
        float continuity = 0;
        float bias = 0;
    };

    /// The reference is good until the next part is added.
    sPart& AddPart(const sMaterial& material);
    /// There must be a key. The engine names the channel in lower case, with its index appended.
    void AddMorphChannel(const std::string& name, const std::vector<sMorphKey>& keys);

    FtBytes Bytes() const;

private:
    struct sMorphChannel {
        std::string name;
        std::vector<sMorphKey> keys;
    };

    std::vector<std::string> TextureNames() const;
    void WriteMorphTargets(FcByteWriter& out, size_t target_count) const;
    void WriteMorphKeys(FcByteWriter& out) const;

    std::vector<sPart> m_parts;
    std::vector<sMorphChannel> m_morph_channels;
};
