/*
 * Turns the engine's drawing requests into Direct3D calls and creates the plug-in's own surfaces,
 * shaders, primitives and textures. Loose vertices are cut into batches, written to a shared
 * vertex queue and drawn at once, while surfaces and captured primitives hold their own geometry
 * and are asked to render themselves. Objects of a foreign class are passed over and add no
 * triangles.
 */
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/utils/config/DeveloperMode.h"
#include "plugins/vidcore7/device/Conversions.h"
#include "plugins/vidcore7/device/GraphicsDeviceD3D.h"
#include "plugins/vidcore7/device/StateCache.h"
#include "plugins/vidcore7/device/Trace.h"
#include "plugins/vidcore7/geometry/DeviceVertex.h"
#include "plugins/vidcore7/geometry/PrimitiveD3D.h"
#include "plugins/vidcore7/geometry/SurfaceD3D.h"
#include "plugins/vidcore7/geometry/VertexQueueD3D.h"
#include "plugins/vidcore7/shading/ShaderD3D.h"

// Makes the queue for a vertex format on first use and keeps it for later calls, so the reference
// outlives the call.
fcVertexQueueD3D& fcGraphicsDeviceD3D::VertexQueue(uint32_t format) {
    std::unique_ptr<fcVertexQueueD3D>& queue = m_vertex_queues[format];
    if (!queue)
        queue = std::make_unique<fcVertexQueueD3D>(format, fcVertexQueueD3D::kUsualCapacity);
    return *queue;
}

void fcGraphicsDeviceD3D::RenderVertices(ePrimitiveType type, const FcArray<sVertex>& vertices) {
    if (!m_p_device)
        return;
    // A surface with additive passes leaves the fog colour dimmed.
    if (FogEnabled())
        FSetRenderState(D3DRENDERSTATE_FOGCOLOR, FPackColour(FcGraphicsEngine::Instance().FogParameters().m_colour));

    fcVertexQueueD3D& queue = VertexQueue(sDeviceVertex::kFormat);
    // A list longer than the queue's capacity is drawn in several batches. If a lock fails, the
    // remaining batches are given up, but those already drawn stay in the frame.
    for (fcVertexBatcher batch(type, vertices, queue.Capacity()); batch.Next();) {
        uint32_t* room = queue.Lock(batch.VertexCount());
        if (!room)
            return FTraceVidcore(kLogProgress, "Vertex queue lock failed\n");
        batch.Write(VertexOffset(), room);
        // The queue has to be unlocked before the device may draw from it. Unlock also gives the
        // position of the batch's first vertex within the buffer.
        m_p_device->DrawPrimitiveVB(TranslatePrimitiveType(type), queue.Buffer(), queue.Unlock(), batch.VertexCount());
        if (FcDeveloperMode::m_enabled)
            m_counters.direct_triangles += batch.PrimitiveCount();
    }
}

uint32_t fcGraphicsDeviceD3D::RenderSurfaces(FiSurface* const* surfaces, uint32_t count) {
    uint32_t triangles = 0;
    for (FiSurface* surface : std::span(surfaces, count)) {
        // The cast gives null for a surface that is not this plug-in's, and such a surface is
        // skipped.
        if (auto* own = FCast<fcSurfaceD3D>(surface))
            triangles += own->Render();
    }
    return triangles;
}

uint32_t fcGraphicsDeviceD3D::RenderPrimitive(FiPrimitive& primitive) {
    const auto* own = FCast<fcPrimitiveD3D>(&primitive);
    return own ? own->Render() : 0;
}

std::unique_ptr<FiPrimitive> fcGraphicsDeviceD3D::CapturePrimitive(ePrimitiveType type,
                                                                   const FcArray<sVertex>& vertices) {
    auto primitive = std::make_unique<fcPrimitiveD3D>();
    primitive->Build(type, vertices);
    return primitive;
}

std::unique_ptr<FiSurface> fcGraphicsDeviceD3D::CreateSurface() {
    return std::make_unique<fcSurfaceD3D>();
}

std::unique_ptr<FiShader> fcGraphicsDeviceD3D::CreateShader() {
    return std::make_unique<fcShaderD3D>();
}

FiTextureImage* fcGraphicsDeviceD3D::LoadTexture(const FcString& request, const FcString& alpha_request,
                                                 eTextureType type, eTextureQuality quality, bool mipmaps) {
    // Load takes nothing but the request, so the other parameters travel through this global and
    // must be in place before the call. Mipmaps need both the caller's wish and the setting.
    g_texture_load_parameters = {request, alpha_request, type, quality, mipmaps && m_settings.use_mipmaps};
    return FcResourceManager::Instance().Load<FiTextureImage>(request);
}
