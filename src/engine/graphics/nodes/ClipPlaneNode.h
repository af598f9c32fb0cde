#pragma once

#include "engine/graphics/scene/SceneNode.h"
#include "engine/utils/maths/Plane.h"

/// Cuts away whatever of the models below it lies behind a plane, as when a ship passes through a jump gate. Flares
/// and particles are not cut. The engine has just one such plane, so these nodes do not nest: after an inner one,
/// nothing is clipped.
class FcClipPlaneNode : public FiSceneNode, public FcPooled<FcClipPlaneNode> {
    ZELK_CLASS(FcClipPlaneNode, FiSceneNode)

public:
    FcClipPlaneNode() = default;
    /// A copy does not take the plane.
    FcClipPlaneNode(const FcClipPlaneNode& other) : FiSceneNode(other), m_enabled(other.m_enabled) {}

    std::unique_ptr<FcObject> Clone() const override;

    bool Enabled() const { return m_enabled; }
    void Enable(bool enabled) { m_enabled = enabled; }

    /// In world space. Until it is set, everything is in front of it.
    const FcPlane& Plane() const { return m_plane; }
    void SetPlane(const FcPlane& plane) { m_plane = plane; }
    /// The normal is the third column of the orientation.
    void SetPlane(const FcVector& position, const FcMatrix3x3& orientation) {
        SetPlane(FcPlane::FromPointAndNormal(position, orientation.Column(2)));
    }

    void Prepare() override;
    void Build(FcSceneGraph& graph) override;
    void Render(FcGraphicsEngine& engine) override;
    void PostRender() override;

private:
    void StartClipping() const;
    static void StopClipping();

    bool m_enabled = true;
    FcPlane m_plane{0, 0, 0, 1};
};
