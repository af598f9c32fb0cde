#include "game/world/effects/RocketTrailAvatar.h"

ZELK_REGISTER(icRocketTrailAvatar, ZELK_TRAIL_PROPERTIES(icRocketTrailAvatar));

icRocketTrailAvatar::icRocketTrailAvatar(const icRocketTrailAvatar& other)
    : FiSceneNode(other), m_trail(other.m_trail) {
    m_trail.OnPropertiesChanged();
}

std::unique_ptr<FcObject> icRocketTrailAvatar::Clone() const {
    return std::make_unique<icRocketTrailAvatar>(*this);
}
