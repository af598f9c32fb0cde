// Plays a hostile peer to the game's own client and server: the world information that names the map and the
// package, then a run of events of a network game (broadcast lines, user messages, destructions and shots) with
// names and identifiers taken from the bytes, in a star system of the sample content with two fitted fighters.
// Every name that a peer can send also goes through the checks that guard files, resources and script functions,
// which must hold what they promise.

#include "engine/sim/body/Subsim.h"
#include "engine/sim/world/World.h"
#include "fuzz/ClientMachine.h"
#include "game/app/client/NetworkFire.h"
#include "game/app/client/NetworkNames.h"
#include "game/app/server/Server.h"
#include "game/career/Log.h"
#include "game/sims/ship/Ship.h"
#include "game/world/system/SolarSystem.h"

namespace {

constexpr std::chrono::milliseconds kFrame{16};
constexpr const char* kFighter = "ini:/sims/ships/multiplayer/grey_skua";
constexpr uint32_t kFighters = 2;
/// At most this many events an input, so that one input stays quick.
constexpr int kMaxEvents = 64;

enum eEvent : uint8_t {
    E_Broadcast,
    E_UserMessage,
    E_SimDestruction,
    E_ClientFire,
    E_ServerFire,
    E_TargetSubsystem,
    E_Tick,
    E_Events
};

/// The server, with the operation that a client's reported shot reaches.
class cServer : public icServer {
public:
    using icServer::OnFire;
};

void StartContent() {
    StartSampleContent();
    (void)OssianFile();
}

/// The name checks keep their word whatever they are given.
void CheckNames(const FcString& name) {
    const std::string_view text(name.CString(), name.Length());
    if (icNetworkNames::IsPackageName(name) &&
        (text.empty() || text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") !=
                             std::string_view::npos))
        std::abort();
    if (icNetworkNames::IsSafeRequest(name) && text.find("..") != std::string_view::npos)
        std::abort();
    if (icNetworkNames::IsSoundRequest(name) && (!icNetworkNames::IsSafeRequest(name) || !text.starts_with("sound:")))
        std::abort();
    if (icNetworkNames::IsTemplateRequest(name) &&
        (!icNetworkNames::IsSafeRequest(name) || FcResourceManager::Type(name) != FcString("ini")))
        std::abort();
    const FcString player = icNetworkNames::PlayerName(name);
    if (!player.IsEmpty() && FcString(icNetworkNames::kPlayerNamePrefix) + player != name)
        std::abort();
    if (player.IsEmpty() && icNetworkNames::IsPlayerShipName(name))
        std::abort();
}

/// One of the world's sims, or an identifier that is none.
uint32_t PickID(cFuzzBytes& bytes, const FcWorld& world) {
    const uint8_t pick = bytes.Byte();
    if (pick & 0x80 || world.SimCount() == 0)
        return bytes.Word();
    return world.Sims().begin()[pick % world.SimCount()]->ID();
}

/// A subsim's own name on a sim of the world, or a name from the bytes.
FcString PickSubsimName(cFuzzBytes& bytes, uint32_t sim_id) {
    const uint8_t pick = bytes.Byte();
    const FiSim* sim = FFind<FiSim>(sim_id);
    if (pick & 0x80 || !sim || sim->SubsimArray().Count() == 0)
        return bytes.ShortText();
    return sim->SubsimArray()[pick % sim->SubsimArray().Count()]->Name();
}

/// A shot resolves to the target or to one of the target's own subsims, never to a part of anything else.
void CheckTargetSubsystem(uint32_t target_id, const FcString& name) {
    const uint32_t resolved = icNetworkFire::ResolveTargetSubsystem(target_id, name);
    if (resolved == target_id)
        return;
    const FiSim* target = FFind<FiSim>(target_id);
    if (!target)
        std::abort();
    for (const FcSubsim* subsim : target->SubsimArray())
        if (subsim->ID() == resolved)
            return;
    std::abort();
}

void Play(cFuzzBytes& bytes, icClient& client, icSolarSystem& system, SteppedClock& clock) {
    for (int event = 0; event < kMaxEvents && !bytes.IsEmpty(); ++event) {
        switch (static_cast<eEvent>(bytes.Byte() % E_Events)) {
            case E_Broadcast: {
                const auto type = static_cast<eBcastMessageType>(bytes.Byte() % 5);
                const uint32_t sender = PickID(bytes, system);
                const FcString text = bytes.ShortText();
                CheckNames(text);
                client.ForwardBroadcastMessage(text, sender, type);
                break;
            }
            case E_UserMessage: {
                const uint32_t type = bytes.Word();
                const uint32_t first = PickID(bytes, system);
                const uint32_t second = PickID(bytes, system);
                client.OnUserMessage(type, first, second, bytes.ShortText());
                break;
            }
            case E_SimDestruction: {
                const uint32_t victim = PickID(bytes, system);
                const uint32_t attacker = PickID(bytes, system);
                if (FiSim* sim = FFind<FiSim>(victim); sim && system.ContainsSim(sim))
                    client.OnSimDestruction(sim, attacker);
                break;
            }
            case E_ClientFire:
            case E_ServerFire: {
                const bool on_server = bytes.Byte() & 1;
                const uint32_t firer = PickID(bytes, system);
                const FcString weapon = PickSubsimName(bytes, firer);
                const uint32_t target = PickID(bytes, system);
                const FcString part = PickSubsimName(bytes, target);
                CheckNames(weapon);
                if (on_server) {
                    // A server in the same process takes the machine's identity for as long as it lives.
                    const uint8_t machine = FcRegistry::Instance().UniqueMachineID();
                    {
                        cServer server;
                        server.OnFire(firer, weapon, target, part);
                    }
                    FcRegistry::Instance().SetUniqueMachineID(machine);
                    FcClient::m_p_instance = &client;
                } else {
                    client.OnFire(firer, weapon, target, part);
                }
                break;
            }
            case E_TargetSubsystem: {
                const uint32_t target = PickID(bytes, system);
                CheckTargetSubsystem(target, PickSubsimName(bytes, target));
                break;
            }
            case E_Tick:
            case E_Events:
                clock.RunFrames(1, kFrame);
                system.Tick();
                break;
        }
    }
}

/// Hears of the world that the bytes name, as a client that has just joined, and builds it if it can.
void HearOfWorld(cFuzzBytes& bytes, icClient& client, sClientMachine& machine) {
    const FcString map_file = bytes.ShortText();
    const FcString package = bytes.ShortText();
    CheckNames(map_file);
    CheckNames(package);
    // No map at all builds the single player's start system, as any game does: slow, and no peer's doing. The wire
    // form ends a name at its first zero byte.
    if (map_file.IsEmpty() || map_file.CString()[0] == '\0')
        return;
    machine.Join(client, map_file, package);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartContent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cFuzzBytes bytes({data, size});
    sClientMachine machine(kFrame);
    icLog log;
    icClient client;
    HearOfWorld(bytes, client, machine);

    // The events happen in a system of the content's own, whatever became of the named world.
    icSolarSystem system;
    system.Build(OssianFile(), "map:/geog/farreach/ossian");
    FcWorld* const previous = FcWorld::m_p_active_world;
    system.SetAsActiveWorld();
    system.Start();
    for (uint32_t i = 0; i < kFighters; ++i) {
        std::unique_ptr<FiSim> ship = FiSim::Create(kFighter);
        if (!FCast<icShip>(ship.get()))
            std::abort();  // The content's own fighter must be one.
        ship->SetName(FcString::Formatted("%sFighter%u", icNetworkNames::kPlayerNamePrefix, i));
        system.PlaceSim(ship.release(), {1000.0 * i, 0, 0});
    }
    Play(bytes, client, system, machine.clock);
    FcWorld::m_p_active_world = previous;
    client.Terminate();
    return 0;
}
