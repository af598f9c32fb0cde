// Plays a hostile peer to the game's own client and server: the world information that names the map and the
// package, then a run of events of a network game (broadcast lines, user messages, destructions and shots) with
// names and identifiers taken from the bytes, in a star system of the sample content with two fitted fighters.
// Every name that a peer can send also goes through the checks that guard files, resources and script functions,
// which must hold what they promise.

#include <span>
#include <string_view>

#include "engine/resources/manager/ResourceManager.h"
#include "engine/sim/body/Subsim.h"
#include "engine/sim/net/ControlMessages.h"
#include "engine/sim/world/World.h"
#include "engine/utils/object/Registry.h"
#include "engine/utils/streams/DiskFile.h"
#include "game/app/client/Client.h"
#include "game/app/client/NetworkFire.h"
#include "game/app/client/NetworkNames.h"
#include "game/app/server/Server.h"
#include "game/career/Comms.h"
#include "game/career/Log.h"
#include "game/sims/ship/Ship.h"
#include "game/world/system/SolarSystem.h"
#include "game/world/system/SystemFile.h"
#include "tests/support/LoopbackDevice.h"
#include "tests/support/SteppedClock.h"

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

/// What is left of the input, read from the front; an empty input reads as zeros.
class cBytes {
public:
    explicit cBytes(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    bool IsEmpty() const { return m_bytes.empty(); }
    uint8_t Byte() {
        if (m_bytes.empty())
            return 0;
        const uint8_t value = m_bytes.front();
        m_bytes = m_bytes.subspan(1);
        return value;
    }
    uint32_t Word() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | Byte();
        return value;
    }
    /// A length byte and that many bytes.
    FcString Text() {
        const size_t length = std::min<size_t>(Byte(), m_bytes.size());
        const std::string_view text(reinterpret_cast<const char*>(m_bytes.data()), length);
        m_bytes = m_bytes.subspan(length);
        return FcString(text);
    }

private:
    std::span<const uint8_t> m_bytes;
};

/// The server, with the operation that a client's reported shot reaches.
class cServer : public icServer {
public:
    using icServer::OnFire;
};

/// The content's system of Ossian, read once: its bodies are built again for every input.
const icSystemFile& OssianFile() {
    static icSystemFile file = [] {
        icSystemFile read;
        FcDiskFile disk;
        if (!disk.Open(FcString(ZELK_OSSIAN_SYSTEM), FiFile::kRead) || !read.Read(disk))
            std::abort();
        return read;
    }();
    return file;
}

/// The sims are built bare from cached prototypes: their models are not what is tested here.
void StartContent() {
    FcResourceManager::m_search_paths = {FcString(ZELK_SAMPLE_CONTENT)};
    FcResourceManager::Instance().Initialise();
    FiSim::SetAvatarLoading(false);
    FiSim::CreateCache();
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
uint32_t PickID(cBytes& bytes, const FcWorld& world) {
    const uint8_t pick = bytes.Byte();
    if (pick & 0x80 || world.SimCount() == 0)
        return bytes.Word();
    return world.Sims().begin()[pick % world.SimCount()]->ID();
}

/// A subsim's own name on a sim of the world, or a name from the bytes.
FcString PickSubsimName(cBytes& bytes, uint32_t sim_id) {
    const uint8_t pick = bytes.Byte();
    const FiSim* sim = FFind<FiSim>(sim_id);
    if (pick & 0x80 || !sim || sim->SubsimArray().Count() == 0)
        return bytes.Text();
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

void Play(cBytes& bytes, icClient& client, icSolarSystem& system, SteppedClock& clock) {
    for (int event = 0; event < kMaxEvents && !bytes.IsEmpty(); ++event) {
        switch (static_cast<eEvent>(bytes.Byte() % E_Events)) {
            case E_Broadcast: {
                const auto type = static_cast<eBcastMessageType>(bytes.Byte() % 5);
                const uint32_t sender = PickID(bytes, system);
                const FcString text = bytes.Text();
                CheckNames(text);
                client.ForwardBroadcastMessage(text, sender, type);
                break;
            }
            case E_UserMessage: {
                const uint32_t type = bytes.Word();
                const uint32_t first = PickID(bytes, system);
                const uint32_t second = PickID(bytes, system);
                client.OnUserMessage(type, first, second, bytes.Text());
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
void HearOfWorld(cBytes& bytes, icClient& client, LoopbackDevice& device) {
    const FcString map_file = bytes.Text();
    const FcString package = bytes.Text();
    CheckNames(map_file);
    CheckNames(package);
    // No map at all builds the single player's start system, as any game does: slow, and no peer's doing. The wire
    // form ends a name at its first zero byte.
    if (map_file.IsEmpty() || map_file.CString()[0] == '\0')
        return;
    client.InitialiseMultiPlayer(0);
    client.Start();
    client.Tick();
    device.Receive(FiNetworkDevice::kServerMachine,
                   FMakePtr<FmMultiplayWorldInfo>(77, icClient::kProtocolVersion, map_file, package, "", false));
    client.Tick();
    client.Tick();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartContent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cBytes bytes({data, size});
    SteppedClock clock;
    clock.StartTimers(kFrame);
    LoopbackDevice host;
    LoopbackDevice device;
    host.HostSession("Fuzz", 0, 8);
    FiNetworkDevice::m_p_instance = &device;
    icComms::Create();
    icLog log;
    {
        icClient client;
        HearOfWorld(bytes, client, device);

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
        Play(bytes, client, system, clock);
        FcWorld::m_p_active_world = previous;
        client.Terminate();
    }
    icComms::Destroy();
    FiNetworkDevice::m_p_instance = nullptr;
    FcRegistry::Instance().SetUniqueMachineID(0);
    return 0;
}
