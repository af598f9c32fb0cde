/*
 * Loads a model, hands its surfaces to the engine for drawing and makes bump-mapped clones.
 * m_surfaces holds plain pointers in drawing order, while m_held_surfaces shares the ownership, so
 * a surface must be in the second for as long as the first or a layer channel points to it.
 */
#include "engine/graphics/model/Model.h"

#include "engine/graphics/device/VertexDeclaration.h"
#include "engine/graphics/model/LWOConverter.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/resources/formats/LWO.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/utils/config/DeveloperMode.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"

bool FcModel::m_optimise_on_load = true;
int32_t FcModel::m_shader_quality = 2;
FcModel::eTextureQuality FcModel::m_global_quality = FcRenderTypes::TQ_Normal;
bool FcModel::m_generate_texture_basis = false;

ZELK_REGISTER(FcModel, StaticProperty("optimise_on_load", &m_optimise_on_load),
              StaticProperty("shader_quality", &m_shader_quality));
ZELK_RESOURCE_TYPE(FcModel, "model", "qxo;lwo");

bool FcModel::Load(FiFile* stream) {
    static FcStatisticTimer timer("Model load", FcStatisticRegistry::Instance().LoadTimer());
    const FcScopedTimer timing(timer);

    DeleteSurfaceData();
    // The old surfaces are gone by now, so a failed load leaves the model empty. An LWO file ends
    // up here too, since ConvertToModel refuses it.
    if (!stream || (!LoadQXO(stream) && !LoadLWO(stream)))
        return false;

    m_radius = 0;
    for (FiSurface* surface : m_surfaces)
        m_radius = std::max(m_radius, surface->Radius());
    return true;
}

// Asks the surfaces at every call, whereas Radius() returns what was stored.
FcBounds FcModel::Bounds() const {
    FcBounds bounds;
    for (FiSurface* surface : m_surfaces)
        bounds += surface->Bounds();
    return bounds;
}

bool FcModel::LoadLWO(FiFile* stream) {
    FcLWO object;
    return object.LoadLWO(*stream) && FcLWOConverter().ConvertToModel(object, *this);
}

void FcModel::Default() {
    DeleteSurfaceData();
    if (!FcDeveloperMode::IsEnabled())
        m_radius = 0;
}

void FcModel::Render(FcGraphicsEngine& engine) const {
    engine.RenderSurfaces(m_surfaces.Data(), m_surfaces.Count());
}

void FcModel::Render() const {
    Render(FcGraphicsEngine::Instance());
}

void FcModel::TransformBaseGeometry(const FcArray<FcMatrix4x4>& transforms) {
    for (FiSurface* surface : m_surfaces)
        surface->TransformBaseGeometry(transforms);
}

std::unique_ptr<FcModel> FcModel::CloneBumpMapped() const {
    const FcVertexDeclaration with_basis{FcVertexDeclaration::VC_Position, FcVertexDeclaration::VC_Normal,
                                         FcVertexDeclaration::VC_TexCoord2, FcVertexDeclaration::VC_Basis};

    auto clone = std::make_unique<FcModel>();
    clone->m_layer_channels = m_layer_channels;
    // The clone also holds the original surfaces, because its layer channels point into their
    // shaders and it may draw some of them itself. It can therefore outlive this model.
    clone->m_held_surfaces = m_held_surfaces;
    clone->m_morph_channels = m_morph_channels;
    clone->m_radius = m_radius;
    for (FiSurface* surface : m_surfaces) {
        if (std::unique_ptr<FiSurface> copy = FClone(*surface)) {
            copy->SetVertexDeclaration(with_basis);
            // Inserting at the end keeps the drawing order, with copies and shared surfaces mixed
            // as they come.
            clone->InsertSurface(clone->m_surfaces.Count(), std::move(copy));
        } else {
            // A plain pointer is enough here, as the holders copied above keep the surface alive.
            clone->m_surfaces.Add(surface);
        }
    }
    return clone;
}

void FcModel::InsertSurface(uint32_t index, std::unique_ptr<FiSurface> surface) {
    // The plain pointer has to be taken first, as the move leaves the unique_ptr null.
    m_surfaces.Insert(index, surface.get());
    m_held_surfaces.Add(std::move(surface));
}

// The owners are released last, so no pointer in the other lists outlives its surface. A surface
// that a clone also holds lives on.
void FcModel::DeleteSurfaceData() {
    m_layer_channels.Clear();
    m_morph_channels.Clear();
    m_surfaces.Clear();
    m_held_surfaces.Clear();
}
