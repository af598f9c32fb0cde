// Handing geometry to the device: immediate primitives, captured primitives and surfaces.

#include <utility>

#include "engine/graphics/device/GraphicsDevice.h"
#include "engine/graphics/device/Primitive.h"
#include "engine/graphics/renderer/GraphicsEngine.h"

namespace {

/// The blend that honours the vertices' alpha and is otherwise most like this one.
FcRenderTypes::eBlend WithAlpha(FcRenderTypes::eBlend blend) {
    switch (blend) {
        case FcRenderTypes::B_None: return FcRenderTypes::B_AlphaPlusInvAlpha;
        case FcRenderTypes::B_OnePlusOne: return FcRenderTypes::B_AlphaPlusOne;
        default: return blend;
    }
}

/// From 0 where the fog starts to 1 where it ends.
float FogDensity(const FcRenderTypes::sFogParameters& fog, float depth) {
    if (depth <= fog.m_start)
        return 0;
    return depth <= fog.m_end ? (depth - fog.m_start) / (fog.m_end - fog.m_start) : 1;
}

}  // namespace

void FcGraphicsEngine::AddVertices(const sVertex* vertices, uint32_t count) {
    m_vertices.Reserve(m_vertices.Count() + count);
    for (const sVertex& vertex : std::span(vertices, count))
        m_vertices.Add(vertex);
}

void FcGraphicsEngine::End() {
    FiGraphicsDevice* device = FiGraphicsDevice::Instance();
    if (!device || m_vertices.IsEmpty() || GlobalAlpha() == 0)
        return;

    // Fog would add its colour to an additive primitive, which would then glow instead of vanishing.
    const eBlend blend = PolygonState().m_blend;
    const bool fade_in_fog = FogEnabled() && (blend == B_OnePlusOne || blend == B_AlphaPlusOne);
    if (fade_in_fog) {
        FadeVerticesByFog();
        EnableFog(false);
    }
    if (fade_in_fog || GlobalAlpha() < 1)
        SetBlend(WithAlpha(blend));

    DispatchState(false);
    device->RenderVertices(m_primitive_type, m_vertices);

    SetBlend(blend);
    if (fade_in_fog)
        EnableFog(true);
}

void FcGraphicsEngine::FadeVerticesByFog() {
    const float visibility = 1 - FogDensity(FogParameters(), TransformLocalToCameraZ(m_vertices[0].Position()));
    const bool uses_alpha = PolygonState().m_blend == B_AlphaPlusOne;
    for (sVertex& vertex : m_vertices)
        vertex.state.alpha = uses_alpha ? vertex.state.alpha * visibility : visibility;
}

std::unique_ptr<FiPrimitive> FcGraphicsEngine::Capture() {
    FiGraphicsDevice* device = FiGraphicsDevice::Instance();
    return device ? device->CapturePrimitive(m_primitive_type, m_vertices) : nullptr;
}

uint32_t FcGraphicsEngine::RenderPrimitive(FiPrimitive& primitive) {
    FiGraphicsDevice* device = FiGraphicsDevice::Instance();
    if (!device)
        return 0;
    DispatchState(false);
    const uint32_t triangles = device->RenderPrimitive(primitive);
    m_triangles += triangles;
    return triangles;
}

uint32_t FcGraphicsEngine::RenderSurfaces(FiSurface* const* surfaces, uint32_t count) {
    FiGraphicsDevice* device = FiGraphicsDevice::Instance();
    if (!device)
        return 0;

    // Shaders set the polygon state themselves: it need not be sent first, and cannot be trusted afterwards.
    constexpr uint32_t kSharedWithSurfaces = kStateGeometry | kStateFog | kStateFill;
    m_dirty &= kSharedWithSurfaces;
    m_reset_pending = false;
    DispatchState(false);
    if (std::exchange(m_lights_pending, false))
        device->SetLights(m_active_lights);

    m_dirty = ~kSharedWithSurfaces;
    const uint32_t triangles = device->RenderSurfaces(surfaces, count);
    m_reset_pending = true;
    m_triangles += triangles;
    return triangles;
}
