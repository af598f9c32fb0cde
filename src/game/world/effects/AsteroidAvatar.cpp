/*
 * Owns a body and has it update its avatar after the node's own Prepare.
 */
#include "game/world/effects/AsteroidAvatar.h"

#include "game/world/system/Planet.h"
#include "game/world/system/PlanetsAvatar.h"

ZELK_REGISTER(icAsteroidAvatar);

icAsteroidAvatar::icAsteroidAvatar() : m_p_body(std::make_unique<icPlanet>()) {}

icAsteroidAvatar::icAsteroidAvatar(const icAsteroidAvatar& other)
    : FiSceneNode(other), m_p_body(std::make_unique<icPlanet>()) {}

icAsteroidAvatar::~icAsteroidAvatar() {
    // The pass may not exist, hence the check; where it does, this node is taken out of it before
    // it goes.
    if (icPlanetsAvatar* pass = icPlanetsAvatar::Instance())
        pass->RemoveNode(this);
}

std::unique_ptr<FcObject> icAsteroidAvatar::Clone() const {
    return std::make_unique<icAsteroidAvatar>(*this);
}

void icAsteroidAvatar::Prepare() {
    FiSceneNode::Prepare();
    m_p_body->UpdateAvatar();
}
