/*
 * Runs the multiplayer pages, from finding a game on the local network to joining it and showing
 * its scores and teams. The LAN page creates the shared server browser, ticks it and destroys it.
 * The client pages build their windows with a script function named after the client's package,
 * and begin each tick with TickClient, going on only if it returns true. Whether the flight screen
 * is current changes what they do: over it they draw a backing panel, show no pointer and leave
 * the client's ticking to the overlay.
 */
#include "game/app/session/LobbyScreens.h"

#include <algorithm>
#include <cmath>

#include "engine/frame/app/Game.h"
#include "engine/frame/input/InputMapper.h"
#include "engine/frame/input/InputMessages.h"
#include "engine/frame/script/ScriptEngine.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/gui/windows/PixelDrawing.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/sim/browser/ServerBrowser.h"
#include "engine/sim/client/Client.h"
#include "engine/utils/native/Time.h"
#include "game/app/client/Client.h"
#include "game/app/client/NetworkNames.h"
#include "game/app/screens/SpaceFlightScreen.h"
#include "game/app/skin/Version.h"
#include "game/presentation/hud/core/ElementBases.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/presentation/hud/elements/OrbRadar.h"
#include "game/presentation/hud/elements/Reticle.h"
#include "game/presentation/hud/pages/TargetDisplay.h"

ZELK_REGISTER(icMultiplayLANScreen);
ZELK_REGISTER(icMultiplayOptionsScreen);
ZELK_REGISTER(icMultiplayServerScreen);
ZELK_REGISTER(icMultiplayServerScreenEx);
ZELK_REGISTER_ABSTRACT(iiMultiplayClientScreen);
ZELK_REGISTER(icMultiplayScreen);
ZELK_REGISTER(icMultiplayScreenInGame);
ZELK_REGISTER(icMultiplayTeamScreen);

namespace {

/// Over the flight the in-flight overlay owns the client: it ticks it, and leaves when it is rejected.
bool IsOverFlight() {
    const FcGame* game = FcGame::Instance();
    return game && FCast<icSpaceFlightScreen>(game->CurrentScreen());
}

}  // namespace

// A browser that already exists is taken over as it is, without a second Initialise.
icMultiplayLANScreen::icMultiplayLANScreen() {
    const FcString version = FcString::Formatted("%d", static_cast<int>(ProtocolVersion()));
    if (!FcServerBrowser::Instance()) {
        FcServerBrowser::Create();
        FcServerBrowser::Instance()->Initialise(kGameName, GameQueryKey(), version);
    }
    FcScriptEngine::Instance().Resume();
}

icMultiplayLANScreen::~icMultiplayLANScreen() {
    FcServerBrowser::Destroy();
}

void icMultiplayLANScreen::Tick() {
    iiSPGUIScreen::Tick();
    if (FcServerBrowser* browser = FcServerBrowser::Instance())
        browser->Tick();
}

// A package named "iExample" gives "iExample.ClientGUI". An empty result tells the Initialise
// methods that there is nothing to call, and they return false.
FcString iiMultiplayClientScreen::ScriptFunction() const {
    const FcClient* client = FcClient::Instance();
    // The package's name comes from the server, and must not reach another package's functions.
    if (!client || !icNetworkNames::IsPackageName(client->PackageName()))
        return {};
    return client->PackageName() + kClientFunction;
}

// Calls FcGUIScreen's Initialise by name and then the script function itself, so that a missing
// function or a failed call comes back as false.
bool iiMultiplayClientScreen::Initialise() {
    if (!FcClient::Instance())
        return false;
    FcGUIScreen::Initialise();
    const FcString function = ScriptFunction();
    return !function.IsEmpty() && FcScriptEngine::Instance().CallFunction(function);
}

// In the small lettering at 640 by 480, a full table is 11 * 11 + 8 = 129 high. The panel's top
// would be 240 - 110 - 129 = 1, so the margin of 24 wins; the rows begin at 28, their left edge is
// (640 - 260) / 2 = 190, and with all 11 shown the panel ends at 28 + 121 + 4 = 153.
iiMultiplayClientScreen::sTableLayout iiMultiplayClientScreen::TableLayout(int32_t width, int32_t height,
                                                                           int32_t rows_shown) {
    const auto full_height = [](const sLettering& lettering) {
        return kTableRows * lettering.row_height + 2 * kPanelPadding;
    };
    // The large lettering where a full table of it keeps clear of the HUD's upper corners and of the reticle.
    const bool large_fits = kLargeLettering.row_width + 2 * kPanelPadding <= width - 2 * UpperCornerReach() &&
                            kTopMargin + full_height(kLargeLettering) <= height / 2 - ReticleReach();
    const sLettering& lettering = large_fits ? kLargeLettering : kSmallLettering;

    sTableLayout layout;
    layout.font = lettering.font;
    layout.row_width = lettering.row_width;
    layout.row_height = lettering.row_height;
    layout.row_left = (width - lettering.row_width) / 2;
    // Placed for a full table, so that the rows stay where they are as players come and go.
    const int32_t panel_top = std::max(kTopMargin, height / 2 - kAboveCentre - full_height(lettering));
    layout.first_row_top = panel_top + kPanelPadding;
    // Even a count of zero or less leaves a panel behind the heading.
    const int32_t rows = std::clamp(rows_shown, 1, kTableRows);
    layout.panel = {layout.row_left - kPanelPadding, panel_top, layout.row_left + lettering.row_width + kPanelPadding,
                    layout.RowTop(rows) + kPanelPadding};
    return layout;
}

// Rounded up, so that a fraction of a pixel still counts as taken.
int32_t iiMultiplayClientScreen::UpperCornerReach() {
    const float widest = std::max(icHUDTargetMFD::kWidth, icHUDOrbRadar::kWidth);
    return int32_t(std::ceil(icHUD::kBlockMargin + iiHUDBlockElement::kLeftInset + widest + icHUD::kBlockInset));
}

int32_t iiMultiplayClientScreen::ReticleReach() {
    // The markers' ring, and the width of its line.
    constexpr float kRingLine = 6;
    return int32_t(std::ceil(icHUDReticle::kMarkerRadius + kRingLine));
}

// Counts the heading, then the row texts from number 1 up to the first empty one, 10 at most. The
// client must therefore fill the rows without gaps: a row after an empty one gets no panel behind
// it.
int32_t iiMultiplayClientScreen::RowsShown() {
    int32_t rows = 1;
    while (rows < kTableRows &&
           !FcLocalisedText::String(FcString::Formatted(icClient::kScoreRowKey, uint32_t(rows))).IsEmpty())
        ++rows;
    return rows;
}

// The panel is drawn before the base draws the page, or it would cover the texts. Push and Pop
// keep its colour, blend and opacity from reaching what is drawn next.
void iiMultiplayClientScreen::Render() {
    if (IsOverFlight() && FcGame::Instance()) {
        FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
        graphics.Push(FcRenderState::kStateAll);
        FPrepareForPixelDrawing(graphics);
        graphics.SetTextureImage(nullptr);
        graphics.SetColour(FcColour::Black());
        graphics.SetBlend(FcGraphicsEngine::B_AlphaPlusInvAlpha);
        graphics.SetAlpha(kBackingOpacity);
        graphics.DrawFilledRect(TableLayout(FcGame::DisplayWidth(), FcGame::DisplayHeight(), RowsShown()).panel);
        graphics.Pop();
    }
    iiSPGUIScreen::Render();
}

bool iiMultiplayClientScreen::ShowsPointer() const {
    return !IsOverFlight();
}

// True means that the page may go on with its own tick, which it also does without a client, over
// the flight and while joining; in those cases the client is not ticked here. After false the page
// has been popped, and the caller must return at once.
bool iiMultiplayClientScreen::TickClient() {
    FcClient* client = FcClient::Instance();
    if (!client || IsOverFlight())
        return true;
    switch (client->State()) {
        case FcClient::eState::Joining: return true;
        case FcClient::eState::Rejected:
            if (FcGame* game = FcGame::Instance())
                game->PopScreen();
            return false;
        default: client->Tick(); return true;
    }
}

// Unlike the base's version, this also stops the flight overlay from receiving input and notes the
// time from which Tick measures the grace period.
bool icMultiplayScreen::Initialise() {
    if (!FcClient::Instance())
        return false;
    FcGUIScreen::Initialise();
    FcInputMapper::SetIgnoreKeyboard(false);
    if (FcGame* game = FcGame::Instance())
        game->UnregisterInput(kFlightOverlay);
    m_start_time = FnTimeWin32::SystemMilliseconds();
    const FcString function = ScriptFunction();
    return !function.IsEmpty() && FcScriptEngine::Instance().CallFunction(function);
}

// The setting is static and outlives the page, so the keyboard is given back here whatever state
// it was in.
icMultiplayScreen::~icMultiplayScreen() {
    FcInputMapper::SetIgnoreKeyboard(false);
}

void icMultiplayScreen::Tick() {
    if (!TickClient())
        return;
    const FcClient* client = FcClient::Instance();
    // The grace period holds back both reasons to leave, a request to cycle and an ended game: in
    // the page's first 12 seconds neither has an effect.
    FcGame* game = FcGame::Instance();
    // A server that hosts no next game lets its players go too: nobody stays on a game that has ended.
    if (client && game && FnTimeWin32::SystemMilliseconds() - m_start_time > kCycleGraceMilliseconds &&
        (client->ServerRequestCycling() || client->IsGameEnded())) {
        // Back to the network page that the game was joined from, rather than a second one over it.
        game->RemoveLastOverlay();
        icSpaceFlightScreenOverlay::ReturnToNetworkScreen();
        // This page has been taken down by now, so its own tick is skipped.
        return;
    }
    iiSPGUIScreen::Tick();
}

bool icMultiplayScreenInGame::Initialise() {
    if (!FcClient::Instance())
        return false;
    FcGUIScreen::Initialise();
    FcInputMapper::SetIgnoreKeyboard(false);
    // Registered for the release of the button, so holding it down leaves the scores up.
    FcInputMapper::Instance().Register(ID(), kScoreCommand, kScoreIndex, FcInputMapper::RELEASED);
    const FcString function = ScriptFunction();
    return !function.IsEmpty() && FcScriptEngine::Instance().CallFunction(function);
}

icMultiplayScreenInGame::~icMultiplayScreenInGame() {
    FcInputMapper::SetIgnoreKeyboard(false);
}

void icMultiplayScreenInGame::OnMessage(FcPtr<FmBase> message) {
    const auto* button = FCast<FmInputButton>(message.Get());
    // Command indices belong to the recipient that registered them: 0 is the score command here,
    // while icGame uses 0 for quitting.
    if (!button || button->Command() != kScoreIndex) {
        FcObject::OnMessage(std::move(message));
        return;
    }
    if (FcGame* game = FcGame::Instance())
        game->RemoveOverlaysAfter(kFlightOverlay);
}

void icMultiplayScreenInGame::Tick() {
    if (TickClient())
        iiSPGUIScreen::Tick();
}

// Needs no Initialise of its own, as the base's builds the windows from the package's function.
void icMultiplayTeamScreen::Tick() {
    if (TickClient())
        iiSPGUIScreen::Tick();
}
