// Has a sim that has a create packet of its own read the bytes as its create packet and a run of update packets, on
// the side and in the role that the first byte picks, and then ticks its world. The kinds are a bare ship, the
// sample content's fitted fighter (guns, a missile rack and its systems, with and without an AI pilot), its cargo
// pod, a timed waypoint and a power-up.

#include "engine/resources/manager/ResourceManager.h"
#include "engine/sim/world/World.h"
#include "engine/utils/archive/BitArchive.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/sims/objects/CargoPod.h"
#include "game/sims/objects/PowerUp.h"
#include "game/sims/objects/Waypoints.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/weapons/Gun.h"
#include "game/sims/weapons/MissileMagazine.h"
#include "tests/support/FakeSession.h"
#include "tests/support/SteppedClock.h"
#include "tests/support/TestSim.h"

namespace {

constexpr std::chrono::milliseconds kFrame{16};
constexpr const char* kFighter = "ini:/sims/ships/multiplayer/grey_skua";
constexpr const char* kCargoPod = "ini:/sims/objects/cargo_pod";
constexpr const char* kCarrier = "Carrier";

enum eKind : uint8_t { K_BareShip, K_Fighter, K_AIFighter, K_CargoPod, K_TimedWaypoint, K_PowerUp, K_Kinds };

/// The fitted kinds come from the content's templates, built bare: their models are not what is tested here.
void StartContent() {
    FcResourceManager::m_search_paths = {FcString(ZELK_SAMPLE_CONTENT)};
    FcResourceManager::Instance().Initialise();
    FiSim::SetAvatarLoading(false);
    // As in the game, templates come through the prototype cache: a gun finds its projectile there, and without it
    // every gun of the content fails to build and a fighter comes out bare.
    FiSim::CreateCache();
}

iiSim* FromTemplate(const char* request) {
    std::unique_ptr<FiSim> sim = FiSim::Create(request);
    auto* made = FCast<iiSim>(sim.get());
    if (!made)
        std::abort();  // The content's own templates must make what they say.
    sim.release();
    return made;
}

template <typename T>
bool HasSubsimOf(const FiSim& sim) {
    for (const FcSubsim* subsim : sim.SubsimArray())
        if (FCast<T>(subsim))
            return true;
    return false;
}

/// The content's fighter, with the guns and the rack that its template fits.
icShip* Fighter() {
    auto* ship = FCast<icShip>(FromTemplate(kFighter));
    if (!ship || !HasSubsimOf<icCannon>(*ship) || !HasSubsimOf<icMissileMagazine>(*ship))
        std::abort();
    return ship;
}

iiSim* Make(eKind kind) {
    switch (kind) {
        case K_Fighter: return Fighter();
        case K_AIFighter: {
            icShip* ship = Fighter();
            ship->AttachPilot(new icAIPilot);
            return ship;
        }
        case K_CargoPod: return FromTemplate(kCargoPod);
        case K_TimedWaypoint: return new icTimedWaypoint;
        case K_PowerUp: return new icPowerUp;
        default: return new icShip;
    }
}

bool HasFiniteState(const iiSim& sim) {
    if (!FFinite(sim.Position()) || !FFinite(sim.Orientation()) || !FFinite(sim.Velocity()) ||
        !FFinite(sim.AngularVelocity()) || !std::isfinite(sim.HitPoints()) || !std::isfinite(sim.Brightness()))
        return false;
    const auto* ship = FCast<icShip>(&sim);
    return !ship || (std::isfinite(ship->Yoke().throttle) && FFinite(ship->Yoke().lateral));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartContent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using eNetRole = FiSim::eNetRole;
    if (size == 0)
        return 0;
    const uint8_t choices = data[0];
    constexpr eNetRole kRoles[] = {eNetRole::Owned, eNetRole::Replica, eNetRole::ReportingReplica, eNetRole::Proxy};

    SteppedClock clock;
    clock.StartTimers(kFrame);
    FakeSession session(choices & 1 ? FakeSession::kServer : FakeSession::kClient);
    FcWorld world;
    world.SetAsActiveWorld();
    world.Start();
    const auto kind = static_cast<eKind>((choices >> 4) % K_Kinds);
    iiSim* sim = Make(kind);
    auto* neighbour = new TestSim(100, 5);
    world.AddSim(sim);
    world.AddSim(neighbour);
    session.Replicate(*sim, kRoles[choices >> 1 & 3]);
    session.proxies[0] = neighbour->ID();
    if (kind == K_CargoPod) {
        // A pod's packet may name the ship that it hangs from, by its proxy or by its name.
        icShip* carrier = Fighter();
        carrier->SetName(kCarrier);
        world.AddSim(carrier);
        session.proxies[1] = carrier->ID();
    }

    FcBitArchive packets(FcArchive::eMode::Load);
    packets.SetBits(data + 1, (size - 1) * 8);
    if (choices & 8)
        sim->ReadCreatePacket(packets);
    for (int time = 0; !packets.HasFailed(); ++time)
        sim->ReadUpdatePacket(packets, static_cast<float>(time));
    if (!HasFiniteState(*sim))
        std::abort();

    clock.RunFrames(1, kFrame);
    world.Tick();
    return 0;
}
