/*
 * Plays out whole fights between AI-flown ships, with real cannons, sensors and drives, and checks
 * how they end and which agents were in charge on the way. The fixture writes the ship and weapon
 * templates, makes two factions that hate each other and spawns a wing for each. A test then gives
 * out orders and ticks the world until the fight is decided or the frame limit is reached, looking
 * at the pilots' top agents between ticks. Ships can die at any tick, so they are followed by ID
 * once the fight has begun.
 */
#include <array>
#include <numbers>
#include <set>
#include <vector>

#include "engine/utils/object/Value.h"
#include "game/pilots/ai/AIAttackAgent.h"
#include "game/pilots/ai/AIFormateAgent.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/pilots/ai/AIServices.h"
#include "game/world/factions/Faction.h"
#include "game/world/factions/Factions.h"
#include "tests/game/support/WeaponFixture.h"

namespace {

/// Two hostile wings of two fighters, each armed with a real cannon and flown by an AI pilot, 1.5 km apart and
/// facing each other. Blue's fighters count for three times the threat of red's.
class AIBattleTest : public WeaponFixture {
protected:
    // The ships of a wing stand 200 apart, and each has its opposite number at the same x in the
    // other wing.
    static constexpr int kWing = 2;
    // Chosen between two limits of the manoeuvre choice: a side outgunned more than twice makes
    // strafing runs, while one four times as strong picks by chance. At 3 to 1 both wings have a
    // fixed choice.
    static constexpr float kBlueThreat = 3;
    static constexpr float kRedThreat = 1;
    /// Five minutes of battle at most.
    static constexpr int kMaxFrames = 3000;
    // Far more than the 1500 between the wings, which leaves plenty of room for chases.
    static constexpr float kInterestingRange = 1e6f;

    // The templates refer to each other by path, the ship to the cannon and the cannon to the
    // slug, so they are written before the first ship is spawned. The reactor, drive, thrusters,
    // sensor and cpu are not written here and have to come from the base fixture. A slug does 2000
    // for 4 seconds, 8000 in all, and so easily crosses the gap between the wings.
    AIBattleTest() {
        WriteFile("ordnance/slug.ini",
                  "[Class]\nname = icBullet\n[Properties]\nspeed = 2000\nlifetime = 4\n"
                  "damage = 25\nhalf_time = 2\nlength = 5\n");
        WriteFile("weapons/cannon.ini", System("icCannon",
                                               "projectile_template = ini:/ordnance/slug\n"
                                               "refire_delay = 0.2\nhorizontal_fire_arc = 30\n"
                                               "vertical_fire_arc = 30\n"));
        WriteFile("ships/armed.ini",
                  "[Class]\nname = icShip\n[Properties]\nhit_points = 100\nwidth = 10\nheight = 5\nlength = 20\n"
                  "acceleration = (20, 20, 50)\nspeed = (50, 50, 200)\nyaw_rate = 90\npitch_rate = 60\n"
                  "roll_rate = 120\nyaw_accel = 180\npitch_accel = 120\nroll_accel = 240\ntype = T_Fighter\n"
                  "[Subsims]\ntemplate[0] = ini:/systems/reactor\ntemplate[1] = ini:/systems/drive\n"
                  "template[2] = ini:/systems/thrusters\ntemplate[3] = ini:/systems/sensor\n"
                  "template[4] = ini:/systems/cpu\ntemplate[5] = ini:/weapons/cannon\n");
        // The whole fight is in view, so that every ship thinks and flies in full.
        world->SetInterestingRange(kInterestingRange);
        icFactions::Create();
        icFaction* blue = icFactions::Instance()->CreateFaction("blue", 1);
        icFaction* red = icFactions::Instance()->CreateFaction("red", 2);
        // Hostility is set in both directions, because each side has to see the other as an enemy
        // when it looks for its next target.
        blue->SetFeeling(red->ID(), -1);
        red->SetFeeling(blue->ID(), -1);
        for (int i = 0; i < kWing; ++i) {
            const double x = 200.0 * i;
            m_wings[0].push_back(&Fighter(blue, kBlueThreat, {x, 0, 0}, {}));
            m_wings[1].push_back(
                &Fighter(red, kRedThreat, {x, 0, 1500},
                         FcUnitQuaternion::FromAxisAngle(FcVector::AxisY(), std::numbers::pi_v<float>)));
        }
    }
    // The world goes first, taking with it the ships that were given pointers to the factions;
    // only then are the factions destroyed.
    ~AIBattleTest() override {
        world.reset();
        icFactions::Destroy();
    }

    // The threat is set as a property after spawning, since both wings share one template and
    // differ only in this value, their faction and their heading.
    icShip& Fighter(icFaction* faction, float threat, const FcDoubleVector& position, const FcUnitQuaternion& heading) {
        icShip& ship = SpawnShip("ini:/ships/armed", position);
        ship.SetFaction(faction);
        ship.SetOrientation(heading);
        ship.SetProperty("threat", FcValue(threat));
        ship.AttachPilot(new icAIPilot);
        return ship;
    }

    /// Each ship attacks its opposite number and, once that is dead, whatever enemy its sensor finds.
    void OrderTheAttack() {
        for (int side = 0; side < 2; ++side) {
            for (int i = 0; i < kWing; ++i) {
                icAITarget::cData data = icAIServices::DefaultAttack(m_wings[1 - side][i]);
                // Added to the default flags and not put in their place. Without it, a ship would
                // stop fighting once its first target was dead, and the battle might never be
                // decided.
                data.m_order_flags |= icAIAttackAgent::Persistent;
                m_wings[side][i]->AIPilot()->AddOrder(icAIOrder("battle", data, icAIOrder::Attack, icAIOrder::NoFlags));
            }
        }
    }

    /// The wing's ships that still fight.
    int Alive(int side) const {
        // Looks the ships up by ID, since a dead one may already be deleted and its pointer in
        // m_wings dangling. One that is killed but still present does not count either. Before
        // m_ids is filled the result is 0.
        int alive = 0;
        for (const uint32_t id : m_ids[side])
            if (const icShip* ship = FFind<icShip>(id); ship && !ship->IsKilled())
                ++alive;
        return alive;
    }

    // Blue is side 0 and red is side 1. The pointers are good only as long as no ship has been
    // deleted.
    std::array<std::vector<icShip*>, 2> m_wings;
    // Filled by the test, not by the constructor, and needed before Alive is called.
    std::array<std::vector<uint32_t>, 2> m_ids;
};

// Runs until one side has no ship left, noting on the way the first manoeuvre of each ship. Later
// ones are ignored, because damage and losses shift the standing and with it the choice.
TEST_F(AIBattleTest, TwoHostileWingsFightUntilOneIsDeadEachFlyingWhatItsStandingCalls) {
    OrderTheAttack();
    for (int side = 0; side < 2; ++side)
        for (icShip* ship : m_wings[side])
            m_ids[side].push_back(ship->ID());

    // The manoeuvres that each wing's ships chose first.
    std::array<std::set<uint32_t>, 2> first_choices;
    // One entry for each ship, blue at 0 and 1, red at 2 and 3.
    std::array<bool, 2 * kWing> planned{};
    int frame = 0;
    for (; frame < kMaxFrames && Alive(0) > 0 && Alive(1) > 0; ++frame) {
        Tick();
        for (int side = 0; side < 2; ++side) {
            for (int i = 0; i < kWing; ++i) {
                icShip* ship = FFind<icShip>(m_ids[side][i]);
                if (!ship || ship->IsKilled())
                    continue;
                const auto* attack = dynamic_cast<const icAIAttackAgent*>(ship->AIPilot()->TopAgent());
                // While the agent is still in Plan its attack mode has not been chosen yet, so the
                // entry waits until it has left that state.
                if (attack && attack->State() != icAIAttackAgent::Plan && !planned[side * kWing + i]) {
                    planned[side * kWing + i] = true;
                    first_choices[side].insert(attack->AttackMode());
                }
            }
        }
    }
    ASSERT_LT(frame, kMaxFrames) << "blue " << Alive(0) << ", red " << Alive(1) << " still fighting";
    EXPECT_TRUE(Alive(0) == 0 || Alive(1) == 0);
    // Three times the threat, blue faces red down; red, outmatched more than twice over, makes strafing runs.
    EXPECT_EQ(first_choices[0], std::set<uint32_t>{icAIAttackAgent::AM_FacingAttack});
    // The whole set is compared, so a single red ship opening with something else would fail the
    // test.
    EXPECT_EQ(first_choices[1], std::set<uint32_t>{icAIAttackAgent::AM_Strafe});
}

TEST_F(AIBattleTest, AnEscortBreaksOffToFightItsChargesAttackerAndThenReturnsToItsCharge) {
    // Blue's first fighter guards its second, which red's first attacks; red's second sits the fight out.
    icShip& escort = *m_wings[0][0];
    icShip& charge = *m_wings[0][1];
    // Kept as an ID, because the raider is meant to die and its pointer would not survive that.
    const uint32_t raider = m_wings[1][0]->ID();
    FiSim::Delete(m_wings[1][1]);
    // A thousand times the 100 hit points of the template, so that the charge outlasts the raid
    // however long the escort takes. The maximum is raised first to make room for the new value.
    charge.SetMaxHitPoints(1e5f);
    charge.SetHitPoints(1e5f);
    // An escort order is built on formation data, as flying beside the charge is what the escort
    // does between fights.
    icAITarget::cData guard = icAIServices::DefaultFormate(&escort, &charge);
    guard.m_completion_velocity = 5000;  // the leash
    escort.AIPilot()->AddOrder(icAIOrder("guard", guard, icAIOrder::Escort, icAIOrder::NoFlags));
    m_wings[1][0]->AIPilot()->AddOrder(
        icAIOrder("raid", icAIServices::DefaultAttack(&charge), icAIOrder::Attack, icAIOrder::NoFlags));

    icAIPilot& pilot = *escort.AIPilot();
    bool fought = false;
    int frame = 0;
    for (; frame < kMaxFrames && FFind<icShip>(raider) && !FFind<icShip>(raider)->IsKilled(); ++frame) {
        Tick();
        // Latched over the frames, since the attack agent is on top only for a while. The checks
        // run from left to right, so the target's ID is read only when there is a target.
        fought |= dynamic_cast<const icAIAttackAgent*>(pilot.TopAgent()) && pilot.Target().TargetSim() &&
                  pilot.Target().TargetSim()->ID() == raider;
    }
    ASSERT_LT(frame, kMaxFrames) << "the raider outlived the fight";
    EXPECT_TRUE(fought);
    EXPECT_FALSE(charge.IsKilled());

    // With the raider dead, back into formation beside the charge, the escort order still standing.
    const auto in_formation = [&] {
        // Asks for the top agent anew on each call, as the agents change from tick to tick.
        const auto* formate = dynamic_cast<const icAIFormateAgent*>(pilot.TopAgent());
        return formate && formate->State() == icAIFormateAgent::InFormation;
    };
    // The count starts again, giving the return a full limit of its own. Arriving ends the loop
    // early; running out is caught by the check that follows.
    for (frame = 0; frame < kMaxFrames && !in_formation(); ++frame)
        Tick();
    EXPECT_TRUE(in_formation());
    ASSERT_NE(pilot.CurrentOrder(), nullptr);
    EXPECT_EQ(pilot.CurrentOrder()->Agent(), icAIOrder::Escort);
    // The state alone could be claimed from far off, so the real distance is measured as well. The
    // two started 200 apart.
    EXPECT_LT(FPositionSubtract(escort.Position(), charge.Position()).Length(), 500);
}

}  // namespace
