// The player's own Kestrel and the Redod Anchorage, from the baked content, on a fixed step of 20 ms: the dock key
// flies the fighter in to the station's bay and clamps it on, and the undock key lets it go again.

#include <chrono>
#include <memory>

#include <gtest/gtest.h>

#include "engine/frame/input/InputMapper.h"
#include "engine/frame/input/InputMessages.h"
#include "engine/sim/body/Subsim.h"
#include "engine/sim/world/World.h"
#include "engine/utils/maths/Random.h"
#include "game/career/Log.h"
#include "game/career/SaveGame.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/DockPort.h"
#include "game/world/factions/Factions.h"
#include "tests/game/support/GameContent.h"
#include "tests/support/Graphics.h"
#include "tests/support/SteppedClock.h"

namespace {

/// The station at the origin and the player's fighter where a new game puts it, 4 km off its bow.
class ContentDockingTest : public testing::Test {
protected:
    static constexpr std::chrono::milliseconds kFrame{20};
    static constexpr int kFramesPerSecond = 50;
    static constexpr FcDoubleVector kKestrelPlace{0, 0, -4000};

    ContentDockingTest() {
        FnRandom::SetSeed(1);
        FiSim::CreateCache();
        clock.StartTimers(kFrame);
        world->SetAsActiveWorld();
        world->SetInterestingRange(1e6f);
        world->Start();
        station = Place("ini:/stations/anchorage", {});
        // As its star system names it.
        station->SetName("Redod Anchorage");
        kestrel = FCast<icShip>(Place("ini:/ships/kestrel", kKestrelPlace));
        pilot->DisableInput(false);
        kestrel->AttachPilot(pilot.get());
        contacts->SetUserNavTarget(station->ID());
    }
    ~ContentDockingTest() override {
        kestrel->AttachPilot(nullptr);
        pilot.reset();
        contacts.reset();
        iiSim::SetPlayerPilot(nullptr);
        FcInputMapper::Destroy();
        world.reset();
        FcWorld::m_p_active_world = nullptr;
        FiSim::DestroyCache();
        FcSubsim::DestroyCache();
        FcWorld::DeleteWorldlessSims();
    }

    iiSim* Place(const char* request, const FcDoubleVector& at) {
        std::unique_ptr<FiSim> sim = FiSim::Create(FcString(request));
        auto* placed = FCast<iiSim>(sim.get());
        EXPECT_NE(placed, nullptr) << request;
        world->PlaceSim(sim.release(), at);
        return placed;
    }

    void Press(icPlayerPilot::eButton button) {
        pilot->OnMessage(FcPtr<FmBase>(new FmInputButton(button, FcInputMapper::PRESSED)));
        pilot->OnMessage(FcPtr<FmBase>(new FmInputButton(button, FcInputMapper::RELEASED)));
    }

    /// Ticks until the condition holds, for at most that many seconds of game time.
    bool TickUntil(const std::function<bool()>& condition, int seconds) {
        for (int frame = 0; frame < seconds * kFramesPerSecond; ++frame) {
            if (condition())
                return true;
            clock.RunFrames(1, kFrame);
            world->Tick();
        }
        return condition();
    }

    bool Docked() const { return kestrel->Parent() == station; }

    ScopedContent m_content;
    ScopedGraphics m_graphics;
    SteppedClock clock;
    icFactions factions;
    icSaveGame save;
    icLog log;
    std::unique_ptr<FcWorld> world = std::make_unique<FcWorld>();
    std::unique_ptr<icPlayerContactList> contacts = std::make_unique<icPlayerContactList>();
    std::unique_ptr<icPlayerPilot> pilot = std::make_unique<icPlayerPilot>();
    iiSim* station = nullptr;
    icShip* kestrel = nullptr;
};

TEST_F(ContentDockingTest, TheDockKeyNamesTheStationAndClampsTheFighterOnInItsBay) {
    Press(icPlayerPilot::B_AutopilotDock);
    ASSERT_TRUE(TickUntil([&] { return pilot->AutopilotEngaged(); }, 1));
    bool named = false;
    for (uint32_t i = 0; i < log.HistoryCount(); ++i)
        named = named || log.HistoryEntry(i).text.Find("Redod Anchorage") >= 0;
    EXPECT_TRUE(named) << "the docking message names the station";

    constexpr int kLongestDocking = 300;
    ASSERT_TRUE(TickUntil([&] { return Docked(); }, kLongestDocking))
        << "the fighter is " << FPositionSubtract(kestrel->Position(), station->Position()).Length()
        << " m from the station";
    // Clamped on at the bay, astern of the station, neither inside it nor somewhere out in space.
    const FcVector offset(FPositionSubtract(kestrel->Position(), station->Position()));
    EXPECT_LT(offset.Length(), 200);
    EXPECT_LT(offset.z, -100);

    Press(icPlayerPilot::B_Undock);
    ASSERT_TRUE(TickUntil([&] { return !Docked(); }, 5));
    ASSERT_TRUE(
        TickUntil([&] { return FPositionSubtract(kestrel->Position(), station->Position()).Length() > 400; }, 30))
        << "the fighter leaves the bay";
}

}  // namespace
