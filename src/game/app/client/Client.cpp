#include "game/app/client/Client.h"

#include <cmath>

#include "engine/frame/app/Game.h"
#include "engine/frame/script/Args.h"
#include "engine/frame/script/ScriptEngine.h"
#include "engine/graphics/font/Font.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/graphics/renderer/RenderState.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/sim/world/World.h"
#include "engine/utils/native/Time.h"
#include "engine/utils/object/Registry.h"
#include "game/app/client/NetworkNames.h"
#include "game/career/Comms.h"
#include "game/career/Log.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/pilots/player/PlayerPilot.h"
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

}  // namespace

bool icClient::m_render_world = true;
bool icClient::m_render_headup = true;
bool icClient::m_render_director = true;
FcArray<FcString> icClient::m_preload_sims;

ZELK_REGISTER(icClient, StaticProperty("render_world", &icClient::m_render_world),
              StaticProperty("render_headup", &icClient::m_render_headup),
              StaticProperty("render_director", &icClient::m_render_director),
              StaticProperty("preload_sims", &icClient::m_preload_sims));

void icClient::Create() {
    if (!FcClient::Instance())
        SetInstance(new icClient);
}

icClient::icClient() : m_p_font(FcResourceManager::Instance().Load<FcFont>(kMessageFont)) {}

icClient::~icClient() {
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
    if (icPlayerContactList* contacts = icPlayerContactList::Instance())
        contacts->Update(FnTimeWin32::GameDeltaTimeSeconds());
    if (icComms* comms = icComms::Instance())
        comms->Tick();
}

void icClient::Render(FiSim* viewpoint) {
    FcGraphicsEngine::Instance().SetPixelCamera();
    switch (State()) {
        case eState::Disconnected: RenderMessage(FcLocalisedText::String("mp_client_not_connected")); break;
        case eState::Connected: RenderMessage(FcLocalisedText::String("mp_client_connected")); break;
        case eState::Accepted:
        case eState::Loading: DisplayLoadingScreen(); break;
        case eState::Ready:
            if (!IsNetGame())
                ReleaseLoadingResources();
            break;
        case eState::Rejected: RenderMessage(FcLocalisedText::String("mp_client_rejected")); break;
        case eState::Playing: RenderPlay(viewpoint); break;
        case eState::Joining: break;
    }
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
    if (m_render_world && !m_blackout && m_p_world)
        m_p_world->Render(viewpoint);
    if (m_render_director)
        RenderDirectorView();
}

void icClient::RenderDirectorView() {
    icComms* comms = icComms::Instance();
    if (!comms)
        return;
    FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
    graphics.Push(kFogState);
    graphics.EnableFog(false);
    const int32_t width = FcGame::Width();
    const int32_t height = FcGame::Height();
    if (!comms->IsPortraitAvailable()) {
        comms->RenderText(kCommsMargin, kCommsMargin, width - kCommsMargin, height - kCommsBottomMargin);
    } else {
        const auto side = static_cast<int32_t>(static_cast<float>(height) * kPortraitShare);
        comms->RenderPortrait(kCommsMargin, kCommsMargin, side - kCommsMargin, side - kCommsMargin);
        comms->RenderText(side + kCommsMargin, kCommsMargin, width - kCommsMargin, height);
    }
    graphics.Pop();
}

void icClient::RenderMessage(const FcString& text) {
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
    const float x = std::floor(static_cast<float>(FcGame::Width() / 2) - width * 0.5f);
    const float y = std::floor(static_cast<float>(FcGame::Height() / 2) - height * 0.5f);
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
}

void icClient::SetPlayerShip(icShip* ship) {
    icPlayerPilot* pilot = icPlayerPilot::Instance();
    if (!pilot)
        return;
    icShip* current = pilot->TrueShip();
    if (ship == current)
        return;
    if (current)
        current->DetachPilot();
    if (!ship)
        return;
    if (ship->Pilot())
        ship->DetachPilot();
    ship->AttachPilot(pilot);
    pilot->RemoveAutopilot();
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
