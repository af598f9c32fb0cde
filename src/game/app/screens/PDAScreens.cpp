/*
 * Registers the menu page classes and ties parts of the game's state to the lives of some of them.
 * Script tasks, the pilot's input, the comms and the shady bars are switched or made in
 * constructors and put back in the matching destructors, so the effect also lasts while another
 * page covers the screen. Activation and ticks handle what changes while a page is in use, such as
 * the restart screen's bar, the flight page's mark and the client's tick.
 */
#include "game/app/screens/PDAScreens.h"

#include <optional>
#include <utility>

#include "engine/frame/app/Game.h"
#include "engine/frame/input/InputMapper.h"
#include "engine/frame/script/ScriptEngine.h"
#include "engine/frame/script/ScriptGlobal.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/sim/client/Client.h"
#include "engine/sim/net/NetworkDevice.h"
#include "game/app/options/Options.h"
#include "game/app/screens/SpaceFlightScreen.h"
#include "game/app/session/DebugTrace.h"
#include "game/app/skin/ShadyBar.h"
#include "game/career/Comms.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/presentation/hud/core/HUD.h"

ZELK_REGISTER(icMainMenuScreen);
ZELK_REGISTER(icControlScreen);
ZELK_REGISTER(icFlightConfirmScreen);
ZELK_REGISTER(icModScreen);
ZELK_REGISTER(icMoviesScreen);
ZELK_REGISTER(icPDAConfirmScreen);
ZELK_REGISTER(icSPPDAControlsScreen);
ZELK_REGISTER(icSPPDADeviceScreen);
ZELK_REGISTER(icSPPDAGraphicsScreen);
ZELK_REGISTER(icSPPDALoadScreen);
ZELK_REGISTER(icSPPDAResolutionScreen);
ZELK_REGISTER(icSPPDASaveScreen);
ZELK_REGISTER(icSPPDASoundScreen);
ZELK_REGISTER(icSPPDAOptionsScreen);
ZELK_REGISTER(icCustomGUIScreen);
ZELK_REGISTER(icRestartScreen);
ZELK_REGISTER(icSPBasePDAScreen);
ZELK_REGISTER(icSPFlightPDAScreen);
ZELK_REGISTER(icSPMainPDAScreen);
ZELK_REGISTER(icSPDemoMainScreen);

namespace {

/// The colour of the menus' bars.
constexpr FcColour kBarColour{1.0f, 0.7490196f, 0.0f};

}  // namespace

// The global is read once, here, so it has to be set before the page is made. Where it is no
// string, m_function is not set, and Initialise turns down an empty one.
icCustomGUIScreen::icCustomGUIScreen() {
    const FcScriptGlobal& globals = FcScriptGlobal::Instance();
    if (globals.Type(kFunctionGlobal) == FcScriptGlobal::eGlobalType::String)
        m_function = globals.String(kFunctionGlobal);
}

bool icCustomGUIScreen::Initialise() {
    if (m_function.IsEmpty()) {
        FDebugTraceLevel(0, "No page is named by the string global %s\n", kFunctionGlobal);
        return false;
    }
    return Super::Initialise();
}

void icRestartScreen::OnActivate() {
    Super::OnActivate();
    icShadyBar& bar = icShadyBar::Vertical();
    bar.SetOrigin(0, 0);
    // Width and target are the same, so the bar spans the display from the start and its opacity
    // alone changes, from 0 to 1.
    bar.SetWidth(FcGame::DisplayWidth());
    bar.SetTargetWidth(FcGame::DisplayWidth());
    bar.SetOpacity(0);
    bar.SetTargetOpacity(1.0f);
}

void icRestartScreen::OnDeactivate() {
    Super::OnDeactivate();
    FcInputMapper::Instance().UnregisterRecipient(ID());
}

// The bar is ticked here so that the fade set up in OnActivate can run.
void icRestartScreen::Tick() {
    Super::Tick();
    icShadyBar::Vertical().Tick();
}

void icRestartScreen::Render() {
    FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
    graphics.SetColour(kBarColour);
    graphics.SetAlpha(1);
    // Drawn ahead of the page, which then lies on top of the bar.
    icShadyBar::Vertical().Render(false, false);
    Super::Render();
}

icSPBasePDAScreen::icSPBasePDAScreen() {
    FcScriptEngine::Instance().SuspendAllTasks();
}

icSPBasePDAScreen::~icSPBasePDAScreen() {
    FcScriptEngine::Instance().ResumeAllTasks();
}

icSPFlightPDAScreen::icSPFlightPDAScreen() {
    if (icPlayerPilot* pilot = icPlayerPilot::Instance())
        pilot->DisableInput(true);
    if (icComms* comms = icComms::Instance())
        comms->SetPaused(true);
}

// Both are looked up anew, as the pilot or the comms may have gone, or come, since the constructor
// ran.
icSPFlightPDAScreen::~icSPFlightPDAScreen() {
    if (icPlayerPilot* pilot = icPlayerPilot::Instance())
        pilot->DisableInput(false);
    if (icComms* comms = icComms::Instance())
        comms->SetPaused(false);
}

void icSPFlightPDAScreen::OnActivate() {
    // The exchange uses the mark up, so one stay on the HUD's page restores it once. It is passed
    // on before the base class activates.
    if (m_marked_for_hud_page)
        MarkOnReturn(std::exchange(m_marked_for_hud_page, std::nullopt));
    Super::OnActivate();
}

void icSPFlightPDAScreen::OnDeactivate() {
    Super::OnDeactivate();
    // The HUD's page takes the place of the PDA rather than opening over it, so coming back from it is opening the
    // PDA again.
    const icHUD* hud = icHUD::Instance();
    // Without a HUD page the mark is emptied, and the next activation is an ordinary return.
    m_marked_for_hud_page = hud && hud->Page() ? MarkedOnLeaving() : std::nullopt;
}

void icSPFlightPDAScreen::Tick() {
    Super::Tick();
    // Over the flight's own overlay the client is ticked already: a second tick would run the game twice as fast.
    const FcGame* game = FcGame::Instance();
    if (game && FCast<icSpaceFlightScreen>(game->CurrentScreen()))
        return;
    // Outside a client session there is nothing to keep going, and the PDA leaves the client
    // alone.
    const FiNetworkDevice* network = FiNetworkDevice::Instance();
    if (network && network->IsClientSession()) {
        if (FcClient* client = FcClient::Instance())
            client->Tick();
    }
}

icSPPDAOptionsScreen::icSPPDAOptionsScreen() {
    // The registry comes with the options' own share of the game, and is looked for by name.
    if (FcRegistry::Instance().IsClass(kOptionsClass))
        m_p_options = FcRegistry::Instance().CreateInstance(FcString(kOptionsClass));
}

icSPPDAOptionsScreen::~icSPPDAOptionsScreen() = default;

bool icSPPDAOptionsScreen::Initialise() {
    // Comes ahead of the base's Initialise, or whatever that registers with the options would be
    // dropped again.
    if (auto* options = FCast<icOptions>(m_p_options.get()))
        options->UnregisterAll();
    return Super::Initialise();
}

void icSPPDAOptionsScreen::Tick() {
    Super::Tick();
    if (auto* options = FCast<icOptions>(m_p_options.get()))
        options->Update();
}

icSPMainPDAScreen::icSPMainPDAScreen() {
    // The bars live as long as this screen, not just while it is active, so pages on top of it can
    // use them.
    icShadyBar::Create();
}

icSPMainPDAScreen::~icSPMainPDAScreen() {
    icShadyBar::Destroy();
}

icSPDemoMainScreen::icSPDemoMainScreen() {
    icShadyBar::Create();
}

icSPDemoMainScreen::~icSPDemoMainScreen() {
    icShadyBar::Destroy();
}
