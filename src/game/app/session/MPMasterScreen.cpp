#include "game/app/session/MPMasterScreen.h"

#include "engine/frame/app/Game.h"
#include "engine/frame/script/Args.h"
#include "engine/frame/script/ScriptEngine.h"
#include "engine/resources/text/HTMLParser.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/sim/browser/ServerBrowser.h"
#include "engine/sim/client/Client.h"
#include "engine/sim/net/NetworkDevice.h"
#include "game/app/session/DebugTrace.h"
#include "game/app/session/Game.h"

ZELK_REGISTER(icMPMasterScreen);
ZELK_REGISTER(icNetworkScreen);
ZELK_REGISTER(icNotYetImplementedScreen);

namespace {

constexpr uint32_t kTraceAlways = 0;

}  // namespace

icMPMasterScreen::icMPMasterScreen() {
    CreateSessionSingletons();
    FcScriptEngine::Instance().Resume();
    if (FcGame* game = FcGame::Instance()) {
        game->PushScreen(kPDAManager);
        game->AddOverlayScreen(kNetworkScreen);
    }
}

icMPMasterScreen::~icMPMasterScreen() {
    DestroySessionSingletons(eRelease::All);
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
