#pragma once

#include <cstdint>
#include <memory>

#include "engine/graphics/scene/SceneNode.h"

class FcDetailLevelNode;
class FiSurface;

/// Shows one of its FcDetailLevelNode children, chosen afresh each frame by how much of the field of view the whole
/// subtree covers. Something very small becomes a grey box, and smaller still is not drawn. Its other children
/// always take part. The channel "hide" at exactly 1 hides the levels and the box.
///
/// The subtree is measured once, at the first Prepare.
class FcDetailSwitchNode : public FiSceneNode, public FcPooled<FcDetailSwitchNode> {
    ZELK_CLASS(FcDetailSwitchNode, FiSceneNode)

public:
    /// The detail value of something that fills the field of view.
    static float m_global_detail_scale;
    /// Shares of the field of view: below the first nothing is drawn, below the second the box.
    static float m_cull_detail;
    static float m_box_detail;

    /// A grey unit cube about the origin. Null without a device.
    static std::unique_ptr<FiSurface> CreateBoxLOD();

    FcDetailSwitchNode();
    FcDetailSwitchNode(const FcDetailSwitchNode& other);
    FcDetailSwitchNode& operator=(const FcDetailSwitchNode&) = delete;
    ~FcDetailSwitchNode() override;

    std::unique_ptr<FcObject> Clone() const override;

    void Prepare() override;
    void Build(FcSceneGraph& graph) override;
    void Render(FcGraphicsEngine& engine) override;

private:
    /// The box that all switches share, made if need be. Null without a device.
    static FiSurface* BoxLOD();
    static void ReleaseBoxLOD();

    void MeasureSubtree();
    float ProjectedSize() const;
    FcDetailLevelNode* FindLevel(float detail) const;

    static const FcMapKey<FcString> m_hide_channel;
    static FiSurface* m_p_box_lod;  ///< Owned. It goes with the last switch, or with the device.
    static uint32_t m_box_lod_ref_count;

    FcVector m_box_size;
    bool m_bounds_stale = true;
    FcDetailLevelNode* m_p_selected_level = nullptr;
    bool m_draw_box = false;
};
