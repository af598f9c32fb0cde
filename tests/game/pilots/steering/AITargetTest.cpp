/*
 * Checks the steering controller by itself, without a ship or a world: its state when new, its
 * flag word, its copies, its tuning constants and its entry in the class registry. Flags are set
 * straight on a controller and read back after the call under test, so no think is run. The last
 * test checks the label tables for the controller's flags and for the two flag words of its target
 * description.
 */
#include <bit>
#include <set>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "engine/utils/object/Registry.h"
#include "game/pilots/steering/AITarget.h"
#include "game/pilots/steering/AITargetLabels.h"

namespace {

TEST(AITargetTest, ANewControllerHasNoTargetNoSimAndFullEfficiency) {
    const icAITarget controller;
    EXPECT_EQ(controller.Sim(), nullptr);
    EXPECT_EQ(controller.Ship(), nullptr);
    EXPECT_EQ(controller.TargetSim(), nullptr);
    EXPECT_FALSE(controller.IsAuxiliaryTarget());
    EXPECT_EQ(controller.Data().Flags(), 0u);
    EXPECT_EQ(controller.ThrusterEfficiency(), 1);
    // The largest float and an urgency of 0 are the neutral starting values: a real collision time
    // is smaller than the one, and a positive urgency greater than the other.
    EXPECT_EQ(controller.BestSmallestCollisionTime(), FLT_MAX);
    EXPECT_EQ(controller.BestGreatestUrgency(), 0);
    EXPECT_EQ(controller.AvoidanceSim(), 0u);
    EXPECT_EQ(controller.LateralYoke(), FcGenericVector<float>());
    EXPECT_EQ(controller.AngularYoke(), icEuler{});
    EXPECT_FALSE(controller.IsCapsuleJumping());
    EXPECT_FALSE(controller.IsCapsuleJumpQueueing());
    EXPECT_FALSE(controller.IsOnTrolley());
}

TEST(AITargetTest, ResetClearsOnlyWhatHoldsForOneThink) {
    icAITarget controller;
    // With every bit on beforehand, the bits missing after Reset are the ones it clears.
    controller.SetFlag(icAITarget::eFlags(0xFFFFFFFF));
    controller.Reset();
    // Two bits that no flag uses are left out.
    const uint32_t unused = 0x00800000 | 0x02000000;
    // Visits the 32 bits in turn. Shifting 0x80000000 once more gives 0, which ends the loop.
    for (uint32_t bit = 1; bit != 0; bit <<= 1) {
        if (bit & unused)
            continue;
        // The mask lists what outlasts a think. Bit 0x8 is not in it and must be gone, while 0x10
        // is in it and must still be set. Of the 30 bits checked, 21 stay and 9 go.
        const bool kept = (0xE179FFF0 & bit) != 0;
        EXPECT_EQ(controller.IsFlagSet(icAITarget::eFlags(bit)), kept) << std::hex << bit;
    }
}

TEST(AITargetTest, ItRidesATrolleyOnlyUnderLDS) {
    icAITarget controller;
    // The trolley flag alone is not enough, since riding takes LDS as well.
    controller.SetFlag(icAITarget::LDSTrolley);
    EXPECT_FALSE(controller.IsOnTrolley());
    controller.SetFlag(icAITarget::LDS);
    EXPECT_TRUE(controller.IsOnTrolley());
    controller.ClearFlag(icAITarget::LDSTrolley);
    EXPECT_FALSE(controller.IsOnTrolley());
    EXPECT_TRUE(controller.IsFlagSet(icAITarget::LDS));
}

TEST(AITargetTest, ACopyOwnsItsOwnDescription) {
    icAITarget source;
    source.SetFlag(icAITarget::LDS | icAITarget::AssistedMode);
    icAITarget copy(source);
    EXPECT_FALSE(copy.IsAuxiliaryTarget());
    EXPECT_TRUE(copy.IsFlagSet(icAITarget::AssistedMode));

    icAITarget assigned;
    assigned = copy;
    // Assigning a controller to itself must leave its flags and its description as they were.
    assigned = assigned;
    EXPECT_FALSE(assigned.IsAuxiliaryTarget());
    EXPECT_TRUE(assigned.IsFlagSet(icAITarget::LDS));
    // Clearing the flag in the last of the chain must not reach back into the controller it was
    // assigned from.
    assigned.ClearFlag(icAITarget::LDS);
    EXPECT_TRUE(copy.IsFlagSet(icAITarget::LDS));
}

TEST(AITargetTest, ClearingTheOrientationLeavesThePositionAlone) {
    icAITarget controller;
    controller.SetFlag(icAITarget::OrientationComplete | icAITarget::AngularControl | icAITarget::SettingPitch |
                       icAITarget::SettingYaw | icAITarget::PositionComplete | icAITarget::LateralControl);
    // Position flags are set beside the orientation's, so the call has something to spare. The
    // angular yoke and the angles are emptied too, so no old turn demand is left.
    controller.ResetOrientationInformation(false);
    EXPECT_TRUE(controller.IsFlagSet(icAITarget::PositionComplete));
    EXPECT_TRUE(controller.IsFlagSet(icAITarget::LateralControl));
    EXPECT_FALSE(controller.IsFlagSet(icAITarget::OrientationComplete | icAITarget::AngularControl |
                                      icAITarget::SettingPitch | icAITarget::SettingYaw));
    EXPECT_EQ(controller.AngularYoke(), icEuler{});
    EXPECT_EQ(controller.Angles(), icEuler{});
}

TEST(AITargetTest, TheTuningTheOthersReadIsAtHand) {
    EXPECT_EQ(icAITarget::LDSDistance(), 25000);
    EXPECT_EQ(icAITarget::LDSEntryDistance(), 50000);
    // Kept as a square, 8000 times 8000, so it can be compared with a squared distance without
    // taking a root.
    EXPECT_EQ(icAITarget::AvoidanceRangeSquared(), 64000000);
    EXPECT_FLOAT_EQ(icAITarget::AvoidanceRadiusFactor(), 0.4f);
    EXPECT_FLOAT_EQ(icAITarget::MaximumDefaultCompletionRadius(), 0.5f);
    EXPECT_EQ(icAITarget::WaypointApproachDistance(), 20);
    // LDS stops 20000 short of its target.
    EXPECT_EQ(icAITarget::m_lds_approach_distance - 5 * icAITarget::m_lds_approach_completion_distance, 20000);
}

TEST(AITargetTest, TheRegistryCreatesItByName) {
    auto object = FcRegistry::Instance().CreateInstance("icAITarget");
    // An assertion and not an expectation, because the next line goes through the pointer.
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->ClassName(), "icAITarget");
}

TEST(AITargetTest, EveryLabelNamesOneFlagOnce) {
    const struct {
        std::span<const icFlagLabel> labels;
        // The expected sizes are fixed here, so adding or removing a label means changing its
        // count as well.
        size_t count;
    } tables[] = {{kTargetDataFlagLabels, 21}, {kTargetDataFlagExtLabels, 10}, {kSteeringFlagLabels, 22}};
    for (const auto& table : tables) {
        EXPECT_EQ(table.labels.size(), table.count);
        // New sets for each table, because the two words of the description use the same values
        // for different flags.
        std::set<uint32_t> flags;
        std::set<std::string> names;
        for (const icFlagLabel& label : table.labels) {
            // One bit set means one flag: a label for 0 or for a combination such as 3 fails.
            EXPECT_EQ(std::popcount(label.flag), 1) << label.label;
            // The second part of insert's result is false when the value was already there, which
            // exposes a duplicate.
            EXPECT_TRUE(flags.insert(label.flag).second) << label.label;
            EXPECT_TRUE(names.insert(label.label).second) << label.label;
        }
    }
}

}  // namespace
