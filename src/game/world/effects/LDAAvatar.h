#pragma once

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/graphics/scene/SceneNode.h"
#include "engine/utils/memory/Pool.h"

/// The flash of a hit on a ship's LDA shield: a glowing cone that opens out and fades, and is gone after a second.
/// Its file also draws the cones and glowing discs of the other effects. Hits start them by the hundred, so they come
/// from a pool of their own.
class icLDAAvatar : public FiSceneNode, public FcPooled<icLDAAvatar> {
    ZELK_CLASS(icLDAAvatar, FiSceneNode)

public:
    static constexpr uint32_t kRenderPosition = 25;
    static constexpr uint32_t kSectors = 16;

    /// An open cone of sixteen sectors from a rim of radius `r` at z = 0 to an apex at z = `height`, in the
    /// caller's colour, polygon state and transform. Each sector shows the whole width of the texture.
    static void DrawCone(float r, float height, float apex_alpha, float rim_alpha, float apex_v, float rim_v);
    /// A disc that glows white at its centre and fades to black at its rim. A negative `f` turns it half over.
    /// It leaves the colour black.
    static void DrawGlowDisc(FcGraphicsEngine& engine, float f, float radius);

    icLDAAvatar();
    icLDAAvatar(const icLDAAvatar& other);
    ~icLDAAvatar() override;

    std::unique_ptr<FcObject> Clone() const override;

    float Age() const { return m_age; }

    /// Deletes the node once it is a second old.
    void Prepare() override;
    void Build(FcSceneGraph& graph) override;
    void Render(FcGraphicsEngine& engine) override;

private:
    static constexpr float kLifetime = 1;

    float m_age = 0;  ///< Seconds.
};
