#include "game/app/session/MPMasterScreen.h"

#include "engine/frame/app/Game.h"
#include "engine/frame/script/Args.h"
#include "engine/frame/script/ScriptEngine.h"
#include "engine/resources/text/HTMLParser.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/sim/body/Sim.h"
#include "engine/sim/body/Subsim.h"
#include "engine/sim/browser/ServerBrowser.h"
#include "engine/sim/client/Client.h"
#include "engine/sim/net/NetworkDevice.h"
#include "game/app/session/DebugTrace.h"
#include "game/app/session/Game.h"
#include "game/career/Comms.h"
#include "game/career/EmailStore.h"
#include "game/career/Inventory.h"
#include "game/career/Loadout.h"
#include "game/career/Objectives.h"
#include "game/career/ScoreTable.h"
#include "game/world/factions/Factions.h"

ZELK_REGISTER(icMPMasterScreen);
ZELK_REGISTER(icNetworkScreen);
ZELK_REGISTER(icNotYetImplementedScreen);

namespace {

constexpr uint32_t kTraceAlways = 0;

/// Makes the singleton when there is none; one that exists is kept.
template <typename T>
void Ensure() {
    if (!T::Instance())
        T::Create();
}

/// Deletes the singleton whoever made it.
template <typename T>
void Delete() {
    delete T::Instance();
}

}  // namespace

icMPMasterScreen::icMPMasterScreen() {
    Ensure<icFactions>();
    Ensure<icInventory>();
    Ensure<icEmailStore>();
    Ensure<icComms>();
    Ensure<icScoreTable>();
    Ensure<icObjectives>();
    Ensure<icLoadout>();
    FiSim::CreateCache();
    FcSubsim::CreateCache();
    FcScriptEngine::Instance().Resume();
    if (FcGame* game = FcGame::Instance()) {
        game->PushScreen(kPDAManager);
        game->AddOverlayScreen(kNetworkScreen);
    }
}

icMPMasterScreen::~icMPMasterScreen() {
    Delete<icLoadout>();
    FiSim::DestroyCache();
    FcSubsim::DestroyCache();
    Delete<icScoreTable>();
    Delete<icObjectives>();
    Delete<icComms>();
    Delete<icInventory>();
    Delete<icEmailStore>();
    Delete<icFactions>();
}

void icNetworkScreen::EnsureNetworkDevice() {
    if (FiNetworkDevice::Instance())
        return;
    if (!FiNetworkDevice::Create(FcGame::NetworkDevice())) {
        FDebugTraceLevel(kTraceAlways, "Unable to create network device\n");
        return;
    }
    FiNetworkDevice::Instance()->SetApplicationGUID(icGame::kApplicationGUID);
    FiNetworkDevice::Instance()->Initialise();
}

FcString icNetworkScreen::ScriptFunction() const {
    return kNetworkFunction;
}

bool icNetworkScreen::Initialise() {
    FcGUIScreen::Initialise();
    EnsureNetworkDevice();
    if (!FcClient::WasRejected())
        return FcScriptEngine::Instance().CallFunction(kNetworkFunction);
    const FcString reason = FcHTMLParser::HTMLiseString(FcLocalisedText::String(FcClient::RejectedReason()));
    FcArgs args = FcArgs::Of(reason);
    return FcScriptEngine::Instance().CallFunction(kRejectionFunction, args);
}

void icNetworkScreen::Tick() {
    iiSPGUIScreen::Tick();
    if (FcServerBrowser* browser = FcServerBrowser::Instance())
        browser->Tick();
}
