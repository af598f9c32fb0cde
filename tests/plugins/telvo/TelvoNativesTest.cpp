/*
 * Calls the natives of the "Telvo" script package by name, as a script would, and checks both the
 * value each returns and the state it leaves in the game's objects. Ships and factions pass
 * through these calls as ids, where 0 means none and 12345 serves as an id that nothing has. Some
 * natives change static state, such as the game type, the act's name or the network device, which
 * outlives a fixture; the tests that touch it put it back. The taunt box has its own fixture,
 * since it needs a HUD element and a network device.
 */
#include "engine/frame/input/InputMapper.h"
#include "engine/utils/object/Value.h"
#include "game/app/screens/SpaceFlightScreen.h"
#include "game/app/session/SPMasterScreen.h"
#include "game/career/KillWatch.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/presentation/hud/elements/EditBox.h"
#include "game/world/factions/Faction.h"
#include "game/world/factions/Factions.h"
#include "tests/game/presentation/hud/elements/ElementFixture.h"
#include "tests/game/support/ShipFixture.h"
#include "tests/support/FakeInputDevice.h"
#include "tests/support/FakeSession.h"
#include "tests/support/LoopbackDevice.h"
#include "tests/support/Scripts.h"

namespace {

class TelvoNativesTest : public ShipFixture {
protected:
    // The arguments are taken by value because the call writes its result into them, and
    // ReturnValue() reads it from there. Two kinds of failure stay apart: the EXPECT fails when
    // the engine could not run the function, while a native that ran and refused just returns
    // false or 0.
    static FtZibValue Call(const FcString& function, FcArgs args = {}) {
        EXPECT_TRUE(FcScriptEngine::Instance().CallFunction("Telvo." + function, args)) << function.CString();
        return args.ReturnValue();
    }

    // Looks the ship up by id at each use instead of keeping a pointer, which would dangle once
    // the ship has gone.
    static icShip* Ship(uint32_t id) { return FFind<icShip>(id); }

    ScopedScripts scripts;
    icFactions factions;
};

TEST_F(TelvoNativesTest, AStoryStagesAFightBetweenFactionsThatHateEachOther) {
    icShip& station = SpawnShip("ini:/ships/bare", {4e10, 2e5, 1e10});
    station.SetName("Anchorage");
    const uint32_t anchorage = Call("FindSim", FcArgs::Of("Anchorage")).Unsigned();
    EXPECT_EQ(anchorage, station.ID());
    EXPECT_EQ(Call("FindSim", FcArgs::Of("Nowhere")).Unsigned(), 0u);

    // With 0 as the anchor the offset counts from the world's origin, so this ship stands at (0,
    // 0, 1000).
    const uint32_t player = Call("CreateShip", FcArgs::Of("ini:/ships/fighter", 0, 0.0f, 0.0f, 1000.0f)).Unsigned();
    // Anchored to the station, the offset is added to its position. The sum has to be made in
    // doubles: near 4e10 neighbouring floats are 4096 apart, so the offset of 1 would be lost.
    const uint32_t raider =
        Call("CreateShip", FcArgs::Of("ini:/ships/fighter", anchorage, 1.0f, 0.0f, -1000.0f)).Unsigned();
    ASSERT_NE(Ship(player), nullptr);
    ASSERT_NE(Ship(raider), nullptr);
    EXPECT_EQ(Ship(player)->Position(), FcDoubleVector(0, 0, 1000));
    EXPECT_EQ(Ship(raider)->Position(), FcDoubleVector(4e10 + 1, 2e5, 1e10 - 1000)) << "exact, far from the origin";
    EXPECT_EQ(Call("CreateShip", FcArgs::Of("ini:/ships/missing", 0, 0.0f, 0.0f, 0.0f)).Unsigned(), 0u);
    EXPECT_EQ(Call("CreateShip", FcArgs::Of("ini:/ships/fighter", 12345, 0.0f, 0.0f, 0.0f)).Unsigned(), 0u)
        << "an anchor that is gone";

    const uint32_t rangers = Call("CreateFaction", FcArgs::Of("Rangers", 1)).Unsigned();
    const uint32_t raiders = Call("CreateFaction", FcArgs::Of("Raiders", 2)).Unsigned();
    ASSERT_NE(rangers, 0u);
    ASSERT_NE(raiders, 0u);
    // The name alone decides: the allegiance 3 differs from the 1 given at first, and the same id
    // still comes back.
    EXPECT_EQ(Call("CreateFaction", FcArgs::Of("Rangers", 3)).Unsigned(), rangers) << "the name finds the faction";
    // Each of these allegiances is refused with 0, where 1 and 2 were accepted above.
    for (const int32_t allegiance : {0, -1, static_cast<int32_t>(icFactions::kUnlistedAllegiance), 55})
        EXPECT_EQ(Call("CreateFaction", FcArgs::Of("Stray", allegiance)).Unsigned(), 0u) << allegiance;

    // One call sets the feeling both ways, and -3 is held to the lowest value, -1.
    EXPECT_TRUE(Call("SetFeeling", FcArgs::Of(rangers, raiders, -3.0f)).Bool());
    EXPECT_EQ(icFactions::FindFaction(rangers)->Feeling(raiders), -1.0f);
    EXPECT_EQ(icFactions::FindFaction(raiders)->Feeling(rangers), -1.0f);
    EXPECT_TRUE(Call("SetFaction", FcArgs::Of(player, rangers)).Bool());
    EXPECT_TRUE(Call("SetFaction", FcArgs::Of(raider, raiders)).Bool());
    EXPECT_EQ(Ship(raider)->Faction(), icFactions::FindFaction(raiders));

    EXPECT_FALSE(Call("OrderAttack", FcArgs::Of(raider, player)).Bool()) << "no AI flies it yet";
    EXPECT_TRUE(Call("SetAIShip", FcArgs::Of(raider)).Bool());
    // A ship cannot be ordered to attack itself, even with an AI pilot to take the order.
    EXPECT_FALSE(Call("OrderAttack", FcArgs::Of(raider, raider)).Bool());
    EXPECT_TRUE(Call("OrderAttack", FcArgs::Of(raider, player)).Bool());
    const icAIOrder* order = Ship(raider)->AIPilot()->CurrentOrder();
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->Agent(), icAIOrder::Attack);

    EXPECT_TRUE(Call("SetDeathScript", FcArgs::Of(player, "story.PlayerDied")).Bool());
    EXPECT_EQ(Ship(player)->Property("death_script").String(), "story.PlayerDied");

    EXPECT_TRUE(Call("SimExists", FcArgs::Of(raider)).Bool());
    // The ship stops existing for scripts at once, before the world has ticked and dropped it; the
    // second check shows that the answer stays the same afterwards.
    Ship(raider)->Destroy();
    EXPECT_FALSE(Call("SimExists", FcArgs::Of(raider)).Bool());
    Tick();
    EXPECT_FALSE(Call("SimExists", FcArgs::Of(raider)).Bool());
    EXPECT_EQ(Call("PlayerShip").Unsigned(), 0u) << "no player pilot outside flight";
}

TEST_F(TelvoNativesTest, AStoryKeepsItsShipsFarFromThePlayerAndHearsOnlyOfTheirKills) {
    // Never handed to the natives, but it has to live for the whole test, because it is what
    // remembers a watched ship's death.
    const icKillWatch kills;
    // The three ships cover the cases: one watched and killed, one watched but only destroyed, and
    // one killed without being watched.
    const uint32_t shot = SpawnShip().ID();
    const uint32_t deleted = SpawnShip("ini:/ships/fighter", {0, 0, 500}).ID();
    const uint32_t unwatched = SpawnShip("ini:/ships/fighter", {0, 0, -500}).ID();

    // The flag is the opposite of the argument. Going false, true, false shows that it can be set,
    // cleared and set again.
    for (const bool cullable : {false, true, false}) {
        EXPECT_TRUE(Call("SetCullable", FcArgs::Of(shot, cullable)).Bool());
        EXPECT_EQ(Ship(shot)->IsSimFlagSet(FiSim::kKeepWhenUninteresting), !cullable);
    }
    EXPECT_FALSE(Call("SetCullable", FcArgs::Of(12345, false)).Bool());

    for (const uint32_t id : {shot, deleted})
        EXPECT_TRUE(Call("WatchForKill", FcArgs::Of(id)).Bool());
    EXPECT_FALSE(Call("WatchForKill", FcArgs::Of(12345)).Bool());
    // Before any damage the answer is false for all, and ids that name no ship get false as well.
    for (const uint32_t id : {shot, deleted, unwatched, 0u, 12345u})
        EXPECT_FALSE(Call("IsKilled", FcArgs::Of(id)).Bool()) << id;

    for (const uint32_t id : {shot, unwatched})
        Ship(id)->ApplyDamage(2 * Ship(id)->MaxHitPoints(), iiSim::DS_Weapon, deleted);
    Ship(deleted)->Destroy();
    EXPECT_TRUE(Call("IsKilled", FcArgs::Of(unwatched)).Bool()) << "its wreck says so";
    // Up to here a killed ship could answer for itself. After the tick all three are gone, so a
    // true answer can only come from the watch.
    Tick();
    for (const uint32_t id : {shot, deleted, unwatched})
        ASSERT_FALSE(Call("SimExists", FcArgs::Of(id)).Bool()) << id;
    EXPECT_TRUE(Call("IsKilled", FcArgs::Of(shot)).Bool()) << "watched, and remembered after it has gone";
    EXPECT_FALSE(Call("IsKilled", FcArgs::Of(deleted)).Bool()) << "gone, but never killed";
    EXPECT_FALSE(Call("IsKilled", FcArgs::Of(unwatched)).Bool()) << "nobody watched it";
}

TEST_F(TelvoNativesTest, AIPilotsAreInstalledArmedAndSeveredOnlyForShipsWithoutOtherPilots) {
    const uint32_t plain = SpawnShip().ID();
    const uint32_t armed = SpawnShip("ini:/ships/fighter", {0, 0, 500}).ID();
    EXPECT_TRUE(Call("InstallAIPilot", FcArgs::Of(plain)).Bool());
    // Kept to compare addresses: a second install has to succeed and leave this very pilot in
    // place, not an equal new one.
    const iiPilot* first = Ship(plain)->Pilot();
    ASSERT_NE(FCast<icAIPilot>(first), nullptr);
    EXPECT_TRUE(Call("InstallAIPilot", FcArgs::Of(plain)).Bool());
    EXPECT_EQ(Ship(plain)->Pilot(), first) << "a pilot is kept";
    EXPECT_FALSE(Call("InstallAIPilot", FcArgs::Of(12345)).Bool());

    // The three numbers are the ignore ratio, the fight ratio and the wimpy fraction, in that
    // order, followed by four script names.
    EXPECT_TRUE(Call("InstallAIPilotX", FcArgs::Of(armed, 0.5f, 2.0f, 0.25f, "", "", "story.Flee", "")).Bool());
    const icAIPilot* pilot = Ship(armed)->AIPilot();
    ASSERT_NE(pilot, nullptr);
    EXPECT_EQ(pilot->IgnoreRatio(), 0.5f);
    EXPECT_EQ(pilot->FightRatio(), 2.0f);
    EXPECT_EQ(pilot->WimpyFraction(), 0.25f);
    // Installing a flee script only arms the reaction; it has not fired yet.
    EXPECT_FALSE(pilot->IsReactionFired(icAIPilot::FleeFired));

    // Severing drops the current order, and there must be one.
    EXPECT_FALSE(Call("SeverRemoteLinkTo", FcArgs::Of(armed)).Bool());
    ASSERT_TRUE(Call("OrderAttack", FcArgs::Of(armed, plain)).Bool());
    EXPECT_TRUE(Call("SeverRemoteLinkTo", FcArgs::Of(armed)).Bool());
    EXPECT_EQ(pilot->CurrentOrder(), nullptr);
    EXPECT_FALSE(Call("SeverRemoteLinkTo", FcArgs::Of(12345)).Bool());
}

// The net role tells the two cases apart: without a session an AI ship stays Local, while on the
// server it becomes a ReportingReplica.
TEST_F(TelvoNativesTest, OnlyTheServerHasClientsReportAnAIShipsCollisions) {
    const uint32_t alone = SpawnShip().ID();
    EXPECT_TRUE(Call("AddAIShip", FcArgs::Of(alone)).Bool());
    EXPECT_NE(Ship(alone)->AIPilot(), nullptr);
    EXPECT_EQ(Ship(alone)->NetRole(), FiSim::eNetRole::Local);
    // Refused outside a session, and the refusal must leave the role as it was.
    EXPECT_FALSE(Call("SetTransmitFlag", FcArgs::Of(alone, true)).Bool());
    EXPECT_EQ(Ship(alone)->NetRole(), FiSim::eNetRole::Local);

    // From here to the end of the test the game counts as the server. The ship made before this
    // line keeps its Local role until it is asked to change.
    const FakeSession server(FakeSession::kServer);
    const uint32_t shared = SpawnShip("ini:/ships/bare", {0, 0, 500}).ID();
    EXPECT_TRUE(Call("AddAIShip", FcArgs::Of(shared)).Bool());
    EXPECT_EQ(Ship(shared)->NetRole(), FiSim::eNetRole::ReportingReplica);
    EXPECT_TRUE(Call("SetTransmitFlag", FcArgs::Of(shared, false)).Bool());
    EXPECT_EQ(Ship(shared)->NetRole(), FiSim::eNetRole::Local);
    // The same call on the same ship that failed above succeeds now, so a ship made before the
    // session can still be switched.
    EXPECT_TRUE(Call("SetTransmitFlag", FcArgs::Of(alone, true)).Bool());
    EXPECT_EQ(Ship(alone)->NetRole(), FiSim::eNetRole::ReportingReplica);
    EXPECT_FALSE(Call("AddAIShip", FcArgs::Of(12345)).Bool());
}

TEST_F(TelvoNativesTest, TheDedicatedServerThisGameStartedIsStoppedOnce) {
    EXPECT_FALSE(Call("ServerAppTerminate").Bool()) << "none was started";
    ASSERT_TRUE(Call("ServerAppStart").Bool());
    EXPECT_FALSE(Call("ServerAppStart").Bool()) << "one at a time";
    EXPECT_TRUE(Call("ServerAppTerminate").Bool());
    EXPECT_FALSE(Call("ServerAppIsRunning").Bool());
    EXPECT_FALSE(Call("ServerAppTerminate").Bool());

    // The request goes in as a number and comes out as a truth value: 1 reads back as true and 0
    // as false, with no server running.
    Call("ClientSetRequestedToCycle", FcArgs::Of(1));
    EXPECT_TRUE(Call("ClientRequestedToCycle").Bool());
    Call("ClientSetRequestedToCycle", FcArgs::Of(0));
    EXPECT_FALSE(Call("ClientRequestedToCycle").Bool());
}

TEST_F(TelvoNativesTest, ANewGameRunsTheActItNamesWhenTheNameIsAPackageName) {
    EXPECT_TRUE(Call("SetActPackage", FcArgs::Of("first_act")).Bool());
    Call("SetStartSystem", FcArgs::Of("ossian"));
    EXPECT_EQ(icSPMasterScreen::ActSpaceScript(), "first_act.Main");
    EXPECT_EQ(icSPMasterScreen::StartSystem(), "ossian");
    // The name is joined with ".Main" to make the function to run, so "act.Main" would turn into
    // "act.Main.Main". Paths and names with a space are refused too.
    for (const char* name : {"", "../act", "act.Main", "act b"})
        EXPECT_FALSE(Call("SetActPackage", FcArgs::Of(name)).Bool()) << name;
    // The refusals have left the earlier choice alone.
    EXPECT_EQ(icSPMasterScreen::ActSpaceScript(), "first_act.Main");
    // Both values are static and would carry over into later tests. They are cleared on the class
    // itself, since the native has just refused such a package name.
    icSPMasterScreen::SetActPackage("");
    icSPMasterScreen::SetStartSystem("");
}

TEST_F(TelvoNativesTest, JoiningAServerMakesTheNextFlightANetworkGameOnlyWhenItCanBeReached) {
    using Overlay = icSpaceFlightScreenOverlay;
    // The type is static, so it is set here to give the later checks a known start.
    Overlay::SetGameType(Overlay::GAME_SINGLE_PLAYER);
    EXPECT_EQ(Call("ServerAddress").String(), "") << "the game was started for no server";
    EXPECT_FALSE(Call("JoinServer", FcArgs::Of("127.0.0.1:26800")).Bool()) << "no network device";

    ASSERT_TRUE(FiNetworkDevice::Create(LoopbackDevice::m_static_class_name));
    auto& device = *FCast<LoopbackDevice>(FiNetworkDevice::Instance());
    EXPECT_FALSE(Call("JoinServer", FcArgs::Of("")).Bool());
    // Names the device call that is to fail, so this attempt gets as far as connecting, unlike the
    // ones before it.
    device.refusing = "ConnectHost";
    EXPECT_FALSE(Call("JoinServer", FcArgs::Of("127.0.0.1:26800")).Bool());
    // None of the three failed attempts may have changed the type of the next flight.
    EXPECT_EQ(Overlay::GameType(), Overlay::GAME_SINGLE_PLAYER);

    device.refusing = "";
    EXPECT_TRUE(Call("JoinServer", FcArgs::Of("127.0.0.1:26800")).Bool());
    EXPECT_EQ(Overlay::GameType(), Overlay::GAME_NETWORK);
    // The device and the game type outlast the fixture, so both are put back for the tests that
    // follow.
    FiNetworkDevice::Destroy();
    Overlay::SetGameType(Overlay::GAME_SINGLE_PLAYER);
}

// The natives must still run and give false or 0 when there is no client or HUD to ask, so a
// script may call them at any time.
TEST_F(TelvoNativesTest, WithoutAGameClientTheCountsAreZero) {
    EXPECT_FALSE(Call("ClientIsGameEnded").Bool());
    EXPECT_EQ(Call("ClientEndGameInfoCount").Int(), 0);
    EXPECT_EQ(Call("ClientKilledCount").Int(), 0);
    EXPECT_EQ(Call("ClientPlayerScore").Int(), 0);
    EXPECT_FALSE(Call("EnterEndMode").Bool());
    EXPECT_FALSE(Call("ShowHUDPage", FcArgs::Of("icHUDStarmap")).Bool()) << "no HUD outside flight";
}

/// A network game's HUD with its taunt box, which a script opens.
class TauntBoxTest : public ElementFixture {
protected:
    // The static pointer may refer to the member "network", so it is cleared here, before the
    // members are destroyed. The keyboard is given back as well, since an open box leaves it
    // ignored.
    ~TauntBoxTest() override {
        FiNetworkDevice::m_p_instance = nullptr;
        FcInputMapper::SetIgnoreKeyboard(false);
    }
    static void OpenTauntBox(const char* text) {
        FcArgs args = FcArgs::Of(text);
        EXPECT_TRUE(FcScriptEngine::Instance().CallFunction("Telvo.ClientOpenHUDTauntBox", args));
    }

    ScopedScripts scripts;
    ScopedDevice<FakeInputDevice> input;
    // Only constructed here; it becomes the game's device when the test points the static instance
    // at it.
    LoopbackDevice network;
    icHUDEditBoxElement& box = Add<icHUDEditBoxElement>();
};

TEST_F(TauntBoxTest, AScriptOpensTheBoxWithItsTextInANetworkGameOnly) {
    OpenTauntBox("gg");
    EXPECT_FALSE(box.IsActive()) << "no session";
    EXPECT_FALSE(FcInputMapper::IsIgnoringKeyboard());

    // The device must be installed and hosting a session before the box is asked for again. The
    // same call without them did nothing and left the keyboard alone.
    FiNetworkDevice::m_p_instance = &network;
    ASSERT_TRUE(network.HostSession("game", 0, 8));
    OpenTauntBox("gg");
    EXPECT_TRUE(box.IsActive());
    EXPECT_EQ(box.Text(), "gg");
    EXPECT_TRUE(FcInputMapper::IsIgnoringKeyboard());
}

}  // namespace
