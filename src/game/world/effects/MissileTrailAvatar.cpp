#include "game/world/effects/MissileTrailAvatar.h"

ZELK_REGISTER(icMissileTrailAvatar, ZELK_TRAIL_PROPERTIES(icMissileTrailAvatar));

icMissileTrailAvatar::icMissileTrailAvatar(const icMissileTrailAvatar& other)
    : FiSceneNode(other), m_trail(other.m_trail) {
    m_trail.OnPropertiesChanged();
}

std::unique_ptr<FcObject> icMissileTrailAvatar::Clone() const {
    return std::make_unique<icMissileTrailAvatar>(*this);
}
