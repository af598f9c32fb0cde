#include "game/app/screens/SpaceFlightScreen.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "engine/frame/app/AlwaysHeard.h"
#include "engine/frame/app/Game.h"
#include "engine/frame/input/InputMapper.h"
#include "engine/frame/input/InputMessages.h"
#include "engine/frame/script/Args.h"
#include "engine/frame/script/ScriptEngine.h"
#include "engine/frame/script/ScriptableBindings.h"
#include "engine/graphics/device/GraphicsDevice.h"
#include "engine/resources/media/SoundDevice.h"
#include "engine/sim/net/NetworkDevice.h"
#include "engine/utils/object/Registry.h"
#include "game/app/client/Client.h"
#include "game/app/screens/DebugScreens.h"
#include "game/career/Comms.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/presentation/director/Director.h"
#include "game/world/cluster/Cluster.h"

namespace {

struct sCommand {
    const char* name;
    icSpaceFlightScreenOverlay::eCommand index;
};

constexpr std::array kCommands = {
    sCommand{"SpaceFlight.Quit", icSpaceFlightScreenOverlay::CMD_QUIT},
    sCommand{"SpaceFlight.Pause", icSpaceFlightScreenOverlay::CMD_PAUSE},
    sCommand{"SpaceFlight.PDA", icSpaceFlightScreenOverlay::CMD_PDA},
};

/// The comms heads that flight shows.
constexpr uint32_t kFlightCommsMode = 1;

void* AsUserData(uint32_t id) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(id));
}

void PauseSound() {
    if (FiSoundDevice* sound = FiSoundDevice::Instance())
        sound->Pause();
}

void ResumeSound() {
    if (FiSoundDevice* sound = FiSoundDevice::Instance())
        sound->Resume();
}

/// Screens that are not part of the game yet are left out rather than asked for by a name nobody knows.
bool IsScreenClass(const char* class_name) {
    return FcRegistry::Instance().IsClass(class_name);
}

void AddOverlayIfKnown(FcGame& game, const char* class_name) {
    if (IsScreenClass(class_name))
        game.AddOverlayScreen(class_name);
}

}  // namespace

icSpaceFlightScreenOverlay::eGameType icSpaceFlightScreenOverlay::m_game_type = GAME_SINGLE_PLAYER;
bool icSpaceFlightScreenOverlay::m_network_lobbied = false;
uint32_t icSpaceFlightScreenOverlay::m_network_session_index = 0;

ZELK_REGISTER(icSpaceFlightScreenOverlay);
ZELK_REGISTER(icSpaceFlightScreen);

icSpaceFlightScreen::icSpaceFlightScreen() {
    // Both wait for the manager's own activation, which reaches every overlay.
    Append(std::make_unique<icSpaceFlightScreenOverlay>());
    Append(std::make_unique<icDebugScreen>());
}

void icSpaceFlightScreenOverlay::JoinNetworkGame(uint32_t session_index) {
    m_game_type = GAME_NETWORK;
    // A lobby's game is over once the player joins another.
    m_network_lobbied = false;
    m_network_session_index = session_index;
}

void icSpaceFlightScreenOverlay::JoinNetworkGameFromLobby() {
    m_game_type = GAME_NETWORK;
    m_network_lobbied = true;
}

icSpaceFlightScreenOverlay::icSpaceFlightScreenOverlay() {
    icClient::Create();
    if (icComms* comms = icComms::Instance())
        comms->SetDisplayMode(kFlightCommsMode);
}

icSpaceFlightScreenOverlay::~icSpaceFlightScreenOverlay() {
    // A screen that goes while paused must not leave the game deaf to input, nor ask for screens of its own.
    if (m_paused) {
        if (m_pause_screen)
            FcRegistry::Instance().MessageListenerRemove(&PausedMessageFilter, AsUserData(ID()));
        FcScriptableBindings::Instance().Resume();
        ResumeSound();
    }
    FcInputMapper::Instance().UnregisterRecipient(ID());
    if (icClient* client = icClient::Instance()) {
        if (client->IsInitialised())
            client->Terminate();
        delete client;
    }
    // Only the network page tells of a refusal, and it would be about a server that a single-player flight never
    // had: the refusal of its world is forgotten with it.
    if (!IsNetworkGame())
        FcClient::WasRejected();
}

void icSpaceFlightScreenOverlay::OnActivate() {
    if (FiGraphicsDevice* device = FiGraphicsDevice::Instance())
        device->SetClearColour({0, 0, 0});
    if (FcGame* game = Game())
        game->SetFrameRateLimit(0);
    FcInputMapper& mapper = FcInputMapper::Instance();
    for (const sCommand& command : kCommands)
        mapper.Register(ID(), command.name, command.index, FcInputMapper::PRESSED);
    // The score page closes when the key is let go, so it opens on a release too.
    if (IsNetworkGame())
        mapper.Register(ID(), kScoresCommand, CMD_SCORES, FcInputMapper::RELEASED);
    if (m_paused) {
        Unpause();
        // The player's own pause outlasts the PDA opened over it: only the pause key ends it.
        if (std::exchange(m_pause_after_pda, false))
            Pause(true);
    } else {
        ResumeSound();
    }
}

void icSpaceFlightScreenOverlay::OnDeactivate() {
    if (!m_paused)
        Pause(false);
    FcInputMapper::Instance().UnregisterRecipient(ID());
}

void icSpaceFlightScreenOverlay::OnSuspend() {
    Pause(true);
}

void icSpaceFlightScreenOverlay::OnResume() {
    Unpause();
}

bool icSpaceFlightScreenOverlay::InitialiseClient() {
    icClient* client = icClient::Instance();
    if (!IsNetworkGame())
        return client->InitialiseSinglePlayer();
    if (m_network_lobbied)
        return client->InitialiseMultiPlayerFromLobby();
    return client->InitialiseMultiPlayer(m_network_session_index);
}

void icSpaceFlightScreenOverlay::Tick() {
    icClient* client = icClient::Instance();
    // Once the flight is on its way out, nothing may send it out a second time and take the page beneath with it.
    if (!client || m_leaving)
        return;
    if (!client->IsInitialised()) {
        if (!InitialiseClient()) {
            Unpause();
            if (FcGame* game = Game())
                game->PopScreen();
            return;
        }
        client->Start();
    }
    switch (client->State()) {
        case FcClient::eState::Rejected:
            Unpause();
            LeaveRejectedFlight();
            break;
        case FcClient::eState::Disconnected:
            // The final table stays up for its while after the server has let the player go; its page leaves.
            if (!client->IsGameEnded() || !IsOverlayShown(kFinalTablePage))
                LeaveForNetworkScreen();
            break;
        default:
            client->Tick();
            // Only a world that stands is left this way: one that failed, or a link that ended while it was built,
            // leaves by its own road on the next tick, which tells the player why.
            if (m_quit_when_built && client->State() == FcClient::eState::Playing) {
                m_quit_when_built = false;
                QuitToBase();
            }
            break;
    }
}

bool icSpaceFlightScreenOverlay::IsOverlayShown(const char* class_name) {
    const FcGame* game = FcGame::Instance();
    const auto* manager = game ? FCast<FcScreenOverlayManager>(game->CurrentScreen()) : nullptr;
    return manager && std::ranges::any_of(manager->Overlays(), [&](const std::unique_ptr<FiScreen>& overlay) {
               return overlay->HasClassName(class_name);
           });
}

void icSpaceFlightScreenOverlay::LeaveRejectedFlight() {
    if (IsNetworkGame()) {
        LeaveForNetworkScreen();
        return;
    }
    // A single-player world that could not be built ends the session: the player is back at the main menu, where
    // a new game can be tried again, and not at the network page.
    FcGame* game = FcGame::Instance();
    if (!game)
        return;
    const bool in_session = std::ranges::any_of(
        game->Screens(), [](const std::unique_ptr<FiScreen>& screen) { return screen->HasClassName(kMasterScreen); });
    if (in_session)
        QuitToPDA();
    else
        game->PopScreen();
}

void icSpaceFlightScreenOverlay::LeaveForNetworkScreen() {
    // The package stops cycling its maps: this player is leaving.
    FcScriptEngine::Instance().CallFunction("Telvo.ClientSetRequestedToCycle", FcArgs::Of(0));
    ReturnToNetworkScreen();
}

icSpaceFlightScreenOverlay* icSpaceFlightScreenOverlay::CurrentOverlay() {
    const FcGame* game = FcGame::Instance();
    const auto* flight = game ? FCast<icSpaceFlightScreen>(game->CurrentScreen()) : nullptr;
    if (!flight)
        return nullptr;
    for (const std::unique_ptr<FiScreen>& overlay : flight->Overlays()) {
        if (auto* own = FCast<icSpaceFlightScreenOverlay>(overlay.get()))
            return own;
    }
    return nullptr;
}

void icSpaceFlightScreenOverlay::ReturnToNetworkScreen() {
    FcGame* game = FcGame::Instance();
    if (!game)
        return;
    // The flight leaves once: a second pop in the same frame would take the page beneath it too.
    if (icSpaceFlightScreenOverlay* overlay = CurrentOverlay()) {
        if (overlay->m_leaving)
            return;
        overlay->m_leaving = true;
    }
    game->PopScreen();
    // The PDA that the flight was joined from lies beneath it: its network page is built again, so that it tells
    // why the game ended, and the stack stays as it was before the join, however often one fails.
    const auto& screens = game->Screens();
    const bool pda_beneath = screens.Count() > 1 && (*std::next(screens.begin()))->HasClassName(kPDAManager);
    if (pda_beneath) {
        game->RemoveLastOverlay();
        AddOverlayIfKnown(*game, kNetworkScreen);
    } else if (IsScreenClass(kPDAManager)) {
        game->PushScreen(kPDAManager);
        AddOverlayIfKnown(*game, kNetworkScreen);
    }
}

void icSpaceFlightScreenOverlay::CloseScreensOverFlight() {
    FcGame* game = FcGame::Instance();
    if (!game || FCast<icSpaceFlightScreen>(game->CurrentScreen()))
        return;
    const auto& screens = game->Screens();
    if (std::ranges::any_of(screens, [](const std::unique_ptr<FiScreen>& screen) {
            return FCast<icSpaceFlightScreen>(screen.get()) != nullptr;
        }))
        game->PopScreensTo(icSpaceFlightScreen::m_static_class_name);
}

void icSpaceFlightScreenOverlay::Render() {
    if (icClient* client = icClient::Instance())
        client->Render(nullptr);
}

bool icSpaceFlightScreenOverlay::IsJoining() {
    const icClient* client = icClient::Instance();
    if (!IsNetworkGame() || !client || !client->IsInitialised())
        return false;
    return client->State() == FcClient::eState::Joining || client->State() == FcClient::eState::Connected;
}

bool icSpaceFlightScreenOverlay::IsBuildingWorld() const {
    const icClient* client = icClient::Instance();
    if (!client)
        return false;
    const FcClient::eState state = client->State();
    return state == FcClient::eState::Accepted || state == FcClient::eState::Loading ||
           state == FcClient::eState::Ready;
}

void icSpaceFlightScreenOverlay::OnMessage(FcPtr<FmBase> message) {
    const auto* button = FCast<FmInputButton>(message.Get());
    if (!button) {
        FcObject::OnMessage(message);
        return;
    }
    switch (button->Command()) {
        case CMD_QUIT:
            // Leaving while the world is half built would pull it down from inside its own build: the flight leaves
            // as soon as the build is over.
            if (IsBuildingWorld())
                m_quit_when_built = true;
            else
                QuitToBase();
            break;
        case CMD_PAUSE:
            if (!IsNetworkGame())
                TogglePause();
            break;
        case CMD_PDA:
            // While the server has yet to answer, the PDA's key gives the join up, and while the world of the joined
            // game is built it does so as soon as the world stands, as the flight's own quit does.
            // The score page takes the key to close itself: a PDA opened beneath it as well was left with nothing
            // on it, since the page's close took the PDA's page instead of its own.
            if (IsJoining())
                LeaveForNetworkScreen();
            else if (IsNetworkGame() && IsBuildingWorld())
                m_quit_when_built = true;
            else if (!IsOverlayShown(kScoresPage))
                OpenPDA();
            break;
        case CMD_SCORES: ShowScores(); break;
        default: break;
    }
}

void icSpaceFlightScreenOverlay::TogglePause() {
    if (m_paused)
        Unpause();
    else
        Pause(true);
}

void icSpaceFlightScreenOverlay::ShowScores() {
    // While a score page is up, whose own key this is, the key opens no other.
    if (IsOverlayShown(kScoresPage) || IsOverlayShown(kFinalTablePage) || IsBuildingWorld())
        return;
    if (icClient* client = icClient::Instance(); client && client->State() == FcClient::eState::Playing)
        client->RequestScores();
}

void icSpaceFlightScreenOverlay::OpenPDA() {
    FcGame* game = Game();
    // The pause screen gives way to the PDA, which keeps the game paused under it by itself, and comes back as the
    // PDA closes.
    const bool paused_by_player = m_paused && m_pause_screen;
    if (paused_by_player)
        Unpause();
    // A network game that has ended leaves the flight by its own pages, which a PDA over them would strand.
    const icClient* client = icClient::Instance();
    const bool game_over =
        IsNetworkGame() && (!client || client->State() != FcClient::eState::Playing || client->IsGameEnded());
    if (IsBuildingWorld() || m_paused || !game || game_over)
        return;
    Pause(false);
    m_pause_after_pda = paused_by_player;
    if (IsScreenClass(kPDAManager)) {
        game->PushScreen(kPDAManager);
        AddOverlayIfKnown(*game, kFlightPDA);
    }
}

void icSpaceFlightScreenOverlay::Pause(bool show_pause_screen) {
    icClient* client = icClient::Instance();
    if (m_paused || !client || client->State() != FcClient::eState::Playing)
        return;
    client->Stop();
    // A network game goes on under the PDA: the player's ship can still be shot down, as the others see it.
    if (icCluster* cluster = icCluster::Instance(); cluster && cluster->IsRunning() && !IsNetworkGame())
        cluster->Stop();
    m_paused = true;
    if (!IsNetworkGame() && !m_pause_screen && show_pause_screen) {
        m_pause_screen = true;
        FcRegistry::Instance().MessageListenerAdd(&PausedMessageFilter, AsUserData(ID()));
        if (FcGame* game = Game())
            AddOverlayIfKnown(*game, kPauseScreen);
        FcScriptableBindings::Instance().Suspend();
    }
    PauseSound();
    if (icPlayerPilot* pilot = icPlayerPilot::Instance()) {
        pilot->DisableInput(true);
        pilot->Reset(false);
    }
}

void icSpaceFlightScreenOverlay::Unpause() {
    if (!m_paused)
        return;
    if (icClient* client = icClient::Instance())
        client->Start();
    if (icCluster* cluster = icCluster::Instance(); cluster && !cluster->IsRunning())
        cluster->Start();
    if (m_pause_screen) {
        FcRegistry::Instance().MessageListenerRemove(&PausedMessageFilter, AsUserData(ID()));
        if (FcGame* game = Game(); game && IsScreenClass(kPauseScreen))
            game->RemoveLastOverlay();
    }
    m_paused = false;
    m_pause_screen = false;
    ResumeSound();
    if (icPlayerPilot* pilot = icPlayerPilot::Instance())
        pilot->DisableInput(false);
    // Camera moves made while paused are dropped, not played out at once.
    if (icDirector* director = icDirector::Instance())
        director->ResetInput();
    FcScriptableBindings::Instance().Resume();
}

bool icSpaceFlightScreenOverlay::PausedMessageFilter(FcPtr<FmBase> message, FcObject* target, void* overlay_id) {
    const auto id = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(overlay_id));
    if (target && target->ID() == id) {
        target->OnMessage(message);
        return false;
    }
    if (FIsAlwaysHeard(target))
        return true;
    const FiNetworkDevice* network = FiNetworkDevice::Instance();
    return network && network->IsClientSession();
}

void icSpaceFlightScreenOverlay::QuitToBase() {
    FcGame* game = FcGame::Instance();
    if (!game)
        return;
    if (!IsNetworkGame()) {
        game->SetScreen(kBaseScreen);
        return;
    }
    // Back to the page that the game was joined from, rather than another one over it.
    LeaveForNetworkScreen();
}

void icSpaceFlightScreenOverlay::QuitToPDA() {
    FcGame* game = FcGame::Instance();
    if (!game)
        return;
    if (IsNetworkGame()) {
        QuitToBase();
        return;
    }
    game->PopScreensTo(kMasterScreen);
    game->PopScreen();
}
