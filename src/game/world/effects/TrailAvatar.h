#pragma once

#include "game/world/effects/TrailRibbon.h"

/// A scene node that shows an exhaust trail as its own: the missile's and the rocket's trails are this, each with
/// the number of points its ribbon keeps. The ribbon's settings are the node's properties. It is a C++ base only:
/// each trail registers as a scene node, with the properties below.
class icTrailAvatar : public FiSceneNode {
public:
    icTrailAvatar(const icTrailAvatar& other);

    void OnPropertiesChanged() override { m_trail.OnPropertiesChanged(); }

    const icTrailRibbon& Trail() const { return m_trail; }

    void Prepare() override { m_trail.Prepare(*this); }
    void Build(FcSceneGraph& graph) override { m_trail.Build(*this, graph); }
    void Render(FcGraphicsEngine& engine) override { m_trail.Render(engine, *this); }

protected:
    explicit icTrailAvatar(uint32_t points);

    icTrailRibbon m_trail;
};

/// The properties of a trail's registration: the settings of its ribbon.
#define ZELK_TRAIL_PROPERTIES(Class)                                           \
    Property("texture", &Class::m_trail, &icTrailRibbon::m_texture),           \
        Property("lifetime", &Class::m_trail, &icTrailRibbon::m_lifetime),     \
        Property("min_radius", &Class::m_trail, &icTrailRibbon::m_min_radius), \
        Property("max_radius", &Class::m_trail, &icTrailRibbon::m_max_radius), \
        Property("tint", &Class::m_trail, &icTrailRibbon::m_tint),             \
        Property("channel", &Class::m_trail, &icTrailRibbon::m_channel),       \
        Property("stay_on", &Class::m_trail, &icTrailRibbon::m_stay_on)
