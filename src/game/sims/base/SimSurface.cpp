// Points on a sim's visible surface, taken from the vertices of its avatar's models, where sub-explosions go off.

#include "engine/graphics/device/Surface.h"
#include "engine/graphics/model/Model.h"
#include "engine/graphics/nodes/DetailLevelNode.h"
#include "engine/graphics/nodes/ModelNode.h"
#include "engine/graphics/scene/SceneNode.h"
#include "engine/utils/maths/Scalar.h"
#include "game/RandomIndex.h"
#include "game/sims/base/Sim.h"

namespace {

/// A detail level that shows only at this distance is a stand-in, not the visible surface.
constexpr float kStandInDetailLevel = 1.0f;

/// The models searched last, kept between searches so that their array keeps its room.
FcCompactArray<iiSim::sModelData>& Models() {
    // One list serves all sims, so its records hold only until the next search. A search must
    // clear it first and must not start another while walking it.
    static FcCompactArray<iiSim::sModelData> models;
    return models;
}

// The point takes the full transform, but the normal only the rotation, since moving a direction
// would spoil it. A vertex with a near-zero normal uses its own position instead, which points
// away from the model's origin and can still be normalised.
void PointAndNormal(const iiSim::sModelData& record, FiSurface::iVertexIterator& vertex, FcDoubleVector& point,
                    FcVector& normal) {
    const FcVector position = *vertex.Position();
    point = FcDoubleVector(position * record.transform);
    FcVector n = *vertex.Normal();
    if (n.LengthSquared() < kTolerance)
        n = position;
    normal = (n * record.orientation).Normalised();
}

}  // namespace

void iiSim::FindModels(const FiSceneNode& node, FcCompactArray<sModelData>& models) {
    node.ForEachChild([&models](FiSceneNode& child) {
        if (const auto* level = FCast<FcDetailLevelNode>(&child); level && level->Max() == kStandInDetailLevel)
            return;
        if (const auto* model_node = FCast<FcModelNode>(&child); model_node && model_node->Model()) {
            sModelData record;
            record.model = model_node->Model();
            // The transforms are those of this moment, so the records do not follow a sim that
            // moves afterwards.
            model_node->FindWorldTransform(record.transform);
            model_node->FindWorldOrientation(record.orientation);
            models.Add(record);
        }
        FindModels(child, models);
    });
}

// Draws a model, then one of its surfaces, then a vertex, so a vertex on a sparse surface comes up
// more often than one on a dense surface. There is no second try: an empty draw gives false even
// if another model has points. The outputs are written only on success.
bool iiSim::FindSurfacePoint(FcGenericVector<double>& point, FcGenericVector<float>& normal) const {
    if (!Avatar())
        return false;
    auto& models = Models();
    models.Clear();
    FindModels(*Avatar(), models);
    if (models.IsEmpty())
        return false;
    const sModelData& record = models[FRandomIndex(models.Count())];
    const auto& surfaces = record.model->Surfaces();
    if (surfaces.IsEmpty())
        return false;
    FiSurface* surface = surfaces[FRandomIndex(surfaces.Count())];
    // A surface with no vertices has no point to give.
    const uint32_t count = surface ? surface->VertexCount() : 0;
    if (count == 0)
        return false;
    const std::unique_ptr<FiSurface::iVertexIterator> vertex = surface->CreateVertexIterator();
    vertex->First();
    // The iterator can only step forward, so the drawn index is walked off one by one; a draw of 0
    // keeps the first vertex.
    for (uint32_t skip = FRandomIndex(count); skip > 0 && !vertex->IsDone(); --skip)
        vertex->Next();
    if (vertex->IsDone())
        return false;
    PointAndNormal(record, *vertex, point, normal);
    return true;
}

// Gives the first vertex found within range, not the nearest, so the result depends on the order
// of models, surfaces and vertices.
bool iiSim::FindSurfacePointNear(const FcGenericVector<double>& near, float range, FcGenericVector<double>& point,
                                 FcGenericVector<float>& normal) const {
    if (!Avatar())
        return false;
    auto& models = Models();
    models.Clear();
    FindModels(*Avatar(), models);
    for (const sModelData& record : models) {
        // Brings the point into the model's space once, instead of each vertex into the world. The
        // subtraction is done in double and only the small remainder becomes a float, which keeps
        // precision far from the world's origin.
        const FcVector local =
            FcVector(near - FcDoubleVector(record.transform.Translation())) * record.orientation.Inverse();
        for (FiSurface* surface : record.model->Surfaces()) {
            if (!surface)
                continue;
            const std::unique_ptr<FiSurface::iVertexIterator> vertex = surface->CreateVertexIterator();
            for (vertex->First(); !vertex->IsDone(); vertex->Next()) {
                const FcVector d = local - *vertex->Position();
                // The cheap box test throws out most vertices before the exact one. With a range
                // of 10, an offset of (8, 8, 0) passes the box, but 128 is more than 100, so it
                // fails the sphere.
                if (std::fabs(d.x) <= range && std::fabs(d.y) <= range && std::fabs(d.z) <= range &&
                    d.LengthSquared() <= range * range) {
                    PointAndNormal(record, *vertex, point, normal);
                    return true;
                }
            }
        }
    }
    return false;
}
