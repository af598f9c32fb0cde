// The remote link, by which the player flies another ship while the own ship waits, and the developers'
// commands that act on the target.

#include "engine/sim/world/World.h"
#include "engine/utils/maths/Quaternion.h"
#include "game/app/client/Client.h"
#include "game/pilots/ai/AIServices.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/CPU.h"

namespace {

// The systems that a ship taken over by remote link is given when it lacks them.
constexpr const char* kRemoteSensor = "ini:/subsims/systems/nonplayer/nps_sensor";
constexpr const char* kRemoteAutorepair = "ini:/subsims/systems/nonplayer/nps_autorepair_destroyer";

// The user messages that tell the server of a link made and cut.
constexpr uint32_t kLinkMessage = 202;
constexpr uint32_t kSeverMessage = 203;

// Sim flags of the two ships.
constexpr uint32_t kAbandonedFlag = 0x20;
constexpr uint32_t kRemoteControlledFlag = FiSim::kSendUpdates;

// The HUD's display modes.
constexpr uint32_t kHUDFlightMode = 1;
constexpr uint32_t kHUDRemoteLinkMode = 2;

/// The orders of an abandoned ship that defends itself: persistent, from where it is, against anyone.
constexpr uint32_t kSelfDefenceOrderFlags = 0x111;

// The pointer owns the object until the cast proves it a subsim and the ship takes it over; an
// object of another type is destroyed on return and the ship stays as it was.
void AddSystem(icShip& ship, const char* path) {
    std::unique_ptr<FcObject> object = FcObject::Create(path);
    if (auto* subsim = FCast<FcSubsim>(object.get())) {
        object.release();
        ship.AddSubsim(subsim);
    }
}

}  // namespace

// Returns true only once the player flies the target. False covers a refusal, a link just cut and
// a request still waiting for the server, so a caller cannot take it for an error.
bool icPlayerPilot::RemoteLink(icShip* target) {
    icLog* log = Log();
    if (!target) {
        if (log)
            log->LogEvent(icLog::E_NoREMTarget);
        return false;
    }
    if (!target->HasRemoteProtocols()) {
        if (log)
            log->LogEvent(icLog::E_NoREMProtocol, target->Name());
        return false;
    }
    // With a link up, the call works as a toggle: it cuts the link and does not go on to the new
    // target, which takes another call.
    if (m_remote_piloting) {
        SeverRemoteLink();
        return false;
    }
    // A remote missile links by itself, possibly once the player's ship is gone.
    icShip* own = Ship();
    if (!own || own == target)
        return false;
    // In a client session the first call only asks the server. The swap below runs when the method
    // is called again with the acknowledgement set.
    if (iiSim::IsClientSession() && !m_server_acknowledged_remote_link) {
        if (icClient* client = icClient::Instance())
            client->AddUserMessage(kLinkMessage, own->RemoteID(), target->RemoteID(), FcString());
        return false;
    }
    m_remote_piloting = true;
    DisengageAutopilot(AP_Off, nullptr);
    // IDs are kept rather than pointers, because either ship may be gone by the time
    // SeverRemoteLink looks them up.
    m_true_ship = own->ID();
    m_remote_ship = target->ID();
    // The flag spans the whole exchange of pilots, so no return may come between here and the line
    // that clears it.
    m_changing_link = true;
    own->DetachPilot();
    own->SetSimFlag(kAbandonedFlag);
    // Only a missing system is added, so linking again to a ship that kept its additions does not
    // pile up copies.
    if (!target->Sensor())
        AddSystem(*target, kRemoteSensor);
    if (!target->Autorepair())
        AddSystem(*target, kRemoteAutorepair);
    target->AttachPilot(this);
    m_changing_link = false;
    if (m_server_acknowledged_remote_link) {
        target->SetNetRole(FiSim::eNetRole::Owned);
        target->SetSimFlag(kRemoteControlledFlag);
    }
    // This has to follow DetachPilot above, which leaves the own ship's seat free for the guard.
    // Without the program the ship waits with no pilot.
    if (own->HasProgram(icCPU::P_SelfDefence)) {
        auto* guard = new icAIPilot;
        own->AttachPilot(guard);
        icAITarget::cData data;
        data.SetTargetSim(0);
        data.m_order_flags = kSelfDefenceOrderFlags;
        data.SetFlag(icAITarget::cData::TargetSimSet);
        // Joining two enumerators with | gives a plain integer, hence the cast back to the flag
        // type.
        data.SetFlag(icAITarget::cData::eFlagsExt(icAITarget::cData::GenericTarget | icAITarget::cData::HoldPosition));
        if (icAIServices* services = icAIServices::Instance())
            services->GiveOrder(own, &icAIServices::Attack, &data);
    }
    m_remote_link_strength = 1;
    ResetThrottle();
    if (log)
        log->LogEvent(icLog::E_REMLinkCompleted, target->Name());
    if (icHUD* hud = icHUD::Instance())
        hud->SetMode(kHUDRemoteLinkMode);
    return true;
}

void icPlayerPilot::SeverRemoteLink() {
    if (!m_remote_piloting)
        return;
    DisengageAutopilot(AP_Off, nullptr);
    // Both ships are looked up before the IDs are zeroed below; either may come back null, and the
    // steps that follow allow for that.
    icShip* remote = FFind<icShip>(m_remote_ship);
    icShip* own = FFind<icShip>(m_true_ship);
    // The server hears only of a link it acknowledged, with 0 for a ship that no longer exists.
    // Clearing the flag makes the next RemoteLink in a client session ask again.
    if (m_server_acknowledged_remote_link) {
        if (remote) {
            remote->SetNetRole(FiSim::eNetRole::ReportingReplica);
            remote->ClearSimFlag(kRemoteControlledFlag);
        }
        if (icClient* client = icClient::Instance())
            client->AddUserMessage(kSeverMessage, own ? own->RemoteID() : 0, remote ? remote->RemoteID() : 0,
                                   FcString());
        m_server_acknowledged_remote_link = false;
    }
    m_remote_piloting = false;
    m_true_ship = 0;
    m_remote_ship = 0;
    m_changing_link = true;
    // The ship is left alone if another pilot has taken it meanwhile.
    if (icShip* ship = Ship(); ship && ship->Pilot() == this)
        ship->DetachPilot();
    // If the own ship is gone, nothing is attached below and the player ends up with no ship.
    SetShip(nullptr);
    if (own) {
        own->ClearSimFlag(kAbandonedFlag);
        // The guard that flew the ship meanwhile gives way.
        own->AttachPilot(this);
    }
    m_changing_link = false;
    m_remote_link_strength = 0;
    ResetThrottle();
    if (icLog* log = Log())
        log->LogEvent(icLog::E_REMLinkAborted);
    if (icHUD* hud = icHUD::Instance())
        hud->SetMode(kHUDFlightMode);
}

void icPlayerPilot::DestroyCurrentTarget() {
    const icPlayerContactList* list = icPlayerContactList::Instance();
    if (iiSim::IsClientSession() || !list)
        return;
    const icContact* target = list->Target();
    // A selected subtarget goes before the target that carries it; with neither, the ID is 0.
    const uint32_t id = list->SubTarget() != 0 ? list->SubTarget() : target ? target->sim : 0;
    FcObject* object = FFind<FcObject>(id);
    if (iiSim* sim = FCast<iiSim>(object)) {
        if (const icShip* ship = Ship())
            sim->SetLastAggressor(ship->ID());
        // Protection comes off before the damage, which is twice the maximum: a sim of 500 hit
        // points takes 1000.
        sim->SetIndestructible(false);
        sim->ApplyDamage(2 * sim->MaxHitPoints(), iiSim::DS_Catastrophic, sim->ID());
    } else if (iiShipSystem* system = FCast<iiShipSystem>(object)) {
        system->InflictDamage(2 * system->MaxHitPoints(), false);
    }
}

void icPlayerPilot::JumpToCurrentTarget() {
    const icPlayerContactList* list = icPlayerContactList::Instance();
    icShip* ship = Ship();
    FcWorld* world = FcWorld::ActiveWorld();
    const icContact* contact = list ? list->Target() : nullptr;
    const iiSim* target = contact ? FFind<iiSim>(contact->sim) : nullptr;
    if (iiSim::IsClientSession() || !ship || !target || !world)
        return;
    // The ship is first put right on the target and then moved clear, so the heading below must be
    // worked out from the position after that move.
    world->PlaceSim(ship, target->Position());
    world->MakeSimPositionSafe(*ship);
    ship->SetVelocity({0, 0, 0});
    ship->SetAngularVelocity({0, 0, 0});
    FcVector direction = FPositionSubtract(target->Position(), ship->Position());
    // The small push along z keeps the vector from being zero, which could not be normalised,
    // should both positions still coincide.
    direction.z += 0.01f;
    ship->SetOrientation(FRotationBetween(FcVector(0, 0, 1), direction.Normalised()));
}
