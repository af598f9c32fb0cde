#include <vector>

#include <gtest/gtest.h>

#include "engine/frame/script/ScriptEngine.h"
#include "game/app/client/Client.h"
#include "game/pilots/ai/AIOrder.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/pilots/player/PlayerPilot.h"
#include "tests/game/support/ShipFixture.h"
#include "tests/plugins/ContentPackages.h"

namespace {

constexpr int kRaiders = 6;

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

    ScopedScripts scripts;
};

TEST_F(SkirmishPackageTest, RaidersFightInPairsAndOneLostComesBackToFightAgain) {
    ASSERT_TRUE(FcScriptEngine::Instance().CallFunction("iskirmish.ClientMain"));
    Play(2);
    std::vector<icShip*> raiders = Raiders();
    ASSERT_EQ(raiders.size(), size_t(kRaiders));
    for (const icShip* raider : raiders) {
        const icAIPilot* pilot = raider->AIPilot();
        ASSERT_NE(pilot, nullptr);
        ASSERT_NE(pilot->CurrentOrder(), nullptr);
        EXPECT_EQ(pilot->CurrentOrder()->Agent(), icAIOrder::Attack);
    }

    const uint32_t lost = raiders.front()->ID();
    raiders.front()->Destroy();
    Play(20);  // two seconds: the survivor waits for its new opponent
    EXPECT_EQ(Raiders().size(), size_t(kRaiders - 1));
    Play(30);
    raiders = Raiders();
    ASSERT_EQ(raiders.size(), size_t(kRaiders));
    for (const icShip* raider : raiders) {
        EXPECT_NE(raider->ID(), lost);
        ASSERT_NE(raider->AIPilot(), nullptr);
        ASSERT_NE(raider->AIPilot()->CurrentOrder(), nullptr);
        EXPECT_EQ(raider->AIPilot()->CurrentOrder()->Agent(), icAIOrder::Attack);
    }
}

}  // namespace
