#pragma once

#include <cstdint>

#include "engine/utils/containers/Array.h"
#include "engine/utils/maths/Point.h"
#include "engine/utils/maths/Polygon.h"

/// Texture coordinates from the projection of a LightWave texture layer. `axis` holds the layer's
/// FcLWO::eTextureFlag bits, of which x counts before y and y before z; `size` and `centre` are the layer's; the
/// wraps say how often the texture repeats. The polygon forms replace `uvs` with one pair for each point.
class FcUVGenerator {
public:
    using FtUV = FcPoint<float>;

    /// The part of a full turn that a texture covers, in degrees.
    struct sCylinderInfo {
        int32_t start_angle = 0;
        int32_t end_angle = 0;
    };

    static void PlanarMapping(FcArray<FtUV>& uvs, const FcPolygon& polygon, uint32_t axis, const FcVector& size,
                              const FcVector& centre);

    /// Without `info` the texture covers a whole turn.
    static void CylindericalMapping(FcArray<FtUV>& uvs, const FcPolygon& polygon, const sCylinderInfo* info,
                                    float u_wrap, uint32_t axis, const FcVector& size, const FcVector& centre);

    static void SphericalMapping(FcArray<FtUV>& uvs, const FcPolygon& polygon, float u_wrap, float v_wrap,
                                 uint32_t axis, const FcVector& size, const FcVector& centre);
    static void SphericalMapping(const FcVector& point, uint32_t axis, const FcVector& size, const FcVector& centre,
                                 float u_wrap, float v_wrap, FtUV& uv);
};
