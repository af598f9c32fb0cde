// What a story's script needs to stage a fight: it makes the ships, names their sides and how those sides feel
// about each other, installs and arms the AI pilots and gives them their orders, watches who is still alive, and ends
// the player's game.

#include "engine/frame/app/Game.h"
#include "engine/frame/script/ScriptEngine.h"
#include "engine/frame/script/ScriptTask.h"
#include "engine/graphics/scene/SceneNode.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/sim/world/World.h"
#include "engine/utils/object/Registry.h"
#include "engine/utils/object/Value.h"
#include "game/app/client/Client.h"
#include "game/app/screens/SpaceFlightScreen.h"
#include "game/app/session/SPMasterScreen.h"
#include "game/career/KillWatch.h"
#include "game/career/Log.h"
#include "game/career/Objectives.h"
#include "game/pilots/ai/AIOrder.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/pilots/ai/AIServices.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/presentation/director/Director.h"
#include "game/presentation/hud/core/HUDFunctions.h"
#include "game/sims/ship/Ship.h"
#include "game/world/factions/Faction.h"
#include "game/world/factions/Factions.h"
#include "plugins/telvo/TelvoPackage.h"

namespace {

/// How a script's feeling of -1 (hatred) to 1 (love) is given.
constexpr float kMostFeeling = 1;
/// The screen of a flight, which a launch from a base with none beneath it begins.
constexpr const char* kFlightScreen = "icSpaceFlightScreen";

/// The calling task waits that many seconds of game time from its next yield, and takes no turns meanwhile.
void Sleep(FcScriptTask& task, float seconds) {
    FcScriptEngine::Instance().SleepTask(task.ID(), seconds);
}

/// A script package's name: letters, digits and underscores, so that it can only ever name a package.
bool IsPackageName(const FcString& name) {
    return !name.IsEmpty() && std::ranges::all_of(name, [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

/// The package whose Main a new single-player game runs as its world is built. False for a name that is none.
bool SetActPackage(FcString package) {
    if (!IsPackageName(package))
        return false;
    icSPMasterScreen::SetActPackage(package);
    return true;
}

/// The star system, of the cluster, in which a new single-player game starts.
void SetStartSystem(FcString system) {
    icSPMasterScreen::SetStartSystem(system);
}

/// Started, once, with the sim's identifier when the sim is killed. A sim with one earns nobody a score.
bool SetDeathScript(iiSim* sim, FcString function) {
    if (!sim)
        return false;
    sim->SetProperty("death_script", function);
    return true;
}

/// Makes the sim of that template in the active world, at an offset (metres) from the anchor sim, or from the
/// world's origin for 0. Offsets keep positions exact far from the origin, where a float cannot. The result names
/// the new sim, or is 0.
uint32_t CreateShip(FcString request, uint32_t anchor, float x, float y, float z) {
    FcWorld* world = FcWorld::ActiveWorld();
    const FiSim* base = anchor != 0 ? FFind<FiSim>(anchor) : nullptr;
    if (!world || (anchor != 0 && !base))
        return 0;
    std::unique_ptr<FiSim> sim = FiSim::Create(request);
    if (!sim)
        return 0;
    const uint32_t id = sim->ID();
    const FcDoubleVector origin = base ? base->Position() : FcDoubleVector();
    world->PlaceSim(sim.release(), origin + FcDoubleVector(x, y, z));
    return id;
}

/// The sim of that name, such as a station of the system, or 0.
uint32_t FindSim(FcString name) {
    const FcObject* found = FcRegistry::Instance().FindInstance(name, FiSim::StaticClassID(), true);
    return found ? found->ID() : 0;
}

/// A sim that exists and is not about to be deleted.
bool SimExists(uint32_t sim) {
    const FiSim* found = FFind<FiSim>(sim);
    return found && !found->IsSimFlagSet(FiSim::kDestroyed);
}

/// Whether the world may delete the sim once the player has left it far behind, as it does with other craft. A
/// ship whose fate the story waits for is kept, to fly on after the player wherever the player goes.
bool SetCullable(iiSim* sim, bool cullable) {
    if (!sim)
        return false;
    if (cullable)
        sim->ClearSimFlag(FiSim::kKeepWhenUninteresting);
    else
        sim->SetSimFlag(FiSim::kKeepWhenUninteresting);
    return true;
}

/// From now on the sim's kill is remembered, to answer IsKilled after the wreck has gone.
bool WatchForKill(iiSim* sim) {
    icKillWatch* watch = icKillWatch::Instance();
    if (!sim || !watch)
        return false;
    watch->Watch(sim->ID());
    return true;
}

/// Whether the sim has been killed. A sim that is still there says so itself; a watched one is remembered after it
/// has gone. One that went without being killed, or that was never made (0), was not killed.
bool IsKilled(uint32_t sim) {
    if (const icKillWatch* watch = icKillWatch::Instance(); watch && watch->WasKilled(sim))
        return true;
    const iiSim* found = FFind<iiSim>(sim);
    return found && found->IsKilled();
}

/// The ship that the player flies, or 0.
uint32_t PlayerShip() {
    const icPlayerPilot* pilot = icPlayerPilot::Instance();
    return pilot && pilot->TrueShip() ? pilot->TrueShip()->ID() : 0;
}

/// The player takes over the ship.
bool SetPlayerShip(icShip* ship) {
    icClient* client = icClient::Instance();
    if (!client || !ship)
        return false;
    client->SetPlayerShip(ship);
    return PlayerShip() == ship->ID();
}

/// The ship gets an AI pilot, if it has none; the player is first taken out of it.
bool SetAIShip(icShip* ship) {
    if (!ship)
        return false;
    if (icClient* client = icClient::Instance())
        client->SetAIShip(ship);
    else if (!ship->Pilot())
        ship->AttachPilot(new icAIPilot);
    return FCast<icAIPilot>(ship->Pilot()) != nullptr;
}

/// A plain AI pilot for a ship that has none; the answer tells whether an AI flies the ship now.
icAIPilot* InstallPilot(icShip* ship) {
    if (!ship)
        return nullptr;
    if (!ship->Pilot())
        ship->AttachPilot(new icAIPilot);
    return FCast<icAIPilot>(ship->Pilot());
}

/// A ship the server flies by AI for everyone: it gets an AI pilot, and the clients that see it report its
/// collisions to the server.
bool AddAIShip(icShip* ship) {
    icAIPilot* pilot = InstallPilot(ship);
    if (pilot && iiSim::IsServerSession())
        ship->SetNetRole(FiSim::eNetRole::ReportingReplica);
    return pilot != nullptr;
}

bool InstallAIPilot(icShip* ship) {
    return InstallPilot(ship) != nullptr;
}

/// The same, with the pilot's reactions to an attack: the strength ratios, the share of hit points below which
/// it flees, and the script functions that replace the built-in reactions (empty keeps them). The flee reaction
/// is armed again.
bool InstallAIPilotX(icShip* ship, float ignore_ratio, float fight_ratio, float wimpy_fraction, FcString ignore,
                     FcString fight, FcString flee, FcString wimpy) {
    icAIPilot* pilot = InstallPilot(ship);
    if (!pilot)
        return false;
    pilot->SetIgnoreFightFlee(ignore_ratio, fight_ratio);
    pilot->SetWimpy(wimpy_fraction);
    pilot->SetIgnoreFightFlee(ignore, fight, flee);
    pilot->SetWimpy(wimpy);
    // Setting the flee script alone clears its fired mark.
    pilot->SetFlee(flee);
    return true;
}

/// On a server, the ship's create messages tell the clients to report its collisions to the server; off, it
/// is the server's own sim again. Only the server decides this.
bool SetTransmitFlag(iiSim* sim, bool on) {
    if (!sim || !iiSim::IsServerSession())
        return false;
    sim->SetNetRole(on ? FiSim::eNetRole::ReportingReplica : FiSim::eNetRole::Local);
    return true;
}

/// The ship's AI pilot gives up what it was doing, as when the remote link that ordered it is cut.
bool SeverRemoteLinkTo(icShip* ship) {
    auto* pilot = ship ? FCast<icAIPilot>(ship->Pilot()) : nullptr;
    if (!pilot || !pilot->CurrentOrder())
        return false;
    pilot->RemoveCurrentOrder();
    return true;
}

/// The faction of that name, made with that allegiance when there is none yet. The result names it, or is 0.
uint32_t CreateFaction(FcString name, int32_t allegiance) {
    if (icFaction* found = icFactions::FindFaction(name))
        return found->FactionID();
    icFactions* factions = icFactions::Instance();
    const bool listed = allegiance > 0 && static_cast<uint32_t>(allegiance) < icFactions::Count() &&
                        allegiance != icFactions::kUnlistedAllegiance;
    if (!factions || name.IsEmpty() || !listed)
        return 0;
    const icFaction* faction = factions->CreateFaction(name, allegiance);
    icFactions::SetDirty();
    return faction ? faction->FactionID() : 0;
}

/// Both factions feel the same about each other, from -1 (hatred) to 1 (love).
bool SetFeeling(icFaction* first, icFaction* second, float feeling) {
    if (!first || !second)
        return false;
    const float clamped = std::clamp(feeling, -kMostFeeling, kMostFeeling);
    first->SetFeeling(second->FactionID(), clamped);
    second->SetFeeling(first->FactionID(), clamped);
    return true;
}

bool SetFaction(iiSim* sim, icFaction* faction) {
    if (!sim || !faction)
        return false;
    sim->SetFaction(faction);
    return true;
}

/// The ship's AI pilot drops what it was doing and attacks the target.
bool OrderAttack(icShip* ship, iiSim* target) {
    auto* pilot = ship ? FCast<icAIPilot>(ship->Pilot()) : nullptr;
    if (!pilot || !target || target == ship)
        return false;
    pilot->ClearOrders();
    pilot->AddOrder(
        icAIOrder("ScriptedAttack", icAIServices::DefaultAttack(target), icAIOrder::Attack, icAIOrder::NoFlags));
    return true;
}

/// The ship is no longer drawn: what was the player's is gone from view while the director shows the end.
bool HideShip(icShip* ship) {
    if (!ship || !ship->Avatar())
        return false;
    std::unique_ptr<FiSceneNode> avatar = ship->DetachAvatar();
    return true;
}

/// Play is over: only the director takes input, and its skip command brings up the score sheet.
bool EnterEndMode() {
    icDirector* director = icDirector::Instance();
    return director && director->ChangeMode(icDirector::MODE_END, false);
}

/// The ship gets the hardware that links its weapons, and its like guns are linked, so that the link key switches
/// them between salvo and chain fire.
bool LinkWeapons(icShip* ship) {
    if (!ship)
        return false;
    ship->SetWeaponLinkingHardware(true);
    ship->LinkWeapons();
    return true;
}

/// Logs the event with the objective's own words, as the objectives page shows them.
void LogObjective(icLog::eEvent event, const FcString& name) {
    if (icLog* log = icLog::Instance())
        log->LogEvent(event, FcLocalisedText::Instance().Field(name));
}

/// The player is given the objective, a text key that names its act and mission ("a0_m00_..."), and is told so.
bool AddObjective(FcString name) {
    icObjectives* objectives = icObjectives::Instance();
    if (!objectives || name.IsEmpty())
        return false;
    objectives->AddToLog(name);
    LogObjective(icLog::E_ObjectiveAdded, name);
    return true;
}

/// The objective is met, and the player is told so. False for one never given.
bool CompleteObjective(FcString name) {
    icObjectives* objectives = icObjectives::Instance();
    if (!objectives || !objectives->SetState(name, icObjectives::Succeeded))
        return false;
    LogObjective(icLog::E_ObjectiveSucceeded, name);
    return true;
}

/// A line of the act's own on the HUD's message bar: a text key, or keys joined by '+'.
bool Print(FcString key) {
    IHUDPrint(key);
    return true;
}

/// The HUD turns to the score sheet, which the player pages and leaves as any other page, to fly on.
bool ShowScoreSheet() {
    IHUDChangeToScoreSheet();
    return true;
}

/// Whether the ship is clamped on at one of the station's ports.
bool IsDockedTo(iiSim* ship, iiSim* station) {
    return ship && station && ship->IsDockedTo(station, true);
}

/// Leaves the station's screen for the flight it was opened from, where the player's ship lets go of the station as
/// the undock key would have it. With no flight beneath, as after loading a game at the base, a flight begins.
bool LeaveBase() {
    FcGame* game = FcGame::Instance();
    if (!game)
        return false;
    const bool flying = std::ranges::any_of(game->Screens(), [](const std::unique_ptr<FiScreen>& screen) {
        return screen->IsKindOf(icSpaceFlightScreen::StaticClass());
    });
    if (!flying) {
        game->SetScreen(kFlightScreen);
        return true;
    }
    game->PopScreen();
    if (icShip* ship = iiSim::PlayerShip(); ship && ship->IsDocked())
        ship->Undock(false, false);
    return true;
}

/// The name, as the player reads it, of the station that the player's ship is clamped on at; empty when it is at
/// none.
FcString DockedStationName() {
    const icShip* ship = iiSim::PlayerShip();
    if (!ship || !ship->IsDocked())
        return {};
    // The station is the larger of the two, and so the parent; a carrier of the player's ship would be too.
    const auto* station = FCast<iiSim>(ship->Parent());
    return station ? FcLocalisedText::String(station->Name()) : FcString();
}

const FcPackage::cNativeRegistrar kActNatives(
    TelvoPackage(), {ZELK_NATIVE(CreateShip),      ZELK_NATIVE(FindSim),          ZELK_NATIVE(SimExists),
                     ZELK_NATIVE(PlayerShip),      ZELK_NATIVE(SetPlayerShip),    ZELK_NATIVE(SetAIShip),
                     ZELK_NATIVE(CreateFaction),   ZELK_NATIVE(SetFeeling),       ZELK_NATIVE(SetFaction),
                     ZELK_NATIVE(OrderAttack),     ZELK_NATIVE(HideShip),         ZELK_NATIVE(EnterEndMode),
                     ZELK_NATIVE(SetActPackage),   ZELK_NATIVE(SetStartSystem),   ZELK_NATIVE(SetDeathScript),
                     ZELK_NATIVE(Sleep),           ZELK_NATIVE(AddAIShip),        ZELK_NATIVE(InstallAIPilot),
                     ZELK_NATIVE(InstallAIPilotX), ZELK_NATIVE(SetTransmitFlag),  ZELK_NATIVE(SeverRemoteLinkTo),
                     ZELK_NATIVE(LinkWeapons),     ZELK_NATIVE(AddObjective),     ZELK_NATIVE(CompleteObjective),
                     ZELK_NATIVE(Print),           ZELK_NATIVE(ShowScoreSheet),   ZELK_NATIVE(IsDockedTo),
                     ZELK_NATIVE(LeaveBase),       ZELK_NATIVE(SetCullable),      ZELK_NATIVE(WatchForKill),
                     ZELK_NATIVE(IsKilled),        ZELK_NATIVE(DockedStationName)});

}  // namespace
