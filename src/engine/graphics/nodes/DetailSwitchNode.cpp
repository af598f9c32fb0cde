/*
 * Picks one level of detail for a subtree from the angle that its bounding sphere fills. Prepare
 * measures the subtree once, then settles on a level, the shared box or nothing; Build and Render
 * only carry out that choice, so Prepare must come first. Children that are not levels bypass the
 * choice. The box surface is shared by all switches and counted by their constructors and
 * destructor.
 */
#include "engine/graphics/nodes/DetailSwitchNode.h"

#include <cmath>

#include "engine/graphics/device/GraphicsDevice.h"
#include "engine/graphics/device/VertexDeclaration.h"
#include "engine/graphics/nodes/DetailLevelNode.h"
#include "engine/graphics/nodes/ModelNode.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/graphics/scene/SceneGraph.h"
#include "engine/utils/geometry/Bounds.h"

namespace {

/// An object fills only part of its bounds, so the box that stands in for it is smaller.
constexpr float kBoxFill = 0.8f;
constexpr FcColour kBoxTint{0.35f, 0.35f, 0.35f};
/// The length of a normal's components. Rounded as the box has always been, just short of 1 / sqrt(3).
constexpr float kCornerNormal = 0.57735f;

constexpr FcVector kBoxCorners[] = {{-1, -1, -1}, {-1, 1, 1}, {-1, 1, -1}, {-1, -1, 1},
                                    {1, -1, -1},  {1, 1, 1},  {1, 1, -1},  {1, -1, 1}};
constexpr uint16_t kBoxIndices[] = {0, 1, 2, 0, 3, 1, 0, 2, 6, 4, 0, 6, 4, 6, 5, 7, 4, 5,
                                    0, 4, 3, 7, 3, 4, 2, 1, 6, 6, 1, 5, 7, 5, 1, 3, 7, 1};

/// A class derived from the level node does not count as one.
bool IsLevel(const FiSceneNode& node) {
    // The exact match also makes the static_cast in FindLevel valid.
    return node.DynamicClass() == FcDetailLevelNode::StaticClass();
}

/// Adds the models at and below a node, each as the nearest switch above it sees it.
void AddModelBounds(const FiSceneNode& node, const FcMatrix4x4& to_switch, FcBounds& total) {
    if (const auto* model_node = FCast<FcModelNode>(&node); model_node && model_node->Model()) {
        if (FcBounds bounds = model_node->Model()->Bounds(); bounds.IsValid()) {
            // The start matrix is the identity, so the switch's own transform is left out of the
            // total.
            bounds.Transform(to_switch);
            total += bounds;
        }
    }
    for (const FiSceneNode* child : node.ChildNodes())
        AddModelBounds(*child, FCast<FcDetailSwitchNode>(child) ? FcMatrix4x4() : child->LocalTransform() * to_switch,
                       total);
}

}  // namespace

float FcDetailSwitchNode::m_global_detail_scale = 0.35f;
float FcDetailSwitchNode::m_cull_detail = 0.005f;
float FcDetailSwitchNode::m_box_detail = 0.015f;
const FcMapKey<FcString> FcDetailSwitchNode::m_hide_channel("hide");
FiSurface* FcDetailSwitchNode::m_p_box_lod = nullptr;
uint32_t FcDetailSwitchNode::m_box_lod_ref_count = 0;

ZELK_REGISTER(FcDetailSwitchNode, StaticProperty("global_detail_scale", &m_global_detail_scale),
              StaticProperty("cull_detail", &m_cull_detail), StaticProperty("box_detail", &m_box_detail));

std::unique_ptr<FiSurface> FcDetailSwitchNode::CreateBoxLOD() {
    std::unique_ptr<FiSurface> surface = FiSurface::Create();
    if (!surface)
        return nullptr;

    if (std::unique_ptr<FiShader> shader = FiShader::Create()) {
        auto layer = std::make_unique<FiShader::cLayer>(FiShader::cLayer::OP_Add);
        layer->SetTint(kBoxTint);
        layer->Flags().Set(FiShader::cLayer::kSurfaceMap);
        shader->AddLayer(std::move(layer));
        surface->SetShader(std::move(shader));
    }

    FcArray<FcVector> vertices;
    for (const FcVector& corner : kBoxCorners) {
        // Position and normal alternate, in the order that the declaration below names them.
        // Corners of 1 and -1 are halved to give sides of length 1. The faces share the eight
        // corners, so each normal points out along a diagonal.
        vertices.Add(corner * 0.5f);
        vertices.Add(corner * kCornerNormal);
    }
    surface->SetGeometry(std::size(kBoxCorners), vertices.Data(),
                         {FcVertexDeclaration::VC_Position, FcVertexDeclaration::VC_Normal}, std::size(kBoxIndices),
                         kBoxIndices);
    return surface;
}

FiSurface* FcDetailSwitchNode::BoxLOD() {
    // Being a local static, the hook is registered once, at the first call.
    static const FiGraphicsDevice::cReleaseHook release_with_device(ReleaseBoxLOD);
    if (!m_p_box_lod)
        m_p_box_lod = CreateBoxLOD().release();
    return m_p_box_lod;
}

void FcDetailSwitchNode::ReleaseBoxLOD() {
    // The pointer is cleared as well, so that the next BoxLOD call makes a new surface instead of
    // returning a deleted one.
    delete std::exchange(m_p_box_lod, nullptr);
}

FcDetailSwitchNode::FcDetailSwitchNode() {
    ++m_box_lod_ref_count;
    SetRenderPosition(FcSceneGraph::kDetailBoxPosition);
    BoxLOD();
}

// Only the base is copied. The bounds of the copy start out stale, so it measures its own subtree,
// and it is counted because its destructor will count down.
FcDetailSwitchNode::FcDetailSwitchNode(const FcDetailSwitchNode& other) : FiSceneNode(other) {
    ++m_box_lod_ref_count;
}

FcDetailSwitchNode::~FcDetailSwitchNode() {
    if (--m_box_lod_ref_count == 0)
        ReleaseBoxLOD();
}

std::unique_ptr<FcObject> FcDetailSwitchNode::Clone() const {
    return std::make_unique<FcDetailSwitchNode>(*this);
}

void FcDetailSwitchNode::Prepare() {
    // The base Prepare is not called, because it would prepare every level and not just the chosen
    // one.
    SetFlags(kAllStale);
    ForEachChild([](FiSceneNode& child) {
        if (!IsLevel(child))
            child.Prepare();
    });
    // Cleared before the early returns below, so that Build does not show last frame's choice for
    // a hidden or culled subtree.
    m_p_selected_level = nullptr;
    m_draw_box = false;

    // The flag is cleared as it is read, which is why the measuring happens once.
    if (std::exchange(m_bounds_stale, false))
        MeasureSubtree();
    if (!IsVisible() || ChannelValue(m_hide_channel) == 1)
        return;

    const float size = ProjectedSize();
    if (size < m_cull_detail)
        return;
    // With the default limits, a share of 0.01 lies between 0.005 and 0.015 and gets the box.
    m_draw_box = size < m_box_detail;
    // At the default scale a share of 1 gives a detail of 0.35, and a share of 3 gives 1.05,
    // clamped to 1. If no level covers the value, the result is null and no level is shown.
    if (!m_draw_box)
        m_p_selected_level = FindLevel(FClamped(m_global_detail_scale * size, 0, 1));
    if (m_p_selected_level)
        m_p_selected_level->Prepare();
}

void FcDetailSwitchNode::Build(FcSceneGraph& graph) {
    ForEachChild([&](FiSceneNode& child) {
        if (!IsLevel(child))
            child.Build(graph);
    });
    if (m_draw_box)
        graph.PushOntoDisplayList(this);
    else if (m_p_selected_level)
        m_p_selected_level->Build(graph);
}

void FcDetailSwitchNode::Render(FcGraphicsEngine& engine) {
    FiSurface* box = BoxLOD();
    if (!box)
        return;
    // Stretches the unit cube to the measured size, so that one surface serves every switch.
    engine.ConcatenateTransform(FcMatrix4x4(FcVector(), FcMatrix3x3(), m_box_size));
    engine.ActivateLights(true);
    engine.RenderSurfaces(&box, 1);
}

void FcDetailSwitchNode::MeasureSubtree() {
    float radius = 0;
    FindSubtreeWorldRadius(radius);
    // The radius found is in world space, so the node's scale is divided out before it is stored:
    // 30 at a scale of 3 is kept as 10. A scale of 0 skips the division.
    if (const float scale = LargestComponent(Scale()); scale > 0)
        radius /= scale;
    SetRadius(radius);
    SetFlags(kStaleRadius);

    FcBounds bounds;
    AddModelBounds(*this, {}, bounds);
    // Bounds of 10 by 4 by 20 give a box of 8 by 3.2 by 16. Without any model the sphere decides:
    // a radius of 5 gives a cube with sides of 8.
    m_box_size = (bounds.IsValid() ? bounds.Size() : FcVector(radius, radius, radius) * 2) * kBoxFill;
}

/// The share of the field of view that the bounding sphere covers.
float FcDetailSwitchNode::ProjectedSize() const {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    const float depth = engine.TransformWorldToCameraZ(WorldPosition());
    // At or behind the camera the quotient would be useless, so twice the tangent of the half
    // angle is used. That comes out above the whole field of view, and the subtree is not culled.
    // Otherwise a radius of 10 at depth 100 spans about 0.2 radians.
    const float tangent = depth >= kTolerance ? WorldRadius() / depth : 2 * engine.Camera().m_tan_half_fov;
    return 2 * std::atan(tangent) / engine.Camera().m_field_of_view;
}

FcDetailLevelNode* FcDetailSwitchNode::FindLevel(float detail) const {
    for (FiSceneNode* child : ChildNodes()) {
        auto* level = IsLevel(*child) ? static_cast<FcDetailLevelNode*>(child) : nullptr;
        // Open below and closed above, so neighbours with the ranges 0 to 0.5 and 0.5 to 1 do not
        // both claim 0.5; it belongs to the first. Where ranges overlap, the earlier child wins.
        if (level && level->Min() < detail && detail <= level->Max())
            return level;
    }
    return nullptr;
}
