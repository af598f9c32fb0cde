/*
 * Holds a ribbon in a scene node and readies it again when copied.
 */
#include "game/world/effects/TrailAvatar.h"

icTrailAvatar::icTrailAvatar(uint32_t points) : m_trail(points) {
    SetRenderPosition(icTrailRibbon::kRenderPosition);
}

icTrailAvatar::icTrailAvatar(const icTrailAvatar& other) : FiSceneNode(other), m_trail(other.m_trail) {
    // The ribbon's copy leaves out its picture and interval, which this derives afresh.
    m_trail.OnPropertiesChanged();
}
