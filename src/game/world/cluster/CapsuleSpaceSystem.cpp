/*
 * Holds the player's ship during a capsule jump and draws the tunnel around it.
 * BelongsToPlayerShip decides what enters: AddSim keeps those sims and gives them their tunnel
 * motion, and forwards the rest to the non-player world, which therefore has to be set before sims
 * arrive. The tunnel model lives as long as the system, its sound only between OnBecomeActive and
 * OnBecomeInactive, and Render adds both to the scene.
 */
#include "game/world/cluster/CapsuleSpaceSystem.h"

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/graphics/scene/SceneGraph.h"
#include "engine/graphics/scene/SceneNode.h"
#include "engine/sim/body/Sim.h"
#include "engine/sim/net/NetworkDevice.h"
#include "game/app/client/Client.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/presentation/director/Director.h"
#include "game/sims/ship/Ship.h"
#include "game/world/effects/CapsuleSpaceAvatar.h"
#include "game/world/effects/CockpitAvatar.h"
#include "game/world/system/PlayerShip.h"

ZELK_REGISTER(icCapsuleSpaceSystem);

icCapsuleSpaceSystem::icCapsuleSpaceSystem() {
    if (FiNetworkDevice::IsNotServerSession())
        m_p_tunnel = std::make_unique<icCapsuleSpaceAvatar>();
}

icCapsuleSpaceSystem::~icCapsuleSpaceSystem() = default;

bool icCapsuleSpaceSystem::BelongsToPlayerShip(const FiSim* sim) {
    const FiSim* ship = icPlayerShip::Get();
    if (!ship)
        return false;
    // Identity is tested before the link, so the ship itself counts even when it is weakly
    // parented. Below it, one weak link on the way up is enough to say no. A null sim skips the
    // loop.
    for (; sim; sim = sim->Parent()) {
        if (sim == ship)
            return true;
        if (sim->IsWeaklyParented())
            return false;
    }
    return false;
}

void icCapsuleSpaceSystem::AddSim(FiSim* sim) {
    if (!BelongsToPlayerShip(sim)) {
        // A null sim fails the test as well and is dropped here. With no non-player world set, the
        // sim is added to no world.
        if (sim && m_p_non_player_world)
            m_p_non_player_world->AddSim(sim);
        return;
    }
    icSolarSystem::AddSim(sim);
    sim->SetAngularVelocity({});
    sim->SetOrientation({});
    // Nothing steers in the tunnel: the ship only drifts down it.
    if (icShip* ship = FCast<icShip>(sim))
        ship->EnableDrift(true);
    // What hangs from the ship goes with it; the ship itself flies down the tunnel.
    const bool attached = sim->StrongParent() != nullptr;
    sim->SetVelocity(attached ? FcVector() : FcVector(0, 0, kTunnelSpeed));
}

void icCapsuleSpaceSystem::RemoveSim(FiSim* sim) {
    icSolarSystem::RemoveSim(sim);
    // Ends the drift that AddSim began, also for a ship carried by the player's. The test runs
    // after the base removal, so it needs the parent links to be still in place.
    if (auto* ship = FCast<icShip>(sim); ship && BelongsToPlayerShip(ship))
        ship->EnableDrift(false);
}

void icCapsuleSpaceSystem::OnBecomeActive() {
    if (!FiNetworkDevice::IsNotServerSession())
        return;
    m_p_tunnel_sound = FCast<FiSceneNode>(FcObject::Create(kTunnelSound));
}

void icCapsuleSpaceSystem::OnBecomeInactive() {
    m_p_tunnel_sound.reset();
}

void icCapsuleSpaceSystem::Render(FiSim*) {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.SetClipPlanes(kNearClip, kFarClip);
    FcSceneGraph& graph = SceneGraph();
    graph.Begin();
    if (!m_p_tunnel) {
        graph.End();
        return;
    }
    // The tunnel goes where the camera is and never turns with it.
    m_p_tunnel->SetTransform(engine.Camera().m_position, FcUnitQuaternion());
    graph.Add(m_p_tunnel.get());
    if (m_p_tunnel_sound)
        graph.Add(m_p_tunnel_sound.get());
    graph.Add(icClient::CockpitAvatar());
    // From the cockpit only the tunnel shows, unless the player flies another ship by remote link.
    const icDirector* director = icDirector::Instance();
    const icPlayerPilot* pilot = icPlayerPilot::Instance();
    const bool cockpit = director && director->CameraFlags().IsSet(icDirector::CF_COCKPIT);
    const bool remote = pilot && pilot->IsRemotePiloting();
    // An outside view, or no director at all, draws the ship too. The graph is still open at this
    // point, holding the tunnel, sound and cockpit; this branch calls neither Render nor End on
    // it.
    if (FiSim* ship = icPlayerShip::Get(); ship && ship->World() == this && (!cockpit || remote)) {
        FcWorld::Render(ship);
        return;
    }
    graph.Render();
    graph.End();
}
