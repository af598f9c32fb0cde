// What the game's multiplayer package reads of the game client: how the game ended and what the player did.

#include <iterator>

#include "engine/frame/app/Game.h"
#include "engine/sim/client/Client.h"
#include "engine/sim/net/NetworkDevice.h"
#include "engine/utils/object/Registry.h"
#include "game/app/client/Client.h"
#include "game/app/screens/SpaceFlightScreen.h"
#include "game/app/session/LobbyScreens.h"
#include "game/app/session/MPMasterScreen.h"
#include "game/presentation/director/Director.h"
#include "game/presentation/hud/core/ElementBases.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/presentation/hud/core/HUDFunctions.h"
#include "plugins/telvo/TelvoPackage.h"

namespace {

bool ClientIsGameEnded() {
    const FcClient* client = FcClient::Instance();
    return client && client->IsGameEnded();
}

/// Entries of the score table that came with the end of the game.
int32_t ClientEndGameInfoCount() {
    const FcClient* client = FcClient::Instance();
    return client ? static_cast<int32_t>(client->EndGameInfo().Count()) : 0;
}

/// Null past the end.
const FcMultiplayGameInfo* EndGameEntry(int32_t index) {
    const FcClient* client = FcClient::Instance();
    if (!client || index < 0 || static_cast<uint32_t>(index) >= client->EndGameInfo().Count())
        return nullptr;
    return &*std::next(client->EndGameInfo().begin(), index);
}

FcString ClientEndGameInfoName(int32_t index) {
    const FcMultiplayGameInfo* entry = EndGameEntry(index);
    return entry ? entry->Name() : FcString();
}

FcString ClientEndGameInfoTeam(int32_t index) {
    const FcMultiplayGameInfo* entry = EndGameEntry(index);
    return entry ? entry->Team() : FcString();
}

int32_t ClientEndGameInfoScore(int32_t index) {
    const FcMultiplayGameInfo* entry = EndGameEntry(index);
    return entry ? entry->Score() : 0;
}

int32_t ClientEndGameInfoDied(int32_t index) {
    const FcMultiplayGameInfo* entry = EndGameEntry(index);
    return entry ? entry->Died() : 0;
}

int32_t ClientPlayerCount() {
    const FcClient* client = FcClient::Instance();
    return client ? static_cast<int32_t>(client->PlayerCount()) : 0;
}

/// Times the player's ship was destroyed.
int32_t ClientKilledCount() {
    const icClient* client = icClient::Instance();
    return client ? static_cast<int32_t>(client->KilledCount()) : 0;
}

/// Opponents the player destroyed.
int32_t ClientPlayerScore() {
    const icClient* client = icClient::Instance();
    return client ? static_cast<int32_t>(client->PlayerScore()) : 0;
}

FcString ClientPlayerStats() {
    const icClient* client = icClient::Instance();
    return client ? client->PlayerStats() : FcString();
}

/// Opens the HUD's page of that class, such as the star map, as its key would. False without a HUD or such a page.
bool ShowHUDPage(FcString class_name) {
    icHUD* hud = icHUD::Instance();
    const FcClass* record = FcRegistry::Instance().FindClass(class_name);
    auto* page = hud && record ? FCast<iiHUDMenuElement>(hud->FindElement(record->ID())) : nullptr;
    if (!page || !page->Node())
        return false;
    hud->OpenPage(*page);
    return true;
}

/// Opens the HUD's line for a taunt, starting from that text; Return hands what was typed to the game package's
/// ClientTauntReturn. Nothing happens without the HUD's box, outside a network session or from an outside view.
void ClientOpenHUDTauntBox(FcString text) {
    IHUDGiveEditBoxControl(text);
}

/// The server that the game was started to join ("host:port"), empty when none was named.
FcString ServerAddress() {
    const FcGame* game = FcGame::Instance();
    return game ? game->ServerAddress() : FcString();
}

/// Connects to the server at that address and makes the next flight a network game in its session; with no
/// address, the first server that the search found on the local network. The script then pushes the flight
/// screen, whose client joins. False, and nothing changed, without a network device, an address that cannot be
/// read, or a server to join.
bool JoinServer(FcString address) {
    FiNetworkDevice* device = FiNetworkDevice::Instance();
    if (!device)
        return false;
    if (address.IsEmpty() ? device->Sessions().IsEmpty() : !device->ConnectHost(address))
        return false;
    icSpaceFlightScreenOverlay::JoinNetworkGame(0);
    return true;
}

/// Where the score page's rows stand on the present screen; the packages' pages place their texts by it.
iiMultiplayClientScreen::sTableLayout ScoreTable() {
    return iiMultiplayClientScreen::TableLayout(FcGame::DisplayWidth(), FcGame::DisplayHeight());
}
/// The lettering the rows are set in, which the screen's size chooses.
FcString ScoreFont() {
    return ScoreTable().font;
}
int32_t ScoreRowLeft() {
    return ScoreTable().row_left;
}
/// Row 0 is the heading.
int32_t ScoreRowTop(int32_t row) {
    return ScoreTable().RowTop(row);
}
int32_t ScoreRowWidth() {
    return ScoreTable().row_width;
}
int32_t ScoreRowHeight() {
    return ScoreTable().row_height;
}

/// How long the player waits for the next life, which the view of the death counts down. False when no death view
/// is up.
bool ClientNextLifeIn(float seconds) {
    icDirector* director = icDirector::Instance();
    if (!director || !director->IsDeathViewShown())
        return false;
    director->SetNextLifeIn(seconds);
    return true;
}

/// The network page's windows that show the servers to join and, above them, why the last game ended; the game keeps
/// both up to date while the page is up.
bool ShowServersIn(uint32_t servers_window, uint32_t notice_window) {
    icNetworkScreen::SetServersWindow(servers_window, notice_window);
    return true;
}

const FcPackage::cNativeRegistrar kClientNatives(TelvoPackage(), {ZELK_NATIVE(ClientIsGameEnded),
                                                                  ZELK_NATIVE(ClientEndGameInfoCount),
                                                                  ZELK_NATIVE(ClientEndGameInfoName),
                                                                  ZELK_NATIVE(ClientEndGameInfoTeam),
                                                                  ZELK_NATIVE(ClientEndGameInfoScore),
                                                                  ZELK_NATIVE(ClientEndGameInfoDied),
                                                                  ZELK_NATIVE(ClientPlayerCount),
                                                                  ZELK_NATIVE(ClientKilledCount),
                                                                  ZELK_NATIVE(ClientPlayerScore),
                                                                  ZELK_NATIVE(ClientPlayerStats),
                                                                  ZELK_NATIVE(ShowHUDPage),
                                                                  ZELK_NATIVE(ClientOpenHUDTauntBox),
                                                                  ZELK_NATIVE(ServerAddress),
                                                                  ZELK_NATIVE(JoinServer),
                                                                  ZELK_NATIVE(ShowServersIn),
                                                                  ZELK_NATIVE(ClientNextLifeIn),
                                                                  ZELK_NATIVE(ScoreFont),
                                                                  ZELK_NATIVE(ScoreRowLeft),
                                                                  ZELK_NATIVE(ScoreRowTop),
                                                                  ZELK_NATIVE(ScoreRowWidth),
                                                                  ZELK_NATIVE(ScoreRowHeight)});

}  // namespace
