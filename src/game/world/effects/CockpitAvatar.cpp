/*
 * Keeps a loaded cockpit scene fixed to the ship the player looks out of. Each frame Prepare
 * clears the shown flag and asks the viewer function for a ship, Place moves the node there and
 * sets the flag, and Build lets the children into the graph only if it is set, so Prepare has to
 * run before Build.
 */
#include "game/world/effects/CockpitAvatar.h"

#include "engine/graphics/loader/AvatarLoader.h"
#include "engine/sim/body/Sim.h"
#include "engine/sim/body/Subsim.h"
#include "engine/sim/world/World.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/presentation/director/Director.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/Crew.h"

ZELK_REGISTER(icCockpitAvatar);

icCockpitAvatar::icCockpitAvatar() {
    if (auto scene = FcAvatarLoader().Load(kScene, false, false, true))
        Adopt(std::move(scene));
}

const FiSim* icCockpitAvatar::PlayerViewer(const FcSubsim*& crew) {
    crew = nullptr;
    const icDirector* director = icDirector::Instance();
    const icPlayerPilot* pilot = icPlayerPilot::Instance();
    if (!director || !pilot || !director->CameraFlags().IsSet(icDirector::CF_COCKPIT) || pilot->IsRemotePiloting())
        return nullptr;
    const icShip* ship = pilot->Ship();
    if (!ship)
        return nullptr;
    if (const auto found = ship->Subsim(icCrew::StaticClassID()); !found.IsDone())
        crew = found.Current();
    return ship;
}

void icCockpitAvatar::Place(const FiSim& ship, const FcSubsim* crew) {
    FcDoubleVector position = crew ? crew->WorldPosition() : ship.Position();
    const FcUnitQuaternion orientation = crew ? crew->WorldOrientation() : ship.Orientation();
    // The focus is taken off while the position is still in doubles; narrowed to floats first, a
    // ship far from the origin would lose its fine position.
    if (const FcWorld* world = ship.World())
        position -= world->GraphicsFocus();
    SetTransform(FcVector(position), orientation);
    m_shown = true;
}

void icCockpitAvatar::Prepare() {
    FiSceneNode::Prepare();
    m_shown = false;
    const FcSubsim* crew = nullptr;
    if (const FiSim* ship = m_p_viewer(crew))
        Place(*ship, crew);
}

void icCockpitAvatar::Build(FcSceneGraph& graph) {
    if (m_shown)
        FiSceneNode::Build(graph);
}
