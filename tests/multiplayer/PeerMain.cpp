// One machine of a test game. It runs frames in real time in the folder named by its argument, and obeys the commands
// that arrive on its standard input, a socket, answering each on the same socket. It ends when that closes.

#include <filesystem>
#include <iomanip>
#include <map>
#include <sstream>

#include <poll.h>
#include <unistd.h>

#include "engine/sim/world/World.h"
#include "engine/utils/native/Clock.h"
#include "engine/utils/native/System.h"
#include "engine/utils/native/Time.h"
#include "tests/support/Resources.h"
#include "tests/support/Station.h"
#include "tests/support/TestPeers.h"
#include "tests/support/TestSim.h"

namespace {

constexpr int kFrameMilliseconds = 5;
constexpr uint32_t kMaxPlayers = 8;

/// The real clock, until it is told to hurry. Then every frame takes as long as the engine lets a frame be.
class HurriedClock : public FiClock {
public:
    HurriedClock() { FnTimeWin32::SetClock(this); }
    ~HurriedClock() override { FnTimeWin32::SetClock(nullptr); }

    void Hurry() { m_step = std::chrono::milliseconds(100); }
    void NextFrame() { m_lead += m_step; }

    uint64_t Nanoseconds() const override { return (std::chrono::steady_clock::now() - m_start + m_lead).count(); }
    void Sleep(uint32_t milliseconds) override { m_lead += std::chrono::milliseconds(milliseconds); }

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    std::chrono::nanoseconds m_step{0};
    std::chrono::nanoseconds m_lead{0};
};

/// Flies at full speed through the waypoints, turning on the spot, and eases to a halt at the last.
void Fly(TestSim& sim, std::deque<FcDoubleVector> waypoints) {
    sim.Hooks().think = [&sim, waypoints](float) mutable {
        constexpr float kSpeed = 150;
        constexpr float kBrakingDistance = 25;
        const FcVector way = FPositionSubtract(waypoints.front(), sim.Position());
        sim.SetVelocity(way * (kSpeed / std::max(way.Length(), kBrakingDistance)));
        if (way.Length() < kBrakingDistance && waypoints.size() > 1)
            waypoints.pop_front();
    };
}

/// The words of a command after the first.
class Arguments : public std::istringstream {
public:
    using std::istringstream::istringstream;

    FcString Word() {
        std::string word;
        *this >> std::quoted(word, '"', '^');
        return FcString(word);
    }
    FcDoubleVector Point() {
        FcDoubleVector point;
        *this >> point.x >> point.y >> point.z;
        return point;
    }
};

class Peer {
public:
    Peer() {
        FiNetworkDevice::Create(kNetworkDevice);
        Device().Initialise();
        FnTimeWin32::AppTimerStart();
        FnTimeWin32::GameTimerStart();
    }
    ~Peer() {
        m_p_client.reset();
        m_p_server.reset();
        Device().Terminate();
        FiNetworkDevice::Destroy();
    }

    void RunFrame() {
        m_clock.NextFrame();
        FnTimeWin32::Tick();
        if (m_p_server)
            m_p_server->Tick();
        if (m_p_client)
            m_p_client->Tick();
    }

    FcString Obey(const std::string& line) {
        static const std::map<FcString, FcString (Peer::*)(Arguments&)> kCommands{
            {"host", &Peer::Host},   {"hurry", &Peer::Hurry},   {"end-game", &Peer::EndGame}, {"join", &Peer::Join},
            {"state", &Peer::State}, {"leave", &Peer::Leave},   {"say", &Peer::Say},          {"fire", &Peer::Fire},
            {"spawn", &Peer::Spawn}, {"fly", &Peer::FlyTo},     {"where", &Peer::Where},      {"id", &Peer::Identify},
            {"event", &Peer::Event}, {"hand", &Peer::HandOver},
        };
        Arguments arguments(line);
        return (this->*kCommands.at(arguments.Word()))(arguments);
    }

private:
    static FiNetworkDevice& Device() { return *FiNetworkDevice::Instance(); }

    TestSim* FindSim(const FcString& name) const {
        const FcWorld* world = m_p_server ? m_p_server->World() : m_p_client->World();
        return world ? FCast<TestSim>(world->FindFirstSimWithNameAndClass(name, TestSim::StaticClassID())) : nullptr;
    }

    // On the server.

    /// host <world> <session name>: answers with the port.
    FcString Host(Arguments& arguments) {
        const FcString world = arguments.Word();
        m_p_server = std::make_unique<TestServer>();
        m_p_server->Initialise(world, "UDP", arguments.Word(), kMaxPlayers);
        m_p_server->Start();
        return FcString::Formatted("%u", Device().HostPort());
    }

    FcString Hurry(Arguments&) {
        m_clock.Hurry();
        return {};
    }

    /// hand <sim> <player's ship>: lets that player fly the sim, as a remote link granted would.
    FcString HandOver(Arguments& arguments) {
        const FiSim* sim = FindSim(arguments.Word());
        const FiSim* ship = FindSim(arguments.Word());
        return sim && ship && m_p_server->HandOver(ship->ID(), sim->ID()) ? "handed" : "kept";
    }

    FcString EndGame(Arguments&) {
        m_p_server->SetWinningTeamName("red");
        m_p_server->SetEndGame();
        return {};
    }

    // On a client.

    /// join <port> <password> <version>
    FcString Join(Arguments& arguments) {
        m_p_client.reset();
        m_p_client = std::make_unique<TestClient>();
        Device().ConnectHost("127.0.0.1:" + arguments.Word());
        FcClient::m_password = arguments.Word();
        arguments >> m_p_client->version;
        m_p_client->InitialiseMultiPlayer(0);
        m_p_client->Start();
        return {};
    }

    FcString State(Arguments&) {
        switch (m_p_client->State()) {
            case FcClient::eState::Playing: return "playing " + m_p_client->WorldName();
            case FcClient::eState::Rejected: return "rejected " + FcClient::RejectedReason();
            case FcClient::eState::Disconnected: return "disconnected";
            default: return "joining";
        }
    }

    FcString Leave(Arguments&) {
        m_p_client->Terminate();
        return {};
    }

    /// say <sim> <text>
    FcString Say(Arguments& arguments) {
        const uint32_t speaker = FindSim(arguments.Word())->ID();
        m_p_client->AddBroadcastMessage(arguments.Word(), speaker, eBcastMessageType::LogEntry);
        return {};
    }

    /// fire <sim> <weapon> <target>. The firer goes by the server's identifier, so this answers "" until that is known.
    FcString Fire(Arguments& arguments) {
        const uint32_t firer = FindSim(arguments.Word())->RemoteID();
        const FcString weapon = arguments.Word();
        if (firer == 0)
            return {};
        m_p_client->AddFireMessage(firer, weapon, 0, arguments.Word());
        return "fired";
    }

    // On either.

    /// spawn <template> <name> <x y z>: the server's sims are of the kind that a client can take control of.
    FcString Spawn(Arguments& arguments) {
        const FcString template_name = "ini:/" + arguments.Word();
        const FcString name = arguments.Word();
        if (m_p_server)
            m_p_server->Spawn(template_name, name, arguments.Point()).SetNetRole(FiSim::eNetRole::ReportingReplica);
        else
            m_p_client->Spawn(template_name, name, arguments.Point());
        return {};
    }

    /// fly <sim> <x y z>...: a client takes control of a sim that is not its own.
    FcString FlyTo(Arguments& arguments) {
        TestSim& sim = *FindSim(arguments.Word());
        std::deque<FcDoubleVector> waypoints;
        while (!arguments.eof())
            waypoints.push_back(arguments.Point());
        if (m_p_client) {
            sim.SetNetRole(FiSim::eNetRole::Owned);
            sim.SetSimFlag(FiSim::kSendUpdates);
        }
        Fly(sim, waypoints);
        return {};
    }

    /// where <sim>: to a tenth of a metre.
    FcString Where(Arguments& arguments) {
        const FiSim* sim = FindSim(arguments.Word());
        if (!sim)
            return "nowhere";
        const auto rounded = [](double metres) { return std::round(metres * 10) / 10 + 0.0; };  // Never -0.
        const FcDoubleVector& at = sim->Position();
        return FcString::Formatted("%g %g %g", rounded(at.x), rounded(at.y), rounded(at.z));
    }

    /// id <sim>
    FcString Identify(Arguments& arguments) { return FcString::Formatted("%u", FindSim(arguments.Word())->ID()); }

    /// The oldest that has not been told yet, or "".
    FcString Event(Arguments&) {
        for (const std::string& event : m_p_server ? m_p_server->TakeEvents() : m_p_client->TakeEvents())
            m_events.AddTail(FcString(event));
        return m_events.IsEmpty() ? FcString() : m_events.RemoveHead();
    }

    HurriedClock m_clock;
    ScopedResources m_resources;
    std::unique_ptr<TestServer> m_p_server;
    std::unique_ptr<TestClient> m_p_client;
    FcList<FcString> m_events;
};

}  // namespace

int main(int, char** argv) {
    std::filesystem::current_path(argv[1]);
    FnSystem::StartUp();
    Peer peer;

    for (pollfd input{STDIN_FILENO, POLLIN};; peer.RunFrame()) {
        if (poll(&input, 1, kFrameMilliseconds) <= 0)
            continue;
        std::array<char, 1024> command{};
        if (read(STDIN_FILENO, command.data(), command.size() - 1) <= 0)
            return EXIT_SUCCESS;
        // An answer takes its terminator along, since an empty message would read as the socket closing.
        const FcString answer = peer.Obey(command.data());
        if (write(STDIN_FILENO, answer.CString(), answer.Length() + 1) < 0)
            return EXIT_FAILURE;
    }
}
