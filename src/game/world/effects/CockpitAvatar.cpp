#include "game/world/effects/CockpitAvatar.h"

#include "engine/graphics/loader/AvatarLoader.h"
#include "engine/sim/body/Sim.h"
#include "engine/sim/body/Subsim.h"
#include "engine/sim/world/World.h"

ZELK_REGISTER(icCockpitAvatar);

icCockpitAvatar::icCockpitAvatar() {
    if (auto scene = FcAvatarLoader().Load(kScene, false, false, true))
        Adopt(std::move(scene));
}

void icCockpitAvatar::Place(const FiSim& ship, const FcSubsim* crew) {
    FcDoubleVector position = crew ? crew->WorldPosition() : ship.Position();
    const FcUnitQuaternion orientation = crew ? crew->WorldOrientation() : ship.Orientation();
    if (const FcWorld* world = ship.World())
        position -= world->GraphicsFocus();
    SetTransform(FcVector(position), orientation);
    m_shown = true;
}

void icCockpitAvatar::Prepare() {
    FiSceneNode::Prepare();
    m_shown = false;
    const FcSubsim* crew = nullptr;
    if (const FiSim* ship = m_p_viewer ? m_p_viewer(crew) : nullptr)
        Place(*ship, crew);
}

void icCockpitAvatar::Build(FcSceneGraph& graph) {
    if (m_shown)
        FiSceneNode::Build(graph);
}
