#include "game/world/effects/TrailAvatar.h"

ZELK_REGISTER_ABSTRACT(icTrailAvatar, Property("texture", &icTrailAvatar::m_trail, &icTrailRibbon::m_texture),
                       Property("lifetime", &icTrailAvatar::m_trail, &icTrailRibbon::m_lifetime),
                       Property("min_radius", &icTrailAvatar::m_trail, &icTrailRibbon::m_min_radius),
                       Property("max_radius", &icTrailAvatar::m_trail, &icTrailRibbon::m_max_radius),
                       Property("tint", &icTrailAvatar::m_trail, &icTrailRibbon::m_tint),
                       Property("channel", &icTrailAvatar::m_trail, &icTrailRibbon::m_channel),
                       Property("stay_on", &icTrailAvatar::m_trail, &icTrailRibbon::m_stay_on));

icTrailAvatar::icTrailAvatar(uint32_t points) : m_trail(points) {
    SetRenderPosition(icTrailRibbon::kRenderPosition);
}

icTrailAvatar::icTrailAvatar(const icTrailAvatar& other) : FiSceneNode(other), m_trail(other.m_trail) {
    m_trail.OnPropertiesChanged();
}
