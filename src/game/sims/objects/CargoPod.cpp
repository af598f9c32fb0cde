/*
 * Runs the pod's own ticks only while it has no parent, and carries its docking across the network
 * in the create packet. The writer adds a docked bit to the base's data, then a bit that says how
 * the parent is named, then its identifier or its name. The reader takes them back in the same
 * order, finds the parent among the local sims and docks to it. A change to either side has to be
 * matched in the other, or the bits that follow are misread.
 */
#include "game/sims/objects/CargoPod.h"

#include "engine/frame/script/Args.h"
#include "engine/frame/script/ScriptEngine.h"
#include "engine/graphics/scene/SceneNode.h"
#include "engine/sim/client/Client.h"
#include "engine/sim/server/ServerResolver.h"
#include "engine/sim/world/World.h"
#include "engine/utils/archive/BitArchive.h"
#include "game/world/cluster/CapsuleSpace.h"

ZELK_REGISTER(icCargoPod, Property("cargo", &icCargoPod::m_cargo));

const FcString icCargoPod::m_moving_channel_name("moving");

icCargoPod::icCargoPod() {
    SetSensorType(eSensorType(2));
    SetType(T_CargoPod);
}

icCargoPod::icCargoPod(const icCargoPod& other) : icShip(other), m_cargo(other.m_cargo) {}

std::unique_ptr<FcObject> icCargoPod::Clone() const {
    return std::make_unique<icCargoPod>(*this);
}

bool icCargoPod::Load(const FcINIFile& file) {
    if (!icShip::Load(file))
        return false;
    // The channel is added at 0 once the base has loaded, ready for Simulate to drive; a pod
    // without an avatar loads just as well.
    if (FiSceneNode* avatar = Avatar())
        avatar->AddChannel(m_moving_channel_name, 0);
    return true;
}

bool icCargoPod::CanCollide() const {
    // The spewer flag wins over whatever the base would answer, so the pod stays out of collisions
    // until SetOnSpewer(false).
    return !m_on_spewer && FiSim::CanCollide();
}

void icCargoPod::Think(float seconds) {
    if (!StrongParent())
        icShip::Think(seconds);
}

void icCargoPod::Simulate(float seconds) {
    // A killed pod is let through even while it has a parent, so the base's simulation still runs
    // for it.
    if (StrongParent() && !IsKilled())
        return;
    icShip::Simulate(seconds);
    // The channel follows the presence of a pilot, not the speed: a pod drifting without one shows
    // 0.
    if (FiSceneNode* avatar = Avatar())
        avatar->SetChannelValue(m_moving_channel_name, Pilot() ? 1.0f : 0.0f);
}

uint32_t icCargoPod::CycleSubTarget(int& index) const {
    FcScriptEngine::Instance().CallFunction(kTagFunction, FcArgs::Of(int32_t(ID())));
    // The caller is told that nothing was picked: index -1 and sub-target 0, whatever index came
    // in.
    index = -1;
    return 0;
}

void icCargoPod::WriteCreatePacket(FcBitArchive& archive) {
    icShip::WriteCreatePacket(archive);
    bool docked = IsDocked();
    archive.SerialiseBit(docked);
    // An undocked pod's packet ends with the single 0 bit; the reader stops at the same place.
    if (!docked)
        return;
    const FiSim* parent = Parent();
    uint32_t parent_id = parent ? parent->ID() : 0;
    // Without a server to name the parent by identifier, the name is the only thing both sides share.
    const FcServerResolver* resolver = FcServerResolver::Instance();
    // The identifier is sent only if the resolver knows it. A missing resolver or an unknown
    // identifier both lead to the name, which is empty when there is no parent.
    bool by_id = resolver && resolver->ResolveProxyID(parent_id) != 0;
    archive.SerialiseBit(by_id);
    if (by_id) {
        archive << parent_id;
    } else {
        FcString name = parent ? parent->Name() : FcString();
        archive << name;
    }
}

iiSim* icCargoPod::FindDockingSim(FcBitArchive& archive) {
    bool by_id = false;
    archive.SerialiseBit(by_id);
    if (by_id) {
        uint32_t id = 0;
        archive << id;
        // Without a client the identifier cannot be mapped to a sim here.
        const FcClient* client = FcClient::Instance();
        return client && !archive.HasFailed() ? FFind<iiSim>(client->ResolveProxyID(id)) : nullptr;
    }
    FcString name;
    archive << name;
    FcWorld* world = FcWorld::ActiveWorld();
    // An incomplete read, a missing world or a sim of another kind gives null, and the pod is then
    // left undocked.
    return world && !archive.HasFailed() ? FCast<iiSim>(world->FindFirstSimWithNameAndClass(name, 0)) : nullptr;
}

void icCargoPod::ReadCreatePacket(FcBitArchive& archive) {
    icShip::ReadCreatePacket(archive);
    if (archive.HasFailed())
        return;
    bool docked = false;
    archive.SerialiseBit(docked);
    if (!docked || archive.HasFailed())
        return;
    iiSim* dock = FindDockingSim(archive);
    // A pod cannot hang on itself, so a packet that resolves to this very sim is ignored.
    if (!dock || dock == this)
        return;
    icCapsuleSpace* space = icCapsuleSpace::Instance();
    // The cast comes before the question, so the capsule space is asked about ships only. The
    // answer is kept in a variable because the effect taken off before docking must be put back
    // after it, by the same decision.
    const bool respawning = space && FCast<icShip>(dock) && space->IsRespawning(dock);
    if (respawning)
        space->DetachEffect(*dock);
    Dock(dock);
    // Called after Dock, so the script finds the pod already docked; it gets the pod's identifier
    // first, then the dock's.
    if (const FcClient* client = FcClient::Instance())
        FcScriptEngine::Instance().CallFunction(client->PackageName() + ".ClientCargoDock",
                                                FcArgs::Of(int32_t(ID()), int32_t(dock->ID())));
    if (respawning)
        space->AttachEffect(*dock);
}
