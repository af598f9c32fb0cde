// Fights between the game's own ships, from the baked content, on a fixed step of 20 ms: a raider sent to attack
// must close to gun range, fire and hit, but give a newcomer minutes to answer; the player's fighter must kill a raider
// in a fight of seconds, not minutes, and its guns must hit what its nose is on; the Warden must take far longer to
// kill than a raider. The act's first wave, at frames of several lengths, must kill a player who does nothing in a
// few minutes and fall to one who targets, approaches and fires.

#include <algorithm>
#include <chrono>
#include <iterator>
#include <memory>

#include <gtest/gtest.h>

#include "engine/frame/input/InputMapper.h"
#include "engine/frame/input/InputMessages.h"
#include "engine/sim/body/Subsim.h"
#include "engine/sim/world/World.h"
#include "engine/utils/native/Time.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/pilots/ai/AIServices.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/weapons/Gun.h"
#include "game/world/factions/Faction.h"
#include "game/world/factions/Factions.h"
#include "tests/game/support/ContentWorld.h"
#include "tests/game/support/GameContent.h"

namespace {

/// The player's Kestrel, of the rangers, as the act places it: 4 km short of the anchor, which lies at the origin.
/// Raiders come from the act's first wave, of a faction that hates the rangers.
class AIContentFightTest : public ContentWorldTest {
protected:
    static constexpr float kFrameSeconds = 0.02f;
    static constexpr FcDoubleVector kKestrelPlace{0, 0, -4000};
    static constexpr FcDoubleVector kRaiderPlace{-600, 150, 3800};
    /// The raiders' guns reach 6.2 km and they hold off at half that.
    static constexpr double kGunRange = 6200;
    static constexpr double kHoldOff = 3500;

    AIContentFightTest() {
        m_rangers = factions.CreateFaction("Rangers", 1);
        m_pirates = factions.CreateFaction("Raiders", 2);
        m_rangers->SetFeeling(m_pirates->ID(), -1);
        m_pirates->SetFeeling(m_rangers->ID(), -1);
    }
    /// The world owns the ship.
    icShip& Place(const char* request, const FcDoubleVector& at, icFaction* faction) {
        auto* ship = FCast<icShip>(ContentWorldTest::Place(request, at));
        EXPECT_NE(ship, nullptr) << request;
        ship->SetFaction(faction);
        return *ship;
    }

    /// The ship gets an AI pilot that attacks the target, as the act's script orders it.
    static void OrderAttack(icShip& ship, const icShip& target) {
        ship.AttachPilot(new icAIPilot);
        ship.AIPilot()->AddOrder(
            icAIOrder("ScriptedAttack", icAIServices::DefaultAttack(&target), icAIOrder::Attack, icAIOrder::NoFlags));
    }

    static bool IsDead(uint32_t id) {
        const icShip* ship = FFind<icShip>(id);
        return !ship || ship->IsKilled();
    }

    static double Distance(uint32_t first, uint32_t second) {
        return FPositionSubtract(FFind<icShip>(first)->Position(), FFind<icShip>(second)->Position()).Length();
    }

    ScopedFightSettings m_settings;
    icFaction* m_rangers = nullptr;
    icFaction* m_pirates = nullptr;
};

TEST_F(AIContentFightTest, ARaiderClosesOnAnIdleKestrelAndWearsItDownButLeavesItMinutesToAnswer) {
    const uint32_t kestrel = Place("ini:/ships/kestrel", kKestrelPlace, m_rangers).ID();
    icShip& raider = Place("ini:/ships/raider", kRaiderPlace, m_pirates);
    OrderAttack(raider, *FFind<icShip>(kestrel));
    const uint32_t id = raider.ID();
    const float whole = FFind<icShip>(kestrel)->HitPoints();

    // Game seconds from the start to the raider's coming within gun range.
    int in_range = -1;
    double nearest = Distance(id, kestrel);
    constexpr int kNewcomersTime = 150 * kFramesPerSecond;
    for (int frame = 0; frame < kNewcomersTime; ++frame) {
        Tick();
        ASSERT_FALSE(IsDead(id));
        ASSERT_FALSE(IsDead(kestrel)) << "killed at " << frame / kFramesPerSecond << " s";
        const double distance = Distance(id, kestrel);
        nearest = std::min(nearest, distance);
        if (in_range < 0 && distance < kGunRange)
            in_range = frame;
        // Held off or not, bolts must not shove the target away at hundreds of metres a second.
        ASSERT_LT(FFind<icShip>(kestrel)->Velocity().Length(), 50) << "at " << frame * kFrameSeconds << " s";
    }
    ASSERT_GE(in_range, 0);
    // The raider comes in to where it fights, and hurts: a fifth of the hull or more in the time, but not all of it.
    EXPECT_LT(nearest, kHoldOff);
    EXPECT_LT(FFind<icShip>(kestrel)->HitPoints(), 0.8f * whole);
}

TEST_F(AIContentFightTest, AKestrelThatTurnsOnAnAttackingRaiderAndFiresKillsItInSeconds) {
    // An AI pilot stands in for a player who targets the raider, turns on it and fires.
    icShip& kestrel = Place("ini:/ships/kestrel", kKestrelPlace, m_rangers);
    icShip& raider = Place("ini:/ships/raider", kRaiderPlace, m_pirates);
    OrderAttack(raider, kestrel);
    OrderAttack(kestrel, raider);
    const uint32_t kestrel_id = kestrel.ID();
    const uint32_t raider_id = raider.ID();
    const float whole = raider.HitPoints();

    int first_hit = -1;
    int frame = 0;
    for (; frame < 120 * kFramesPerSecond && !IsDead(raider_id); ++frame) {
        Tick();
        ASSERT_FALSE(IsDead(kestrel_id));
        if (first_hit < 0 && FFind<icShip>(raider_id)->HitPoints() < whole)
            first_hit = frame;
    }
    ASSERT_TRUE(IsDead(raider_id)) << FFind<icShip>(raider_id)->HitPoints() << " of " << whole << " hit points left";
    const float seconds_of_fire = float(frame - first_hit) * kFrameSeconds;
    EXPECT_GT(seconds_of_fire, 4);
    EXPECT_LT(seconds_of_fire, 40);
    // The raider fought back.
    EXPECT_LT(FFind<icShip>(kestrel_id)->HitPoints(), FFind<icShip>(kestrel_id)->MaxHitPoints());
}

TEST_F(AIContentFightTest, TheKestrelsGunsFiredStraightAheadMeetOnARaiderBeforeTheNose) {
    // Without a target, or with one beyond what the aim can lead, the player's guns fire along their barrels. The
    // Kestrel's sit on its wing tips, wider apart than a raider, so they must toe in to hit what the nose is on.
    auto contacts = std::make_unique<icPlayerContactList>();
    auto player = std::make_unique<icPlayerPilot>();
    player->DisableInput(false);
    icShip& kestrel = Place("ini:/ships/kestrel", {}, m_rangers);
    kestrel.AttachPilot(player.get());
    player->OnMessage(FcPtr<FmBase>(new FmInputButton(icPlayerPilot::B_CurrentWeaponFire, FcInputMapper::PRESSED)));
    for (const double ahead : {400.0, 800.0, 1200.0}) {
        icShip& raider = Place("ini:/ships/raider", {0, 0, ahead}, m_pirates);
        const float whole = raider.HitPoints();
        for (int frame = 0; frame < 3 * kFramesPerSecond; ++frame) {
            for (icShip* held : {&kestrel, &raider}) {
                held->SetPosition(held == &kestrel ? FcDoubleVector() : FcDoubleVector(0, 0, ahead));
                held->SetVelocity({});
                held->SetOrientation({});
                held->SetAngularVelocity({});
            }
            Tick();
        }
        ASSERT_EQ(contacts->Target(), nullptr);
        EXPECT_LT(raider.HitPoints(), whole) << "a raider " << ahead << " m ahead";
        FiSim::Delete(&raider);
    }
    kestrel.AttachPilot(nullptr);
    player.reset();
    contacts.reset();
    iiSim::SetPlayerPilot(nullptr);
    FcInputMapper::Destroy();
}

/// The act's first wave against the player's own Kestrel, shields and linked cannons and all, at a frame length of
/// the game's: the player's contact list is sensed each frame and the player's pilot flies the ship.
class FirstWaveFightTest : public AIContentFightTest, public testing::WithParamInterface<int> {
protected:
    struct sOutcome {
        float seconds = 0;  ///< Of game time, until the Kestrel or the wave was gone.
        bool won = false;
        float hull = 0;  ///< The share of the Kestrel's hull that was left.
    };

    /// Two minutes a side of the time that an idle player should last.
    static constexpr float kLongestFight = 600;

    FirstWaveFightTest() { m_player->DisableInput(false); }
    ~FirstWaveFightTest() override {
        if (icShip* kestrel = FFind<icShip>(m_kestrel))
            kestrel->AttachPilot(nullptr);
        m_player.reset();
        m_contacts.reset();
        iiSim::SetPlayerPilot(nullptr);
        FcInputMapper::Destroy();
    }

    void Press(icPlayerPilot::eButton button, uint32_t event) {
        m_player->OnMessage(FcPtr<FmBase>(new FmInputButton(button, event)));
    }
    void Tap(icPlayerPilot::eButton button) {
        Press(button, FcInputMapper::PRESSED);
        Press(button, FcInputMapper::RELEASED);
    }

    /// A newcomer holds the trigger from the start and, twice a second, targets the nearest hostile when there is
    /// no live target and asks the autopilot to approach it. An idle player does nothing.
    sOutcome Fight(bool newcomer) {
        const std::chrono::milliseconds frame(GetParam());
        icShip& kestrel = Place("ini:/ships/kestrel", kKestrelPlace, m_rangers);
        m_kestrel = kestrel.ID();
        kestrel.AttachPilot(m_player.get());
        kestrel.SetWeaponLinkingHardware(true);
        kestrel.LinkWeapons();
        const uint32_t raiders[] = {Raider(kRaiderPlace, kestrel), Raider({700, -100, 4100}, kestrel)};
        if (newcomer)
            Press(icPlayerPilot::B_CurrentWeaponFire, FcInputMapper::PRESSED);
        const int frames_per_half_second = int(500 / frame.count());
        sOutcome outcome;
        for (int count = 0; outcome.seconds < kLongestFight; ++count) {
            clock.RunFrames(1, frame);
            m_contacts->Update(FnTimeWin32::GameDeltaTimeSeconds());
            world->Tick();
            outcome.seconds += FnTimeWin32::GameDeltaTimeSeconds();
            outcome.won = std::all_of(std::begin(raiders), std::end(raiders), IsDead);
            if (IsDead(m_kestrel) || outcome.won)
                break;
            if (newcomer && count % frames_per_half_second == 0) {
                const icContact* target = m_contacts->Target();
                if (!target || IsDead(target->sim))
                    Tap(icPlayerPilot::B_TargetNearestEnemy);
                Tap(icPlayerPilot::B_AutopilotApproach);
            }
        }
        if (const icShip* left = FFind<icShip>(m_kestrel); left && !left->IsKilled())
            outcome.hull = left->HitPoints() / left->MaxHitPoints();
        return outcome;
    }

    uint32_t Raider(const FcDoubleVector& at, const icShip& target) {
        icShip& raider = Place("ini:/ships/raider", at, m_pirates);
        OrderAttack(raider, target);
        return raider.ID();
    }

    std::unique_ptr<icPlayerContactList> m_contacts = std::make_unique<icPlayerContactList>();
    std::unique_ptr<icPlayerPilot> m_player = std::make_unique<icPlayerPilot>();
    uint32_t m_kestrel = 0;
};

// Idle in a fight means lost: in a few minutes, not many, and alike at a high frame rate and a low one.
TEST_P(FirstWaveFightTest, TheRaidersWearDownAKestrelThatDoesNothingInAFewMinutes) {
    const sOutcome outcome = Fight(false);
    EXPECT_TRUE(IsDead(m_kestrel)) << outcome.hull << " of the hull left";
    EXPECT_GT(outcome.seconds, 90);
    EXPECT_LT(outcome.seconds, 300);
}

TEST_P(FirstWaveFightTest, ANewcomerWhoTargetsApproachesAndFiresShootsTheWaveDownWithHullToSpare) {
    const sOutcome outcome = Fight(true);
    ASSERT_TRUE(outcome.won) << "after " << outcome.seconds << " s";
    EXPECT_LT(outcome.seconds, 90);
    EXPECT_GT(outcome.hull, 0.5f);
}

/// Milliseconds a frame: a fast machine's, the fixed step's, and a slow one's down to the longest frame that the
/// game's clock counts.
INSTANTIATE_TEST_SUITE_P(Frames, FirstWaveFightTest, testing::Values(10, 25, 50, 100));

TEST_F(AIContentFightTest, TheWardenStandsUpToTheKestrelsGunsFarLongerThanARaider) {
    // The Kestrel's cannons fire by themselves at a ship held 1 km before them, as a pilot would keep it there.
    icShip& kestrel = Place("ini:/ships/kestrel", {}, m_rangers);
    const auto seconds_to_kill = [&](const char* request) {
        icShip& victim = Place(request, {0, 0, 1000}, m_pirates);
        const uint32_t id = victim.ID();
        for (FcSubsim* subsim : kestrel.SubsimArray())
            if (auto* cannon = FCast<icCannon>(subsim)) {
                cannon->SetMode(iiWeapon::M_Automatic);
                cannon->SetTarget(id);
            }
        int frame = 0;
        for (; frame < 600 * kFramesPerSecond && !IsDead(id); ++frame) {
            FFind<icShip>(id)->SetPosition({0, 0, 1000});
            FFind<icShip>(id)->SetVelocity({});
            Tick();
        }
        EXPECT_TRUE(IsDead(id)) << request;
        return float(frame) * kFrameSeconds;
    };
    const float raider = seconds_to_kill("ini:/ships/raider");
    const float warden = seconds_to_kill("ini:/ships/corvette");
    EXPECT_GT(warden, 3 * raider) << "a raider in " << raider << " s, the Warden in " << warden << " s";
}

}  // namespace
