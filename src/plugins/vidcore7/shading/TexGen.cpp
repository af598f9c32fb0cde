/*
 * Has the device generate texture coordinates for highlights and decals, by a generator and a
 * texture matrix on one stage. A highlight looks up its texture by the camera-space reflection
 * vector, centred on the first distant light. A decal is laid flat across the surface's bounding
 * box, facing along the axis nearest to the average normal.
 */
#include "plugins/vidcore7/shading/TexGen.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/device/Surface.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/utils/geometry/Bounds.h"
#include "plugins/vidcore7/device/Conversions.h"
#include "plugins/vidcore7/device/Globals.h"
#include "plugins/vidcore7/device/StateCache.h"
#include "plugins/vidcore7/geometry/Mesh.h"

namespace {

enum eAxis : size_t { kX, kY, kZ };

struct sDecalAxes {
    eAxis u = kX;
    eAxis v = kY;
};

/// The matrix that takes a vector p to the texture coordinates (p . u + offset.x, p . v + offset.y).
FcMatrix4x4 Projection(const FcVector& u, const FcVector& v, const FcPoint<float>& offset) {
    // Vectors multiply from the left, so u and v are columns and the offset is the last row.
    return {u.x, v.x, 0, 0, u.y, v.y, 0, 0, u.z, v.z, 0, 0, offset.x, offset.y, 0, 1};
}

void Generate(uint32_t stage, const FiShader::cLayer& layer, uint32_t generator, const FcMatrix4x4& matrix) {
    FSetStageState(stage, D3DTSS_TEXCOORDINDEX, layer.TexCoordSet() | generator);
    FSetStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    g_p_d3d_device->SetTransform(static_cast<TransformState>(D3DTRANSFORMSTATE_TEXTURE0 + stage), FToMatrix4(matrix));
}

FcVector Perpendicular(const FcVector& direction) {
    // A direction along X has no cross product with X, but has one with Y. The last axis is
    // reached just for a direction of almost no length. The result is not normalised.
    for (const FcVector& axis : {FcVector::AxisX(), FcVector::AxisY()}) {
        if (const FcVector across = FCrossProduct(direction, axis); FApproximateLength(across) >= kTolerance)
            return across;
    }
    return FCrossProduct(direction, FcVector::AxisZ());
}

/// The two axes across the normal, with u along the longer side of the box.
sDecalAxes ChooseDecalAxes(const FcVector& normal, const FcVector& size) {
    // The sign does not matter, just the largest component. For a normal of (0, 0, -1) and a box
    // of 4 by 2 in X and Y, u starts as Y and v as X, and they swap because 4 is more than 2. A
    // zero normal counts as facing along X.
    const FcVector facing(std::abs(normal.x), std::abs(normal.y), std::abs(normal.z));
    sDecalAxes axes{kZ, kX};
    if (facing.z > facing.x && facing.z > facing.y)
        axes = {kY, kX};
    else if (facing.y <= facing.x)
        axes = {kZ, kY};
    return size[axes.v] > size[axes.u] ? sDecalAxes{axes.v, axes.u} : axes;
}

/// The vector whose dot product with an offset in the box runs from 0 to 1 along one axis.
FcVector AcrossBox(eAxis axis, const FcVector& size) {
    FcVector across;
    // A box from 2 to 6 gives 0.25; with the caller's offset of -0.5, 2 goes to 0 and 6 to 1. A
    // flat axis gives 0 instead of a division by zero.
    across[axis] = size[axis] > 0 ? 1 / size[axis] : 0;
    return across;
}

}  // namespace

bool SetUpSpecularTexGen(uint32_t stage, const FiShader::cLayer& layer) {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    const auto& lights = engine.ActiveLights();
    const auto* sun = std::ranges::find(lights, FcRenderTypes::LT_Distant, &FcRenderTypes::sLight::m_type);
    if (sun == lights.end())
        return false;

    constexpr float kMiddle = 0.5f;
    // The generated reflection vectors are in camera space, so the light has to be too.
    const FcVector light = engine.WorldToCamera().TransformVector(sun->m_direction);
    const FcVector u = Perpendicular(light);
    const FcVector v = FCrossProduct(light, u);
    // A reflection along the light has no part along u or v and lands on the middle of the
    // texture, (0.5, 0.5); one at right angles to it lands half a texture away.
    FcMatrix4x4 onto_highlight =
        Projection(FApproximatelyNormalised(u) * kMiddle, FApproximatelyNormalised(v) * kMiddle, {kMiddle, kMiddle});
    onto_highlight(kZ, kZ) = 1;
    Generate(stage, layer, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR, onto_highlight);
    return true;
}

void SetUpDecalTexGen(uint32_t stage, const FiShader::cLayer& layer, FiSurface& surface) {
    FcBounds box = surface.Bounds();
    if (!box.IsValid())
        box.Set({-1, -1, -1}, {1, 1, 1});

    const sDecalAxes axes = ChooseDecalAxes(surface.AverageNormal(), box.Size());
    const FcVector u = AcrossBox(axes.u, box.Size());
    const FcVector v = AcrossBox(axes.v, box.Size());
    const FcMatrix4x4 onto_box = Projection(u, v, {-FDotProduct(box.Min(), u), -FDotProduct(box.Min(), v)});
    // Positions are generated in camera space but the box is in the surface's own, so the matrix
    // first takes them back there. The engine must hold this surface's transform by now.
    Generate(stage, layer, D3DTSS_TCI_CAMERASPACEPOSITION, FcGraphicsEngine::Instance().CameraToLocal() * onto_box);
}
