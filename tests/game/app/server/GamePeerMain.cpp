// A player's machine in a test of a network game: the game's client, flying in the folder named by its argument,
// obeying the commands that arrive on its standard input, a socket, and answering each on the same socket. It ends
// when that closes.
//
//     join <port> <name>   joins the server on this machine as that player
//     state                "playing", "joining" or "gone"
//     where <name>         where that player's ship is, to the metre, or "nowhere"
//     move <x> <y> <z>     puts the player's own ship there
//     fire <name>          the player's own weapons fire by themselves at that player's ship, until "hold"
//     hold                 the player's own weapons wait for the player's trigger again
//     shots <name>         how many bullets that player's ship has in flight here
//     hp <name>            that player's ship's hit points, rounded, or "nowhere"
//     score                the player's kills and deaths
//     leave                leaves the game

#include <array>
#include <cmath>
#include <filesystem>
#include <sstream>

#include <poll.h>
#include <unistd.h>

#include "engine/frame/script/ScriptEngine.h"
#include "engine/sim/net/NetworkDevice.h"
#include "engine/sim/world/World.h"
#include "engine/utils/native/System.h"
#include "engine/utils/native/Time.h"
#include "game/app/client/Client.h"
#include "game/app/client/NetworkNames.h"
#include "game/app/session/Game.h"
#include "game/app/session/MPMasterScreen.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/sims/ordnance/Projectile.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/weapons/Weapon.h"
#include "tests/support/Resources.h"
#include "tests/support/Station.h"

namespace {

constexpr int kFrameMilliseconds = 5;

class GamePeer {
public:
    GamePeer() {
        FiNetworkDevice::Create(kNetworkDevice);
        // As the game's network page does: a host of the game lets in only machines of the game.
        FiNetworkDevice::Instance()->SetApplicationGUID(icGame::kApplicationGUID);
        FiNetworkDevice::Instance()->Initialise();
        FnTimeWin32::AppTimerStart();
        FnTimeWin32::GameTimerStart();
    }
    ~GamePeer() {
        Leave();
        m_p_session.reset();
        FiNetworkDevice::Instance()->Terminate();
        FiNetworkDevice::Destroy();
    }

    void RunFrame() {
        FnTimeWin32::Tick();
        FcScriptEngine::Instance().Tick();
        if (icClient* client = icClient::Instance()) {
            client->Tick();
        }
    }

    std::string Obey(const std::string& line) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "join")
            return Join(words);
        if (command == "state")
            return State();
        if (command == "where")
            return Where(words);
        if (command == "move")
            return Move(words);
        if (command == "fire")
            return Fire(words);
        if (command == "hold")
            return Hold();
        if (command == "shots")
            return Shots(words);
        if (command == "hp")
            return HitPoints(words);
        if (command == "score")
            return Score();
        if (command == "leave")
            return Leave();
        return "unknown";
    }

private:
    std::string Join(std::istringstream& words) {
        std::string port;
        words >> port >> m_name;
        icClient::m_player_name = m_name.c_str();
        icClient::Create();
        FiNetworkDevice::Instance()->ConnectHost(FcString(("127.0.0.1:" + port).c_str()));
        icClient::Instance()->InitialiseMultiPlayer(0);
        icClient::Instance()->Start();
        return "joining";
    }

    static std::string State() {
        const icClient* client = icClient::Instance();
        if (!client)
            return "gone";
        return client->State() == FcClient::eState::Playing ? "playing" : "joining";
    }

    static icShip* FindShip(const std::string& player) {
        const icClient* client = icClient::Instance();
        const FcWorld* world = client ? client->World() : nullptr;
        const FcString name = FcString(icNetworkNames::kPlayerNamePrefix) + player.c_str();
        return world ? FCast<icShip>(world->FindFirstSimWithNameAndClass(name, icShip::StaticClassID())) : nullptr;
    }

    static std::string Where(std::istringstream& words) {
        std::string player;
        words >> player;
        const icShip* ship = FindShip(player);
        if (!ship || ship->IsSimFlagSet(FiSim::kDestroyed))
            return "nowhere";
        const auto rounded = [](double metres) { return static_cast<long>(std::lround(metres)); };
        const FcDoubleVector& at = ship->Position();
        std::ostringstream answer;
        answer << rounded(at.x) << ' ' << rounded(at.y) << ' ' << rounded(at.z);
        return answer.str();
    }

    std::string Move(std::istringstream& words) const {
        FcDoubleVector to;
        words >> to.x >> to.y >> to.z;
        icShip* ship = FindShip(m_name);
        if (!ship)
            return "no ship";
        ship->SetSimFlag(FiSim::kSendUpdates);
        ship->SetPosition(to);
        ship->SetVelocity({});
        return "moved";
    }

    /// Sets the mode of every weapon of the player's own ship, and its target; answers how many there are.
    int Arm(iiWeapon::eMode mode, uint32_t target) const {
        icShip* ship = FindShip(m_name);
        if (!ship)
            return 0;
        int count = 0;
        for (FcSubsim* subsim : ship->SubsimArray()) {
            if (auto* weapon = FCast<iiWeapon>(subsim)) {
                weapon->SetMode(mode);
                weapon->SetTarget(target);
                ++count;
            }
        }
        return count;
    }

    std::string Fire(std::istringstream& words) const {
        std::string player;
        words >> player;
        const icShip* target = FindShip(player);
        if (!target)
            return "no target";
        return Arm(iiWeapon::M_Automatic, target->ID()) > 0 ? "firing" : "no weapons";
    }

    std::string Hold() const { return Arm(iiWeapon::M_Player, 0) > 0 ? "holding" : "no weapons"; }

    static std::string Shots(std::istringstream& words) {
        std::string player;
        words >> player;
        const icShip* ship = FindShip(player);
        const FcWorld* world = icClient::Instance() ? icClient::Instance()->World() : nullptr;
        int count = 0;
        if (ship && world)
            for (FiSim* sim : world->Sims())
                if (const auto* bullet = FCast<icBullet>(sim))
                    count += bullet->Aggressor() == ship->ID() && !sim->IsSimFlagSet(FiSim::kDestroyed) ? 1 : 0;
        return std::to_string(count);
    }

    static std::string HitPoints(std::istringstream& words) {
        std::string player;
        words >> player;
        const icShip* ship = FindShip(player);
        if (!ship || ship->IsSimFlagSet(FiSim::kDestroyed))
            return "nowhere";
        return std::to_string(std::lround(ship->HitPoints()));
    }

    static std::string Score() {
        const icClient* client = icClient::Instance();
        return client ? std::to_string(client->PlayerScore()) + ' ' + std::to_string(client->KilledCount()) : "gone";
    }

    static std::string Leave() {
        if (icClient* client = icClient::Instance()) {
            client->Terminate();
            delete client;
        }
        return "left";
    }

    ScopedResources m_resources;
    /// The singletons of a network session.
    std::unique_ptr<icMPMasterScreen> m_p_session = std::make_unique<icMPMasterScreen>();
    std::string m_name;
};

}  // namespace

int main(int, char** argv) {
    std::filesystem::current_path(argv[1]);
    FnSystem::StartUp();
    GamePeer peer;
    for (pollfd input{STDIN_FILENO, POLLIN};; peer.RunFrame()) {
        if (poll(&input, 1, kFrameMilliseconds) <= 0)
            continue;
        std::array<char, 1024> command{};
        if (read(STDIN_FILENO, command.data(), command.size() - 1) <= 0)
            return EXIT_SUCCESS;
        // An answer takes its terminator along, since an empty message would read as the socket closing.
        const std::string answer = peer.Obey(command.data());
        if (write(STDIN_FILENO, answer.c_str(), answer.size() + 1) < 0)
            return EXIT_FAILURE;
    }
}
