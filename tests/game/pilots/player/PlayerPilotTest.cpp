/*
 * Drives the player's pilot through simulated key presses and axis moves, then checks the yoke,
 * the ship, the contact list, the autopilot and the log. A press is normally queued as a message
 * and takes effect in the following Tick, so a Tick stands between an input and its check. The
 * game clock key is the exception and acts as it arrives, while calls such as SetAutopilot skip
 * the queue altogether. Developer mode, the game clock and the created log instance outlive a
 * single test, so the tests that change them put them back.
 */
#include <cmath>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/utils/config/DeveloperMode.h"
#include "engine/utils/native/Time.h"
#include "engine/utils/object/Value.h"
#include "game/career/Log.h"
#include "game/sims/ordnance/Missile.h"
#include "game/sims/systems/LDSDrive.h"
#include "game/sims/systems/ShipSystem.h"
#include "tests/game/support/PlayerFixture.h"
#include "tests/support/FakeSession.h"

namespace {

using PlayerPilotTest = PlayerFixture;
using P = icPlayerPilot;

// The sets drop repeats, so two commands sharing a name or a button number would leave a count
// short. Axes are counted plainly instead, one for each table entry. Button numbers 19 and 20 have
// to stay gaps in the numbering.
TEST_F(PlayerPilotTest, NamesFiftyFiveCommandsOnceEach) {
    std::set<std::string> names;
    std::set<uint32_t> buttons;
    uint32_t axes = 0;
    for (const P::sCommand& command : P::m_commands) {
        EXPECT_TRUE(std::string(command.name).starts_with("icPlayerPilot.")) << command.name;
        names.insert(command.name);
        if (command.events == FcInputMapper::AXIS)
            ++axes;
        else
            buttons.insert(command.number);
    }
    EXPECT_EQ(names.size(), 55u);
    EXPECT_EQ(axes, uint32_t(P::A_Count));
    EXPECT_EQ(buttons.size(), 47u);
    EXPECT_FALSE(buttons.contains(19));
    EXPECT_FALSE(buttons.contains(20));
}

TEST_F(PlayerPilotTest, InputStartsDisabledAndThenGoesToComms) {
    icPlayerPilot fresh;
    EXPECT_TRUE(fresh.IsInputDisabled());
    // While input is disabled a press is dropped on arrival. It is not queued, so enabling input
    // later cannot replay it.
    pilot->DisableInput(true);
    Press(P::B_CurrentWeaponFire);
    EXPECT_EQ(pilot->QueuedMessageCount(), 0u);
    pilot->DisableInput(false);
    Press(P::B_CurrentWeaponFire);
    EXPECT_EQ(pilot->QueuedMessageCount(), 1u);
    // The queue only holds the press. The weapon starts to fire when Tick works the queue off, and
    // the state then lasts until a release has gone the same way.
    Tick();
    EXPECT_EQ(pilot->QueuedMessageCount(), 0u);
    EXPECT_TRUE(pilot->CurrentWeaponFire());
    Release(P::B_CurrentWeaponFire);
    Tick();
    EXPECT_FALSE(pilot->CurrentWeaponFire());
}

TEST_F(PlayerPilotTest, TheAxesTurnTheShipAndTheZoomSlowsYawAndPitch) {
    Move(P::A_Pitch, 0.5f);
    Move(P::A_Yaw, -0.25f);
    Move(P::A_Roll, 1.0f);
    Move(P::A_LateralX, 0.75f);
    Tick();
    EXPECT_FLOAT_EQ(pilot->Yoke().angular.pitch, 0.5f);
    EXPECT_FLOAT_EQ(pilot->Yoke().angular.yaw, -0.25f);
    EXPECT_FLOAT_EQ(pilot->Yoke().angular.roll, 1.0f);
    EXPECT_FLOAT_EQ(pilot->Yoke().lateral.x, 0.75f);
    // The yoke values must also reach the ship: one Tick is enough to give it some spin.
    EXPECT_NE(own.AngularVelocity().MagnitudeSquared(), 0);
    // Holding the swap exchanges roll and yaw.
    Press(P::B_RollYawToggleHold);
    // The two values differ in sign, so an exchange that did not happen would show: roll input 0.5
    // must arrive as yaw and yaw input -0.5 as roll.
    Move(P::A_Roll, 0.5f);
    Move(P::A_Yaw, -0.5f);
    Tick();
    EXPECT_FLOAT_EQ(pilot->Yoke().angular.yaw, 0.5f);
    EXPECT_FLOAT_EQ(pilot->Yoke().angular.roll, -0.5f);
}

TEST_F(PlayerPilotTest, TheThrottleLeverCountsOnlyOnceItMoves) {
    // The first reading only tells where the lever stands, so a lever left forward does not send
    // the ship off. The same 0.6 again is no movement and still leaves the setting at 0.
    Move(P::A_Throttle, 0.6f);
    Tick();
    EXPECT_EQ(pilot->ThrottleSetting(), 0);
    Move(P::A_Throttle, 0.6f);
    Tick();
    EXPECT_EQ(pilot->ThrottleSetting(), 0);
    // Now the reading differs from 0.6 and the lever takes over. Its middle position, 0.0, stands
    // for half throttle, hence 0.5.
    Move(P::A_Throttle, 0.0f);
    Tick();
    EXPECT_FLOAT_EQ(pilot->ThrottleSetting(), 0.5f);
    EXPECT_FLOAT_EQ(pilot->Yoke().throttle, 0.5f);
    // The keys move it by a third a second, and it stays within its range.
    for (int frame = 0; frame < 30; ++frame) {
        // From 0.5 the missing half needs at most 1.5 seconds at a third a second. Further frames
        // must leave the setting at exactly 1.0.
        Move(P::A_ThrottleDelta, 1.0f);
        Tick();
    }
    EXPECT_FLOAT_EQ(pilot->ThrottleSetting(), 1.0f);
    EXPECT_GT(ForwardSpeed(own), 0);
}

TEST_F(PlayerPilotTest, EachTapOfAThrottleKeyMovesTheThrottleAStep) {
    const auto tap = [&](float direction) {
        Move(P::A_ThrottleDelta, direction);
        Tick();
        // The frame at zero ends the press. Without it the next tap in the same direction would
        // count as the same key still held and would take no step.
        Move(P::A_ThrottleDelta, 0.0f);
        Tick();
    };
    for (int taps = 0; taps < 5; ++taps)
        tap(1.0f);
    // A step is 0.05: five taps up give 0.25, and one tap down gives 0.2.
    EXPECT_NEAR(pilot->ThrottleSetting(), 0.25f, 1e-5f);
    tap(-1.0f);
    EXPECT_NEAR(pilot->ThrottleSetting(), 0.2f, 1e-5f);
    // Turning round from one key to the other within a hold is a new press too.
    Move(P::A_ThrottleDelta, 1.0f);
    // One step up and one step down cancel out, 0.2 + 0.05 - 0.05, which holds only if the
    // reversal counts as a press although no zero lies between.
    Tick();
    Move(P::A_ThrottleDelta, -1.0f);
    Tick();
    EXPECT_NEAR(pilot->ThrottleSetting(), 0.2f, 1e-5f);
    // Held on, the key goes on at its rate, frame by frame, no faster.
    const float before = pilot->ThrottleSetting();
    // The axis was already at -1, so this frame continues a hold. The throttle must fall, but by
    // less than the 0.05 of a fresh step.
    Move(P::A_ThrottleDelta, -1.0f);
    Tick();
    EXPECT_LT(pilot->ThrottleSetting(), before);
    EXPECT_GT(pilot->ThrottleSetting(), before - 0.05f);

    // A stick's small moves, each from the middle, go at the rate and take no steps.
    Move(P::A_ThrottleDelta, 0.0f);
    Tick();
    const float steady = pilot->ThrottleSetting();
    for (int wobble = 0; wobble < 5; ++wobble) {
        // If these moves counted as taps, five of them would add 5 * 0.05 = 0.25. At the rate,
        // scaled by a deflection of 0.01, the change stays within the 0.01 allowed below.
        Move(P::A_ThrottleDelta, 0.01f);
        Tick();
        Move(P::A_ThrottleDelta, 0.0f);
        Tick();
    }
    EXPECT_NEAR(pilot->ThrottleSetting(), steady, 0.01f);
}

// Direct is free flight and Throttle is assisted flight. The toggle flips between them, while the
// hold forces Direct for as long as it lasts.
TEST_F(PlayerPilotTest, FlightAssistHoldOutranksTheToggle) {
    Press(P::B_FreeToggle);
    Tick();
    EXPECT_EQ(pilot->Yoke().mode, iiPilot::sYoke::Direct);
    Press(P::B_FreeToggle);
    Tick();
    EXPECT_EQ(pilot->Yoke().mode, iiPilot::sYoke::Throttle);
    Press(P::B_FreeHold);
    // The toggle arrives during the hold. The mode is back to Throttle after the release, so this
    // press must leave no free flight behind.
    Press(P::B_FreeToggle);
    Tick();
    EXPECT_EQ(pilot->Yoke().mode, iiPilot::sYoke::Direct);
    Release(P::B_FreeHold);
    Tick();
    EXPECT_EQ(pilot->Yoke().mode, iiPilot::sYoke::Throttle);
}

TEST_F(PlayerPilotTest, NothingHeldOutlastsADrift) {
    Press(P::B_CurrentWeaponFire);
    Press(P::B_LDSIQuickFire);
    Tick();
    ASSERT_TRUE(pilot->CurrentWeaponFire());
    own.EnableDrift(true);
    // No Tick has run since the drift began, so the fire state has to be gone at once and cannot
    // wait for the next Think.
    EXPECT_FALSE(pilot->CurrentWeaponFire());
    // What comes in while no Think runs is not kept for later.
    Press(P::B_FreeHold);
    Release(P::B_CurrentWeaponFire);
    EXPECT_EQ(pilot->QueuedMessageCount(), 0u);
    Tick(3);
    // After the drift the pilot must come back neutral. The free flight press made meanwhile was
    // discarded, and the quick fire held from before the drift is forgotten too.
    own.EnableDrift(false);
    Tick();
    EXPECT_FALSE(pilot->CurrentWeaponFire());
    EXPECT_FALSE(pilot->LDSIFire());
    EXPECT_FALSE(pilot->IsFreeFlightHeld());
    EXPECT_EQ(pilot->Yoke().mode, iiPilot::sYoke::Throttle);
}

TEST_F(PlayerPilotTest, ControlsHeldAsTheShipBeginsToDriftAreLetGo) {
    // One control is held per round, so a failure names the control that stuck. All four states
    // are checked in each round, which also catches one left over from the round before.
    for (const P::eButton held : {P::B_CurrentWeaponFire, P::B_LDSIQuickFire, P::B_FreeHold, P::B_RollYawToggleHold}) {
        SCOPED_TRACE(held);
        Press(held);
        Tick();
        own.EnableDrift(true);
        // Nothing reaches the pilot while the ship drifts, but the game client's frame goes on.
        for (int frame = 0; frame < 3; ++frame) {
            // The contact list is updated separately here, as it would be in a running frame, to
            // show that this does not bring a held control back.
            list->Update(kFrameSeconds);
            Tick();
        }
        own.EnableDrift(false);
        Tick();
        EXPECT_FALSE(pilot->CurrentWeaponFire());
        EXPECT_FALSE(pilot->LDSIFire());
        EXPECT_FALSE(pilot->IsFreeFlightHeld());
        EXPECT_FALSE(pilot->IsRollYawSwapHeld());
    }
}

TEST_F(PlayerPilotTest, AnIncomingMissileCountsWhileItStillGoesForTheShip) {
    icShip& decoy = SpawnShip("ini:/ships/bare", {0, 0, 9000});
    auto* missile = new icMissile;
    world->AddSim(missile);
    missile->SetPosition({0, 0, 6000});
    missile->SetTarget(own.ID());
    pilot->OnIncomingMissile(*missile);
    // The second report of the same missile must not add a second entry, so the count below is 1.
    pilot->OnIncomingMissile(*missile);
    Tick();
    EXPECT_EQ(pilot->IncomingMissileCount(), 1u);
    // The wide tolerance leaves room for movement during the Tick.
    EXPECT_NEAR(pilot->NearestIncomingMissileDistance(), 6000, 600);
    // The missile still exists but is now after the decoy. The pilot checks the target again in
    // Tick and drops it from the count.
    missile->SetTarget(decoy.ID());
    Tick();
    EXPECT_EQ(pilot->IncomingMissileCount(), 0u);
}

TEST_F(PlayerPilotTest, AnOverheatIsCalledOnceUntilTheShipHasCooledClearlyBelowTheThreshold) {
    icLog::Create();
    icLog& log = *icLog::Instance();
    const float threshold = icShip::m_heat_damage_threshold;
    const auto cautioned = [&](float heat) {
        // Heat is reset first, so the argument is the ship's heat for this frame and not an
        // addition to the last one. The log ticks before the pilot, so a caution raised by the
        // pilot in this frame is still there to be read.
        own.ResetHeat();
        own.AddHeat(heat);
        log.Tick();
        Tick();
        FcString line;
        icLog::eEvent event = icLog::E_ScriptEvent;
        return log.GetCaution(line, event) && event == icLog::E_TemperatureCritical;
    };
    // Coming from cold, 10 below the threshold raises nothing. Further down even 20 below still
    // cautions, because there an overheat is already under way.
    EXPECT_FALSE(cautioned(threshold - 10));
    // Guns fired at the threshold take the heat over and back with each shot: one overheat, told once.
    const uint32_t before = log.HistoryCount();
    for (const float heat : {threshold + 5, threshold - 5, threshold + 5, threshold - 20})
        EXPECT_TRUE(cautioned(heat)) << heat;
    // Four frames showed the caution but only one entry was added: dipping 5 or 20 below the
    // threshold does not end the overheat.
    EXPECT_EQ(log.HistoryCount(), before + 1);
    // At 0.8 of the threshold the overheat is over. The following value, 5 below the threshold, is
    // then quiet again, though it cautioned before.
    EXPECT_FALSE(cautioned(0.8f * threshold));
    EXPECT_FALSE(cautioned(threshold - 5));
    icLog::Destroy();
}

TEST_F(PlayerPilotTest, TargetingKeysDriveTheContactList) {
    icShip& far = SpawnShip("ini:/ships/bare", {0, 0, 3000});
    icShip& near = SpawnShip("ini:/ships/bare", {0, 0, 1000});
    // Only the farther ship is hostile. The nearest enemy is therefore not the nearest contact,
    // and the two keys must give different answers.
    list->SetSimAsHostile(far.ID());
    list->Update(kFrameSeconds);
    Press(P::B_TargetNearestEnemy);
    Tick();
    ASSERT_NE(list->Target(), nullptr);
    EXPECT_EQ(list->Target()->sim, far.ID());
    Press(P::B_CycleContactTop);
    Tick();
    EXPECT_EQ(list->Target()->sim, near.ID());
    Press(P::B_CycleEnemy);
    Tick();
    EXPECT_EQ(list->Target()->sim, far.ID());
    // The sub-target key steps through the systems of a target near enough.
    icShip& fighter = SpawnShip("ini:/ships/fighter", {0, 0, 2000});
    list->Update(kFrameSeconds);
    list->TargetSim(fighter.ID());
    Press(P::B_SubTarget);
    Tick();
    // Sub-targets are kept as ids. Looking the id up as a ship system shows that the key chose a
    // real system of the fighter, and the second press must choose another one.
    const uint32_t first = list->SubTarget();
    EXPECT_NE(FFind<iiShipSystem>(first), nullptr);
    Press(P::B_SubTarget);
    Tick();
    EXPECT_NE(list->SubTarget(), first);
    EXPECT_NE(FFind<iiShipSystem>(list->SubTarget()), nullptr);
}

TEST_F(PlayerPilotTest, TheAutopilotApproachesTheTargetUntilReleased) {
    icShip& beacon = SpawnShip("ini:/ships/bare", {0, 0, 3000});
    list->Update(kFrameSeconds);
    list->TargetSim(beacon.ID());
    Press(P::B_AutopilotApproach);
    Tick();
    EXPECT_EQ(pilot->Autopilot(), P::AP_Approach);
    ASSERT_NE(pilot->AutopilotAI().CurrentOrder(), nullptr);
    // The ship flies by the AI pilot that the player's pilot owns, so its order is what steers the
    // ship while the autopilot is on.
    EXPECT_EQ(own.AIPilot(), &pilot->AutopilotAI());
    // The pointer is kept to show that asking again does not replace the order.
    const icAIOrder* order = pilot->AutopilotAI().CurrentOrder();
    // The same mode on the same target again changes nothing.
    pilot->SetAutopilot(P::AP_Approach);
    EXPECT_EQ(pilot->AutopilotAI().CurrentOrder(), order);
    Tick(10);
    EXPECT_GT(ForwardSpeed(own), 0);
    Press(P::B_AutopilotOff);
    Tick();
    EXPECT_EQ(pilot->Autopilot(), P::AP_Off);
    EXPECT_EQ(pilot->AutopilotAI().CurrentOrder(), nullptr);
    EXPECT_TRUE(pilot->Yoke().autopilot_off);
}

TEST_F(PlayerPilotTest, TheAutopilotLetsGoWhenThePilotLeavesItsShip) {
    icShip& beacon = SpawnShip("ini:/ships/bare", {0, 0, 3000});
    list->Update(kFrameSeconds);
    list->TargetSim(beacon.ID());
    Press(P::B_AutopilotApproach);
    Tick(3);
    ASSERT_EQ(pilot->Autopilot(), P::AP_Approach);
    ASSERT_TRUE(own.AreAIThrustersEnabled());

    own.DetachPilot();
    // No Tick follows the detach: the mode, the order and the AI thrusters have to be given up
    // within DetachPilot itself, while the ship is still known.
    EXPECT_EQ(pilot->Autopilot(), P::AP_Off);
    EXPECT_EQ(pilot->AutopilotAI().CurrentOrder(), nullptr);
    EXPECT_FALSE(own.AreAIThrustersEnabled());
}

TEST_F(PlayerPilotTest, DockingWithAShipWithoutAPortThatFitsIsRefusedWithoutEngaging) {
    icLog log;
    icShip& raider = SpawnShip("ini:/ships/bare", {0, 0, 3000});
    icShip& tender = SpawnShip("ini:/ships/fighter", {0, 0, 2000});
    list->Update(kFrameSeconds);
    // Counts the entries of one kind in the whole history, so the later checks see totals and not
    // just the latest event.
    const auto logged = [&](icLog::eEvent event) {
        uint32_t count = 0;
        for (uint32_t i = 0; i < log.HistoryCount(); ++i)
            count += log.HistoryEntry(i).event == event ? 1 : 0;
        return count;
    };

    // An approach under way is kept: the refusal changes nothing.
    list->TargetSim(raider.ID());
    pilot->SetAutopilot(P::AP_Approach);
    ASSERT_EQ(pilot->Autopilot(), P::AP_Approach);
    Press(P::B_AutopilotDock);
    Tick();
    EXPECT_EQ(logged(icLog::E_NoCompatiblePorts), 1u);
    EXPECT_EQ(logged(icLog::E_AutopilotDockEngaged), 0u);
    EXPECT_EQ(pilot->Autopilot(), P::AP_Approach);

    list->TargetSim(tender.ID());
    // The fighter has a port that fits, so docking engages. The count of refusals stays at 1 from
    // the ship before.
    pilot->SetAutopilot(P::AP_Dock);
    EXPECT_EQ(pilot->Autopilot(), P::AP_Dock);
    EXPECT_EQ(logged(icLog::E_AutopilotDockEngaged), 1u);
    EXPECT_EQ(logged(icLog::E_NoCompatiblePorts), 1u);
}

TEST_F(PlayerPilotTest, TheAutopilotNeedsATarget) {
    // With nothing targeted the key must leave the autopilot off.
    Press(P::B_AutopilotFormate);
    Tick();
    EXPECT_EQ(pilot->Autopilot(), P::AP_Off);
    // Formation on something that does not fly is an approach.
    iiSim* rock = new iiSim;
    world->PlaceSim(rock, {0, 0, 2000});
    // The rock is an iiSim and no ship, and it becomes the target by way of the user's navigation
    // target.
    list->SetUserNavTarget(rock->ID());
    pilot->SetAutopilot(P::AP_Formate);
    EXPECT_EQ(pilot->Autopilot(), P::AP_Approach);
}

TEST_F(PlayerPilotTest, TheCheatKeysAnswerOnlyInDeveloperModeAndNeverInANetworkGamesClient) {
    struct Case {
        bool developer_mode;
        bool client;
        bool answers;
    };
    const bool was_enabled = FcDeveloperMode::IsEnabled();
    // The cases are developer mode alone, neither, and developer mode as a client. Only the first
    // may answer.
    for (const Case& c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        FcDeveloperMode::Enable(c.developer_mode);
        // The session lives for one round. Its end takes the client role away before the next case
        // begins.
        std::optional<FakeSession> session;
        if (c.client)
            session.emplace(FakeSession::kClient);
        icShip& raider = SpawnShip("ini:/ships/bare", {0, 0, 2000});
        list->Update(kFrameSeconds);
        list->TargetSim(raider.ID());
        Press(P::B_DevIndestructable);
        Press(P::B_DevKillCurrentTarget);
        Tick();
        EXPECT_EQ(own.IsIndestructible(), c.answers) << c.developer_mode << c.client;
        EXPECT_EQ(raider.IsKilled(), c.answers) << c.developer_mode << c.client;
        // Undone here so that the next case does not inherit the answer of this one.
        own.SetIndestructible(false);
    }
    FcDeveloperMode::Enable(was_enabled);
}

TEST_F(PlayerPilotTest, TheClockKeyStopsTheGameAndStartsItAgainThoughNothingThinksMeanwhile) {
    const bool was_enabled = FcDeveloperMode::IsEnabled();
    for (const bool developer_mode : {true, false}) {
        FcDeveloperMode::Enable(developer_mode);
        Press(P::B_DevStopGameClock);
        Tick();
        // In developer mode the first press stops the clock. Outside it the press changes nothing
        // and the clock runs on.
        EXPECT_EQ(FnTimeWin32::IsGameTimerRunning(), !developer_mode) << developer_mode;
        // The world no longer thinks, and so neither does the pilot: the second press must be heard all the same.
        Press(P::B_DevStopGameClock);
        // Nothing may be waiting: a queued press would need a Think to be heard, and a stopped
        // clock lets none run.
        EXPECT_EQ(pilot->QueuedMessageCount(), 0u);
        Tick();
        EXPECT_TRUE(FnTimeWin32::IsGameTimerRunning()) << developer_mode;
    }
    // Without a ship there is no Think at all, and the key still works.
    FcDeveloperMode::Enable(true);
    // With the pilot detached the checks follow the presses directly, without a Tick. The two
    // presses stop and restart the clock, which leaves it running for later tests.
    own.DetachPilot();
    Press(P::B_DevStopGameClock);
    EXPECT_FALSE(FnTimeWin32::IsGameTimerRunning());
    Press(P::B_DevStopGameClock);
    EXPECT_TRUE(FnTimeWin32::IsGameTimerRunning());
    FcDeveloperMode::Enable(was_enabled);
}

// The throttle setting is 0 throughout. With a top speed of 51000 the yoke gets 1 / (51000 - 1000)
// = 0.00002, and with a top speed of 0 it keeps the 0 that was set.
TEST_F(PlayerPilotTest, TheLDSThrottleRisesWithTheSettingOrStaysAsSetWithoutATopSpeed) {
    for (const float top_speed : {0.0f, 51000.0f}) {
        auto* drive = new icLDSDrive;
        drive->SetProperty("max_speed", top_speed);
        drive->SetProperty("ramp_up_time", 0.0f);
        own.AddSubsim(drive);
        Press(P::B_ToggleLDS);
        // Engaging may take several frames. The limit of 50 turns a drive that does not engage
        // into a failure instead of an endless loop.
        for (int frame = 0; frame < 50 && !own.IsLDSEngaged(); ++frame)
            Tick();
        ASSERT_TRUE(own.IsLDSEngaged()) << top_speed;
        Tick();
        const float throttle = pilot->Yoke().throttle;
        EXPECT_TRUE(std::isfinite(throttle)) << top_speed;
        if (top_speed > 0)
            EXPECT_FLOAT_EQ(throttle, 1 / (top_speed - 1000));
        else
            EXPECT_EQ(throttle, 0);
        Press(P::B_ToggleLDS);
        Tick();
        // The drive is taken off the ship before it is deleted, so the ship keeps no pointer to it
        // and the next round has only its own drive.
        own.RemoveSubsim(drive);
        delete drive;
    }
}

}  // namespace
