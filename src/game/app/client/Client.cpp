#include "game/app/client/Client.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/frame/app/Game.h"
#include "engine/frame/script/Args.h"
#include "engine/frame/script/ScriptEngine.h"
#include "engine/graphics/font/Font.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/graphics/renderer/RenderState.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/sim/net/NetworkDevice.h"
#include "engine/sim/world/World.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/maths/Truncate.h"
#include "engine/utils/native/FileSystem.h"
#include "engine/utils/native/Time.h"
#include "engine/utils/object/Registry.h"
#include "game/app/client/NetworkNames.h"
#include "game/career/Comms.h"
#include "game/career/Log.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/presentation/director/Director.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/sims/ship/Ship.h"
#include "game/world/cluster/CapsuleSpace.h"
#include "game/world/cluster/Cluster.h"
#include "game/world/effects/CockpitAvatar.h"
#include "game/world/system/SimField.h"

namespace {

/// The HUD's main green, in which connection messages are drawn.
const FcColour kMessageColour{0.5f, 1.0f, 0.0f};
constexpr uint32_t kFogState = FcRenderState::kStateFogEnabled;
/// The portrait beside the comms text is this share of the screen's height.
constexpr float kPortraitShare = 0.125f;
constexpr int32_t kCommsMargin = 5;
constexpr int32_t kCommsBottomMargin = 20;
/// The word of an interrupted link stands this share of the screen's height from its top.
constexpr float kInterruptionHeightShare = 0.3f;
const char* const kJoining = "mp_client_joining";
const char* const kStillWaiting = " ...";
const char* const kLinkInterrupted = "mp_link_interrupted";

/// The HUD, the overlay and the comms text are drawn without fog, which the world's pass may leave on.
class FogOff {
public:
    FogOff() {
        FcGraphicsEngine::Instance().Push(kFogState);
        FcGraphicsEngine::Instance().EnableFog(false);
    }
    ~FogOff() { FcGraphicsEngine::Instance().Pop(); }
    FogOff(const FogOff&) = delete;
    FogOff& operator=(const FogOff&) = delete;
};

}  // namespace

bool icClient::m_render_world = true;
bool icClient::m_render_headup = true;
bool icClient::m_render_director = true;
FcArray<FcString> icClient::m_preload_sims;
FcString icClient::m_player_name = icClient::kDefaultPlayerName;

namespace {

/// Nothing adds to it: it stands where tools that read the statistics expect it.
FcStatistic g_startup_script_bytes("Startup script bytes", FcStatisticRegistry::Instance().UserStatistics());

}  // namespace

ZELK_REGISTER(icClient, StaticProperty("render_world", &icClient::m_render_world),
              StaticProperty("render_headup", &icClient::m_render_headup),
              StaticProperty("render_director", &icClient::m_render_director),
              StaticProperty("preload_sims", &icClient::m_preload_sims),
              StaticProperty("player_name", &icClient::m_player_name));

void icClient::Create() {
    if (!FcClient::Instance())
        SetInstance(new icClient);
}

icClient::icClient() : m_p_font(FcResourceManager::Instance().Load<FcFont>(kMessageFont)) {}

icClient::~icClient() {
    // A client that ends while it loads, as when the game quits in the middle of a build, draws its loading screen
    // no more: its texture and fonts must not outlive it, or the next load finds them with their pages gone.
    ReleaseLoadingResources();
    // The name that the server gave this player was his for this game only.
    if (!m_given_name.IsEmpty())
        FcLocalisedText::Instance().RemoveField(FcString(icNetworkNames::kPlayerNamePrefix) + m_given_name);
    if (FcClient::Instance() == this)
        SetInstance(nullptr);
}

void icClient::Tick() {
    if (!IsRunning())
        return;
    if (State() != eState::Playing) {
        FcClient::Tick();
        return;
    }
    if (icLog* log = icLog::Instance())
        log->Tick();
    if (icCapsuleSpace* capsule = icCapsuleSpace::Instance())
        capsule->PerformJumps();
    if (icAsteroidField* asteroids = icAsteroidField::Instance())
        asteroids->Tick();
    if (icDebrisField* debris = icDebrisField::Instance())
        debris->Tick();
    if (icCluster* cluster = icCluster::Instance())
        cluster->Tick();
    FcClient::Tick();
    // The engine's tick may have ended the session, and this client with it.
    if (icPlayerContactList* contacts = icPlayerContactList::Instance()) {
        if (IsNetGame())
            MarkOthersHostile(*contacts);
        contacts->Update(FnTimeWin32::GameDeltaTimeSeconds());
    }
    if (icComms* comms = icComms::Instance())
        comms->Tick();
    ForgetGoneShips();
}

void icClient::MarkOthersHostile(icPlayerContactList& contacts) const {
    // Every game served is a free-for-all: each other player, and every raider of either fleet, is the player's
    // enemy, whatever faction its template gives it.
    const FcWorld* world = FcWorld::ActiveWorld();
    if (!world)
        return;
    for (FiSim* sim : world->Sims()) {
        const icShip* ship = FCast<icShip>(sim);
        if (ship && ship->NetRole() != FiSim::eNetRole::Owned && IsOpponentShip(*ship))
            contacts.SetSimAsHostile(ship->ID());
    }
}

bool icClient::IsOpponentShip(const icShip& ship) {
    return ship.Type() != iiSim::T_CargoPod && ship.Type() != iiSim::T_Gunstar;
}

void icClient::Render(FiSim* viewpoint) {
    FcGraphicsEngine::Instance().SetPixelCamera();
    switch (State()) {
        case eState::Disconnected:
            // A game that the server ended lets its players go on purpose, and its final table stays up over the
            // flight a while longer: no fault to report under it. The network page says why the game is over.
            if (!IsGameEnded())
                RenderMessage(FcLocalisedText::String("mp_client_not_connected"));
            break;
        case eState::Connected: RenderMessage(FcLocalisedText::String("mp_client_connected")); break;
        case eState::Accepted:
        case eState::Loading: DisplayLoadingScreen(); break;
        case eState::Ready:
            if (!IsNetGame())
                ReleaseLoadingResources();
            break;
        case eState::Rejected: RenderMessage(FcLocalisedText::String("mp_client_rejected")); break;
        case eState::Playing:
            RenderPlay(viewpoint);
            // Above the reticle, where it hides nothing that the player flies by.
            if (IsLinkInterrupted())
                RenderMessageAt(FcLocalisedText::String(kLinkInterrupted),
                                std::floor(static_cast<float>(FcGame::DisplayHeight()) * kInterruptionHeightShare));
            break;
        case eState::Joining:
            if (IsNetGame())
                RenderMessage(JoiningText());
            break;
    }
}

bool icClient::IsLinkInterrupted() const {
    return IsNetGame() && State() == eState::Playing && ServerSilence() > kInterruptionMilliseconds;
}

FcString icClient::JoiningText() {
    const FcGame* game = FcGame::Instance();
    FcString server = game ? game->ServerAddress() : FcString();
    // Without an address the join goes to the first session that the search found.
    if (FiNetworkDevice* device = FiNetworkDevice::Instance(); server.IsEmpty() && device) {
        const FcList<FcString> sessions = device->Sessions();
        if (!sessions.IsEmpty())
            server = *sessions.begin();
    }
    // A lobby's session may bear no name that this machine knows.
    const FcString joining = FcLocalisedText::String(kJoining);
    return (server.IsEmpty() ? joining : joining + " " + server) + kStillWaiting;
}

void icClient::RenderPlay(FiSim* viewpoint) {
    if (IsNetGame() && m_first_frame) {
        if (RequestedDisconnect()) {
            ReleaseLoadingResources();
            m_first_frame = false;
            OnDisconnect();
            return;
        }
        // The loading screen stays up until the server has given the player a ship.
        const icPlayerPilot* pilot = icPlayerPilot::Instance();
        if (pilot && !pilot->TrueShip()) {
            DisplayLoadingScreen();
            return;
        }
        ReleaseLoadingResources();
        m_first_frame = false;
    }
    // The frame that the player moves to another system draws nothing, since the new world has yet to be set up.
    if (m_p_world != FcWorld::ActiveWorld()) {
        m_p_world = FcWorld::ActiveWorld();
        return;
    }
    icDirector* director = icDirector::Instance();
    icHUD* hud = icHUD::Instance();
    if (director) {
        director->Tick();
        director->Apply();
    }
    if (hud)
        hud->Update();
    if (m_render_world && !m_blackout && m_p_world)
        m_p_world->Render(viewpoint);

    // The HUD is drawn over the views from the pilot's seat, and over the score sheet whatever the camera.
    const bool player_view = director && director->CameraFlags().IsSet(icDirector::CF_PLAYER_VIEW);
    if (!player_view && !IsScoreSheetShown()) {
        if (m_render_director)
            RenderDirectorView();
        return;
    }
    if (m_render_headup && !m_blackout && hud) {
        FogOff fog;
        DrawHUD();
    }
    if (m_render_director && director) {
        FogOff fog;
        director->RenderOverlay();
    }
}

bool icClient::IsScoreSheetShown() {
    // The director asks the HUD for its score sheet, and remembers that it did.
    const icDirector* director = icDirector::Instance();
    return icHUD::Instance() && director && director->ScoreSheetShown();
}

void icClient::DrawHUD() {
    if (icHUD* hud = icHUD::Instance())
        hud->Draw();
}

void icClient::RenderDirectorView() {
    FogOff fog;
    if (icDirector* director = icDirector::Instance())
        director->RenderOverlay();
    icComms* comms = icComms::Instance();
    if (!comms)
        return;
    const int32_t width = FcGame::DisplayWidth();
    const int32_t height = FcGame::DisplayHeight();
    if (!comms->IsPortraitAvailable()) {
        comms->RenderText(kCommsMargin, kCommsMargin, width - kCommsMargin, height - kCommsBottomMargin);
    } else {
        const auto side = FTruncate(static_cast<float>(height) * kPortraitShare);
        comms->RenderPortrait(kCommsMargin, kCommsMargin, side - kCommsMargin, side - kCommsMargin);
        comms->RenderText(side + kCommsMargin, kCommsMargin, width - kCommsMargin, height);
    }
}

void icClient::RenderMessage(const FcString& text) {
    RenderMessageAt(text, static_cast<float>(FcGame::DisplayHeight() / 2));
}

void icClient::RenderMessageAt(const FcString& text, float middle) {
    // Without its font the client has nothing to draw a message with.
    if (!m_p_font)
        return;
    FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
    graphics.SetIdentityTransform();
    graphics.SetBlend(FcRenderState::B_OnePlusOne);
    graphics.SetColour(kMessageColour);
    float width = 0;
    float height = 0;
    m_p_font->GetTextSize(text, width, height);
    const float x = std::floor(static_cast<float>(FcGame::DisplayWidth() / 2) - width * 0.5f);
    const float y = std::floor(middle - height * 0.5f);
    graphics.DrawText({x, y}, text, m_p_font.Get(), FcRenderState::AL_Left);
}

void icClient::CallScript(const FcString& name, FcArgs& args) {
    if (icNetworkNames::IsPackageName(PackageName()))
        FcScriptEngine::Instance().CallFunction(PackageName() + "." + name, args);
}

void icClient::CallScriptTask(const FcString& name, const FcArgs& args) {
    if (icNetworkNames::IsPackageName(PackageName()))
        FcScriptEngine::Instance().StartTask(PackageName() + "." + name, args);
}

void icClient::PreloadSims() {
    for (const FcString& name : m_preload_sims)
        FiSim::Preload(name);
    if (!FcResourceManager::m_generate_access_log)
        return;
    // So that the access log lists every template, each one under the roots' sim folders is loaded.
    FcArray<FcString> roots = FcResourceManager::m_search_paths;
    roots.Add(FcString());
    for (const FcString& root : roots) {
        FcList<FcString> files;
        FindFilesRecursive(root.IsEmpty() ? FcString(kSimFolder) : root + "/" + kSimFolder, "*.ini", files);
        for (const FcString& file : files)
            FiSim::Preload(SimRequest(file));
    }
}

void icClient::FindFilesRecursive(const FcString& folder, const FcString& pattern, FcList<FcString>& files) {
    for (const FcString& file : FnFileSystemWin32::FindFiles(folder + "/" + pattern))
        files.AddTail(file);
    for (const FcString& path : FnFileSystemWin32::FindDirectories(folder + "/*")) {
        const std::string_view view = path.View();
        const size_t slash = view.find_last_of("/\\");
        const std::string_view name = slash == std::string_view::npos ? view : view.substr(slash + 1);
        if (name == "." || name == "..")
            continue;
        FindFilesRecursive(folder + "/" + FcString(name), pattern, files);
    }
}

FcString icClient::SimRequest(const FcString& file) {
    // "content/sims/ships/Tug.ini" is the template "ini:/sims/ships/tug".
    std::string path(file.View());
    std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return std::tolower(c); });
    path.resize(path.size() >= kExtensionLength ? path.size() - kExtensionLength : 0);
    const size_t sims = path.find(kSimFolder);
    if (sims != std::string::npos)
        path.erase(0, sims);
    return FcString("ini:/") + FcString(path);
}

void icClient::SetPlayerShip(icShip* ship) {
    icPlayerPilot* pilot = icPlayerPilot::Instance();
    if (!pilot)
        return;
    // The ship the pilot flies now, by a remote link too, stays as it is.
    if (ship == pilot->Ship())
        return;
    // A remote link ends first: the pilot comes home to its own ship and the ship it flew is handed back, to the
    // server in a network game. Left in place, the remote ship would go on naming the player's pilot, and the link's
    // next upkeep would take the player out of the new ship and back to the old one.
    if (pilot->IsRemotePiloting())
        pilot->SeverRemoteLink();
    // Severing took the pilot back to its own ship: when that is the one asked for, the move is done.
    if (ship == pilot->TrueShip())
        return;
    if (icShip* current = pilot->TrueShip())
        current->DetachPilot();
    if (!ship)
        return;
    if (ship->Pilot())
        ship->DetachPilot();
    ship->AttachPilot(pilot);
    pilot->RemoveAutopilot();
    if (IsNetGame())
        OwnPlayerShip(*ship);
}

void icClient::OwnPlayerShip(icShip& ship) {
    // The other machines know the ship by this name, and show the player's name for it. A name that would not
    // read back as a player's (an empty one) falls back to the default.
    FcString name =
        FcString(icNetworkNames::kPlayerNamePrefix) + (m_given_name.IsEmpty() ? m_player_name : m_given_name);
    if (!icNetworkNames::IsPlayerShipName(name))
        name = FcString(icNetworkNames::kPlayerNamePrefix) + kDefaultPlayerName;
    ship.SetName(name);
    ship.SetNetRole(FiSim::eNetRole::Owned);
    ship.SetSimFlag(FiSim::kSendUpdates);
    AddOwnPlayer(ship.ID(), m_own_ship_id);
    m_own_ship_id = ship.ID();
}

void icClient::SetAIShip(icShip* ship) {
    if (!ship)
        return;
    const icPlayerPilot* pilot = icPlayerPilot::Instance();
    if (pilot && pilot->TrueShip() == ship)
        SetPlayerShip(nullptr);
    if (!ship->Pilot())
        ship->AttachPilot(new icAIPilot);
}
