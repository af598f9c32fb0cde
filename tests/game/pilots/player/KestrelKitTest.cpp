// The player's own Kestrel and the Redod Anchorage, from the baked content, on a fixed step of 20 ms: every key of the
// fighter finds what it needs aboard. The dock key flies the fighter in to the station's bay and clamps it on, and the
// undock key lets it go; zoom and match velocity find their programs; the link key links the guns; the decoy key
// drops a decoy; the shields watch the hostiles about; no split of power, even on a short pool, has a system stop and
// start from tick to tick.

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/frame/input/InputMapper.h"
#include "engine/frame/input/InputMessages.h"
#include "engine/sim/body/Subsim.h"
#include "engine/sim/world/World.h"
#include "game/career/Log.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/pilots/player/PlayerLDA.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/sims/ordnance/CounterMeasure.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/CPU.h"
#include "game/sims/systems/DockPort.h"
#include "game/sims/systems/Reactor.h"
#include "game/sims/systems/ShipSystem.h"
#include "game/sims/weapons/MissileMagazine.h"
#include "tests/game/support/ContentWorld.h"
#include "tests/game/support/GameContent.h"

namespace {

/// The station at the origin and the player's fighter where a new game puts it, 4 km off its bow.
class KestrelKitTest : public ContentWorldTest {
protected:
    static constexpr FcDoubleVector kKestrelPlace{0, 0, -4000};

    KestrelKitTest() {
        station = Place("ini:/stations/anchorage", {});
        // As its star system names it.
        station->SetName("Redod Anchorage");
        kestrel = FCast<icShip>(Place("ini:/ships/kestrel", kKestrelPlace));
        pilot->DisableInput(false);
        kestrel->AttachPilot(pilot.get());
        contacts->SetUserNavTarget(station->ID());
    }
    ~KestrelKitTest() override {
        kestrel->AttachPilot(nullptr);
        pilot.reset();
        contacts.reset();
        iiSim::SetPlayerPilot(nullptr);
        FcInputMapper::Destroy();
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
            Tick();
        }
        return condition();
    }

    bool Docked() const { return kestrel->Parent() == station; }

    bool Logged(icLog::eEvent event) const {
        for (uint32_t i = 0; i < log.HistoryCount(); ++i)
            if (log.HistoryEntry(i).event == event)
                return true;
        return false;
    }

    uint32_t Decoys() const {
        uint32_t count = 0;
        for (FiSim* sim : world->Sims())
            count += FCast<icCounterMeasure>(sim) != nullptr;
        return count;
    }

    icLog log;
    std::unique_ptr<icPlayerContactList> contacts = std::make_unique<icPlayerContactList>();
    std::unique_ptr<icPlayerPilot> pilot = std::make_unique<icPlayerPilot>();
    iiSim* station = nullptr;
    icShip* kestrel = nullptr;
};

TEST_F(KestrelKitTest, TheDockKeyNamesTheStationAndClampsTheFighterOnInItsBay) {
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

TEST_F(KestrelKitTest, ZoomAndMatchVelocityFindTheirProgramsInTheCPU) {
    // The systems come up as the reactor does, a few seconds into the flight.
    constexpr int kWarmUp = 20;
    TickUntil([] { return false; }, kWarmUp);
    ASSERT_NE(kestrel->CPU(), nullptr);
    ASSERT_TRUE(kestrel->CPU()->IsWorking());
    Press(icPlayerPilot::B_ToggleZoom);
    ASSERT_TRUE(TickUntil([&] { return pilot->ZoomFactor() != 1; }, 1));
    EXPECT_FALSE(Logged(icLog::E_NoZoomProgram));

    // A target on the move, which matching velocity keeps pace with.
    auto* raider = FCast<icShip>(Place("ini:/ships/raider", kKestrelPlace + FcDoubleVector(0, 0, 1500)));
    ASSERT_NE(raider, nullptr);
    raider->SetVelocity({0, 0, 60});
    contacts->SetUserNavTarget(raider->ID());
    Press(icPlayerPilot::B_AutopilotMatchVelocity);
    ASSERT_TRUE(TickUntil([&] { return pilot->AutopilotEngaged(); }, 1));
    EXPECT_FALSE(Logged(icLog::E_NoPursuitProgram));
    EXPECT_TRUE(Logged(icLog::E_AutopilotPursuitEngaged));
}

TEST_F(KestrelKitTest, TheLinkKeySwitchesLinkedGunsAndTheDecoyKeyDropsADecoyAstern) {
    // As the act fits the player's ship.
    kestrel->SetWeaponLinkingHardware(true);
    kestrel->LinkWeapons();
    Press(icPlayerPilot::B_ToggleWeaponLinkingMode);
    ASSERT_TRUE(TickUntil([&] { return Logged(icLog::E_SalvoFireMode); }, 1));
    EXPECT_FALSE(Logged(icLog::E_NoWeaponLink));

    const icCounterMeasureMagazine* launcher = nullptr;
    for (FcSubsim* subsim : kestrel->SubsimArray())
        if (!launcher)
            launcher = FCast<icCounterMeasureMagazine>(subsim);
    ASSERT_NE(launcher, nullptr) << "the Kestrel carries decoys";
    const uint32_t loaded = launcher->AmmoCount();
    // A launcher that has just been fitted reloads first.
    ASSERT_TRUE(TickUntil([&] { return launcher->IsReadyToFire() == iiWeapon::FR_Fired; }, 5));

    Press(icPlayerPilot::B_LaunchCounterMeasure);
    ASSERT_TRUE(TickUntil([&] { return Decoys() == 1; }, 1));
    EXPECT_TRUE(Logged(icLog::E_CounterMeasureLaunch));
    EXPECT_EQ(launcher->AmmoCount(), loaded - 1);
    for (FiSim* sim : world->Sims())
        if (FCast<icCounterMeasure>(sim)) {
            const FcVector behind(FPositionSubtract(sim->Position(), kestrel->Position()));
            EXPECT_LT(behind.z, 0) << "dropped astern";
        }

    // The launcher reloads before the next.
    Press(icPlayerPilot::B_LaunchCounterMeasure);
    TickUntil([] { return false; }, 0);
    EXPECT_EQ(launcher->AmmoCount(), loaded - 1);
}

TEST_F(KestrelKitTest, NoSplitOfPowerLeavesASystemStoppingAndStartingTickByTick) {
    // Flat out and turning, guns firing, with a hostile ahead for the shields to watch: every system asks for all it
    // may. The lever's first message only finds where it stands.
    contacts->SetSimAsHostile(Place("ini:/ships/raider", kKestrelPlace + FcDoubleVector(0, 0, 2500))->ID());
    for (const float lever : {0.0f, 1.0f})
        pilot->OnMessage(FcPtr<FmBase>(new FmInputAxis(icPlayerPilot::A_Throttle, lever)));
    pilot->OnMessage(FcPtr<FmBase>(new FmInputAxis(icPlayerPilot::A_Yaw, 0.7f)));
    pilot->OnMessage(FcPtr<FmBase>(new FmInputButton(icPlayerPilot::B_CurrentWeaponFire, FcInputMapper::PRESSED)));
    constexpr int kWarmUp = 20;
    TickUntil([] { return false; }, kWarmUp);

    std::vector<const iiShipSystem*> systems;
    for (FcSubsim* subsim : kestrel->SubsimArray())
        if (const auto* system = FCast<iiShipSystem>(subsim))
            systems.push_back(system);
    const auto starved = [](const iiShipSystem* system) { return system->Flags().IsSet(iiShipSystem::UnderPowered); };
    // The reactor at full power, and turned down to where the pool first runs short and a little below: there the
    // last systems in line get a quarter of their demand or less.
    constexpr int kSettleSeconds = 3;
    constexpr int kWatchSeconds = 5;
    for (const float reactor : {1.0f, 0.35f, 0.3f}) {
        kestrel->Reactor()->SetRampTarget(reactor);
        // All to the guns, to the shields and to the drive leave the other two at their least share.
        for (const icPlayerPilot::eButton split : {icPlayerPilot::B_PowerToOffensive, icPlayerPilot::B_PowerToDefensive,
                                                   icPlayerPilot::B_PowerToDrive, icPlayerPilot::B_BalancePower}) {
            Press(split);
            TickUntil([] { return false; }, kSettleSeconds);
            const uint32_t logged_before = log.HistoryCount();
            std::vector<bool> was(systems.size());
            std::vector<int> changes(systems.size());
            for (size_t i = 0; i < systems.size(); ++i)
                was[i] = starved(systems[i]);
            for (int frame = 0; frame < kWatchSeconds * kFramesPerSecond; ++frame) {
                Tick();
                for (size_t i = 0; i < systems.size(); ++i) {
                    changes[i] += starved(systems[i]) != was[i];
                    was[i] = starved(systems[i]);
                }
            }
            if (reactor < 1) {
                EXPECT_TRUE(std::any_of(systems.begin(), systems.end(), starved)) << "the pool runs short";
            }
            for (size_t i = 0; i < systems.size(); ++i)
                EXPECT_EQ(changes[i], 0) << systems[i]->Name().View() << " at reactor " << reactor << ", split key "
                                         << split;
            // Nor does the player hear of a system or a weapon stopping while nothing changes.
            for (uint32_t i = logged_before; i < log.HistoryCount(); ++i) {
                const icLog::eEvent event = log.HistoryEntry(i).event;
                EXPECT_TRUE(event != icLog::E_SystemShutdown && event != icLog::E_SystemWorking &&
                            event != icLog::E_WeaponShutdown)
                    << log.HistoryEntry(i).text.View() << " at reactor " << reactor << ", split key " << split;
            }
        }
    }
}

TEST_F(KestrelKitTest, TheShieldsWatchOneHostileAheadAndAnotherAstern) {
    std::array<const icPlayerLDA*, 2> shields{};
    uint32_t count = 0;
    for (FcSubsim* subsim : kestrel->SubsimArray())
        if (const auto* lda = FCast<icPlayerLDA>(subsim); lda && count < shields.size())
            shields[count++] = lda;
    ASSERT_EQ(count, 2u) << "the Kestrel carries a shield at either end";

    const iiSim* ahead = Place("ini:/ships/raider", kKestrelPlace + FcDoubleVector(0, 0, 2500));
    const iiSim* astern = Place("ini:/ships/raider", kKestrelPlace + FcDoubleVector(0, 0, -2500));
    contacts->SetSimAsHostile(ahead->ID());
    contacts->SetSimAsHostile(astern->ID());
    const auto watching = [&] {
        contacts->Update(float(kFrame.count()) / 1000);
        std::set<uint32_t> watched;
        for (const icPlayerLDA* shield : shields)
            if (shield->TrackedSim() != 0 && shield->Energy() >= icPlayerLDA::m_min_energy * shield->Capacity())
                watched.insert(shield->TrackedSim());
        return watched == std::set<uint32_t>{ahead->ID(), astern->ID()};
    };
    // They charge as the reactor comes up.
    constexpr int kWarmUp = 30;
    EXPECT_TRUE(TickUntil(watching, kWarmUp));
}
