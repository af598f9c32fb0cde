/*
 * Drives the iDeathmatch script package through the script engine and checks its effect on the
 * player's ship and on the request for the next map. The fixture creates the client and player
 * pilot singletons, tests call package functions by name, and Play gives waiting scripts the turns
 * they need to go on.
 */
#include <gtest/gtest.h>

#include "engine/frame/script/ScriptEngine.h"
#include "game/app/client/Client.h"
#include "game/pilots/player/PlayerPilot.h"
#include "tests/game/support/ShipFixture.h"
#include "tests/plugins/ContentPackages.h"

namespace {

/// The content's free-for-all, as a player's client runs it, in a world with the multiplayer ship's template.
class DeathmatchPackageTest : public ShipFixture {
protected:
    DeathmatchPackageTest() {
        WriteFile("sims/ships/multiplayer/grey_skua.ini", ReadFile("ships/fighter.ini"));
        WriteContentPackage("iDeathmatch");
        icClient::Create();
        icPlayerPilot::Create();
    }
    ~DeathmatchPackageTest() override {
        // Comes before the pilot is destroyed, because PlayersShip reads through the pilot's
        // instance. It is null when a test ends without a ship.
        if (icShip* ship = PlayersShip())
            ship->DetachPilot();
        icPlayerPilot::Destroy();
        delete icClient::Instance();
        // Clears the request that ClientEndGame raises, so the next test starts from false.
        // Members outlive this body, so `scripts` still exists here.
        FcScriptEngine::Instance().CallFunction("Telvo.ClientSetRequestedToCycle", FcArgs::Of(0));
    }

    static icShip* PlayersShip() { return icPlayerPilot::Instance()->TrueShip(); }

    /// Frames of the world and turns of the scripts.
    void Play(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            FcScriptEngine::Instance().Tick();
            Tick();
        }
    }

    static bool Call(const char* function, FcArgs args = {}) {
        return FcScriptEngine::Instance().CallFunction(FcString("ideathmatch.") + function, args);
    }

    ScopedScripts scripts;
};

TEST_F(DeathmatchPackageTest, PlayerFliesAndAfterADeathFliesAgainFurtherOut) {
    ASSERT_TRUE(Call("ClientMain"));
    icShip* first = PlayersShip();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->TemplateName(), "ini:/sims/ships/multiplayer/grey_skua");

    // The death is staged by hand: the pilot leaves the ship and the count rises before the
    // package is told.
    first->DetachPilot();
    icClient::Instance()->SetKilledCount(1);
    ASSERT_TRUE(Call("ClientPlayerKilled"));
    Play(20);  // two seconds
    EXPECT_EQ(PlayersShip(), nullptr);
    // Twenty more frames make four seconds in all, so the new ship must appear between two and
    // four seconds after the death.
    Play(20);
    icShip* second = PlayersShip();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_NEAR((second->Position() - first->Position()).Length(), 1500, 1);
}

TEST_F(DeathmatchPackageTest, AtTheEndOfAGameThePlayerAsksForTheNextMap) {
    FcArgs ask;
    FcScriptEngine::Instance().CallFunction("Telvo.ClientRequestedToCycle", ask);
    // Without this check, a request left over from earlier would let the last expectation pass.
    EXPECT_FALSE(ask.ReturnValue().Bool());
    ASSERT_TRUE(Call("ClientEndGame", FcArgs::Of("red", 0)));
    FcArgs asked;
    FcScriptEngine::Instance().CallFunction("Telvo.ClientRequestedToCycle", asked);
    EXPECT_TRUE(asked.ReturnValue().Bool());
}

TEST_F(DeathmatchPackageTest, EveryEventOfTheClientHasAFunction) {
    for (const char* function : {"ClientScores", "ClientOpponentKilled", "ClientRespawn", "ClientPlayerEnter",
                                 "ClientPlayerLeave", "ClientOnUserMessage", "ClientExit", "ClientGUI"})
        EXPECT_TRUE(Call(function)) << function;
}

}  // namespace
