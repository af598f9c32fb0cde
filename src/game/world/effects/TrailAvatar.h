#pragma once

#include "game/world/effects/TrailRibbon.h"

/// A scene node that shows an exhaust trail as its own: the missile's and the rocket's trails are this, each with
/// the number of points its ribbon keeps. The ribbon's settings are the node's properties.
class icTrailAvatar : public FiSceneNode {
    ZELK_CLASS(icTrailAvatar, FiSceneNode)

public:
    icTrailAvatar(const icTrailAvatar& other);

    void OnPropertiesChanged() override { m_trail.OnPropertiesChanged(); }

    const icTrailRibbon& Trail() const { return m_trail; }

    void Prepare() override { m_trail.Prepare(*this); }
    void Build(FcSceneGraph& graph) override { m_trail.Build(*this, graph); }
    void Render(FcGraphicsEngine& engine) override { m_trail.Render(engine, *this); }

protected:
    explicit icTrailAvatar(uint32_t points);

private:
    icTrailRibbon m_trail;
};
