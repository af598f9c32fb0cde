#include <vector>

#include <gtest/gtest.h>

#include "engine/frame/script/ScriptEngine.h"
#include "game/app/client/Client.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/world/factions/Faction.h"
#include "game/world/factions/Factions.h"
#include "tests/game/support/ShipFixture.h"
#include "tests/plugins/ContentPackages.h"

namespace {

/// The content's free-for-all with fleets of raiders, as a player's client runs it.
class SkirmishPackageTest : public ShipFixture {
protected:
    SkirmishPackageTest() {
        WriteFile("sims/ships/multiplayer/grey_skua.ini", ReadFile("ships/fighter.ini"));
        WriteFile("ships/raider.ini", ReadFile("ships/fighter.ini"));
        WriteContentPackage("iSkirmish");
        icClient::Create();
        icPlayerPilot::Create();
    }
    ~SkirmishPackageTest() override {
        if (icShip* ship = icPlayerPilot::Instance()->TrueShip())
            ship->DetachPilot();
        icPlayerPilot::Destroy();
        delete icClient::Instance();
        FcScriptEngine::Instance().CallFunction("Telvo.ClientSetRequestedToCycle", FcArgs::Of(0));
    }

    /// The raiders still in the fight.
    std::vector<icShip*> Raiders() const {
        std::vector<icShip*> raiders;
        for (FiSim* sim : world->Sims())
            if (auto* ship = FCast<icShip>(sim);
                ship && ship->TemplateName() == "ini:/ships/raider" && !ship->IsSimFlagSet(FiSim::kDestroyed))
                raiders.push_back(ship);
        return raiders;
    }

    /// Frames of the world and turns of the scripts, a tenth of a second each.
    void Play(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            FcScriptEngine::Instance().Tick();
            Tick();
        }
    }

    icFactions factions;
    ScopedScripts scripts;
};

TEST_F(SkirmishPackageTest, APlayersMachineMakesOnlyItsOwnShipAndKnowsTheServersTwoHostileSides) {
    ASSERT_TRUE(FcScriptEngine::Instance().CallFunction("iskirmish.ClientMain"));
    Play(50);
    // The raiders are the server's: a client that made its own would fight ships that no other player sees.
    EXPECT_TRUE(Raiders().empty());
    int ships = 0;
    for (FiSim* sim : world->Sims())
        ships += FCast<icShip>(sim) ? 1 : 0;
    EXPECT_EQ(ships, 1);
    EXPECT_NE(icPlayerPilot::Instance()->TrueShip(), nullptr);

    const icFaction* blue = icFactions::FindFaction(FcString("Blue Fleet"));
    const icFaction* red = icFactions::FindFaction(FcString("Red Fleet"));
    ASSERT_NE(blue, nullptr);
    ASSERT_NE(red, nullptr);
    EXPECT_LT(blue->Feeling(red->FactionID()), 0.f);
    EXPECT_LT(red->Feeling(blue->FactionID()), 0.f);
}

}  // namespace
