#pragma once

#include "game/world/effects/TrailRibbon.h"

/// A rocket's trail, of 12 points.
class icRocketTrailAvatar : public FiSceneNode {
    ZELK_CLASS(icRocketTrailAvatar, FiSceneNode)

public:
    icRocketTrailAvatar() { SetRenderPosition(icTrailRibbon::kRenderPosition); }
    icRocketTrailAvatar(const icRocketTrailAvatar& other);

    std::unique_ptr<FcObject> Clone() const override;
    void OnPropertiesChanged() override { m_trail.OnPropertiesChanged(); }

    const icTrailRibbon& Trail() const { return m_trail; }

    void Prepare() override { m_trail.Prepare(*this); }
    void Build(FcSceneGraph& graph) override { m_trail.Build(*this, graph); }
    void Render(FcGraphicsEngine& engine) override { m_trail.Render(engine, *this); }

private:
    icTrailRibbon m_trail{12};
};
