/*
 * Checks the target description that a steering controller flies by: its fields, and the two flag
 * words that tell which of them count. FullDescription fills a description and turns its flag bits
 * on, so a test can clear one part and compare both words with the exact bits that should remain.
 * The target sim is the field that position and orientation share, so whether a partial reset
 * drops it depends on the kind of target. The tests share constants and helpers but no state, so
 * their order does not matter.
 */
#include <gtest/gtest.h>

#include "game/pilots/steering/AITarget.h"

namespace {

using cData = icAITarget::cData;

// Four zeros have no length and so are no rotation, which keeps an unset orientation apart from a
// real one, the identity included.
const FcGenericUnitQuaternion<float> kUnset(0, 0, 0, 0);

// Compares component by component without a tolerance, which suits values that are stored and not
// computed. A quaternion and its negative count as different here, although they turn a body the
// same way.
bool AreEqual(const FcGenericQuaternion<float>& a, const FcGenericQuaternion<float>& b) {
    return a.w == b.w && a.x == b.x && a.y == b.y && a.z == b.z;
}

/// A description with something in every field.
cData FullDescription() {
    // The identifiers differ from one another and no field keeps its empty value, so a field that
    // a reset forgets, or a copy mixes up, shows in the checks.
    cData data;
    data.SetTargetSim(7);
    data.SetTargetGroup(8);
    data.SetShipGroup(9);
    data.SetLocalTargetVector({1, 2, 3});
    data.m_target_orientation = FcGenericUnitQuaternion<float>(0, 1, 0, 0);
    data.m_ship_vector = {4, 5, 6};
    data.m_ship_orientation = FcGenericUnitQuaternion<float>(0, 0, 1, 0);
    data.SetRadius(50);
    data.m_completion_radius = 2;
    data.m_completion_velocity = 0.5f;
    data.m_target_velocity = {7, 8, 9};
    data.m_avoidance_exception = 10;
    data.m_order_flags = 11;
    data.m_poll_time = 3;
    // Comes after the setters, which switch flags of their own, so the words end as exactly
    // 0xFFFFFFFF and 0x7FF whatever those did. Bits without a meaning are set as well, so a reset
    // that clears too much is noticed.
    data.SetFlag(cData::eFlags(0xFFFFFFFF));
    data.SetFlag(cData::eFlagsExt(0x7FF));
    return data;
}

TEST(AITargetDataTest, ANewDescriptionIsEmptyWithUnsetOrientations) {
    const cData data;
    EXPECT_EQ(data.Flags(), 0u);
    EXPECT_EQ(data.FlagsExt(), 0u);
    EXPECT_EQ(data.m_target_sim, 0u);
    EXPECT_EQ(data.m_radius, 0);
    EXPECT_EQ(data.m_poll_time, 0);
    EXPECT_TRUE(AreEqual(data.m_target_orientation, kUnset));
    EXPECT_TRUE(AreEqual(data.m_ship_orientation, kUnset));
}

TEST(AITargetDataTest, ResetEmptiesEveryField) {
    cData data = FullDescription();
    // Starting from a full description matters: an empty one would pass whatever Reset did.
    data.Reset();
    EXPECT_EQ(data.Flags(), 0u);
    EXPECT_EQ(data.FlagsExt(), 0u);
    EXPECT_EQ(data.m_target_sim, 0u);
    EXPECT_EQ(data.m_target_group, 0u);
    EXPECT_EQ(data.m_ship_group, 0u);
    EXPECT_EQ(data.m_target_vector, FcGenericVector<float>());
    EXPECT_EQ(data.m_ship_vector, FcGenericVector<float>());
    EXPECT_EQ(data.m_target_velocity, FcGenericVector<float>());
    EXPECT_TRUE(AreEqual(data.m_target_orientation, kUnset));
    EXPECT_TRUE(AreEqual(data.m_ship_orientation, kUnset));
    EXPECT_EQ(data.m_radius, 0);
    EXPECT_EQ(data.m_completion_radius, 0);
    EXPECT_EQ(data.m_completion_velocity, 0);
    EXPECT_EQ(data.m_avoidance_exception, 0u);
    EXPECT_EQ(data.m_order_flags, 0u);
    EXPECT_EQ(data.m_poll_time, 0);
}

TEST(AITargetDataTest, ThePartialResetsClearTheirOwnFlagsAndLeaveTheRest) {
    // Bit 0x10000000 means nothing and is never touched; the target sim flag goes with the sim.
    cData data = FullDescription();
    // With CombinedTarget set, the position reset would take the orientation along, as the next
    // test shows. Without it the orientation's half has to survive.
    data.ClearFlag(cData::CombinedTarget);
    data.ResetPositionInformation();
    // 0xFFFFFFFF without 0x250DCD8B leaves 0xDAF23274. This mask and the orientation's 0x2F23204
    // have no bit in common, so a flag that changes sides must leave one mask and enter the other.
    EXPECT_EQ(data.Flags(), 0xFFFFFFFF & ~0x250DCD8Bu);
    EXPECT_EQ(data.FlagsExt(), 0x7FF & ~0x19Eu);

    data = FullDescription();
    // Either of these two flags would make the orientation reset keep the target sim.
    // VelocityComponent stays set and does not hold it.
    data.ClearFlag(cData::CombinedTarget | cData::PositionComponent);
    data.ResetOrientationInformation();
    EXPECT_EQ(data.Flags(),
              0xFFFFFFFF & ~(0x2F23204u | cData::CombinedTarget | cData::PositionComponent | cData::TargetSimSet));
    // Of the second word just the lowest bit goes, which is OrientForTarget.
    EXPECT_EQ(data.FlagsExt(), 0x7FEu);
    EXPECT_EQ(data.m_target_sim, 0u);
    // What is not the orientation's stays.
    EXPECT_EQ(data.m_target_vector, FcGenericVector<float>(1, 2, 3));
    EXPECT_EQ(data.m_radius, 50);
}

TEST(AITargetDataTest, ClearingThePositionKeepsTheSimOnlyOfAnOrientationTarget) {
    cData orientation_only;
    orientation_only.SetOrientationTarget();
    orientation_only.SetTargetSim(42);
    orientation_only.m_target_orientation = FcGenericUnitQuaternion<float>(1, 0, 0, 0);
    // The sim is what the nose is to point at, so it has to outlive the position.
    orientation_only.ResetPositionInformation();
    EXPECT_EQ(orientation_only.m_target_sim, 42u);
    EXPECT_TRUE(orientation_only.IsFlagSet(cData::TargetSimSet | cData::OrientationComponent));
    EXPECT_TRUE(AreEqual(orientation_only.m_target_orientation, FcGenericUnitQuaternion<float>(1, 0, 0, 0)));

    cData combined;
    combined.SetCombinedTarget();
    combined.SetTargetSim(42);
    combined.SetFlag(cData::OrientForDirection);
    combined.SetFlag(cData::OrientForTarget);
    combined.m_target_orientation = FcGenericUnitQuaternion<float>(1, 0, 0, 0);
    // A combined target goes as a whole: the sim, the stored orientation and both flag words end
    // up empty, although the orientation flags were set separately.
    combined.ResetPositionInformation();
    EXPECT_EQ(combined.m_target_sim, 0u);
    EXPECT_EQ(combined.Flags(), 0u);
    EXPECT_EQ(combined.FlagsExt(), 0u);
    EXPECT_TRUE(AreEqual(combined.m_target_orientation, kUnset));

    cData position;
    position.SetPositionTarget();
    position.SetTargetSim(42);
    // Nothing else needs the sim here, so it goes together with its flag.
    position.ResetPositionInformation();
    EXPECT_EQ(position.m_target_sim, 0u);
    EXPECT_FALSE(position.IsFlagSet(cData::TargetSimSet));
}

TEST(AITargetDataTest, ClearingTheOrientationKeepsTheSimOfAPositionOrCombinedTarget) {
    for (const auto kind : {cData::PositionComponent, cData::CombinedTarget}) {
        cData data;
        // The orientation is added to a target that already uses the sim for its position.
        // Clearing it must bring the flags back to the first kind plus TargetSimSet.
        data.SetFlag(kind | cData::OrientationComponent);
        data.SetTargetSim(42);
        data.ResetOrientationInformation();
        EXPECT_EQ(data.m_target_sim, 42u) << kind;
        EXPECT_EQ(data.Flags(), kind | cData::TargetSimSet) << kind;
    }
    cData orientation_only;
    orientation_only.SetOrientationTarget();
    orientation_only.SetTargetSim(42);
    orientation_only.ResetOrientationInformation();
    EXPECT_EQ(orientation_only.m_target_sim, 0u);
    EXPECT_EQ(orientation_only.Flags(), 0u);
}

TEST(AITargetDataTest, ResetClearsTheSimOfEveryKindOfTarget) {
    // The last kind has both components. ResetOrientationInformation alone would keep its sim for
    // the position's sake, and Reset must not.
    for (const auto kind : {cData::PositionComponent, cData::OrientationComponent, cData::CombinedTarget,
                            cData::PositionComponent | cData::OrientationComponent}) {
        cData data;
        data.SetFlag(kind);
        data.SetTargetSim(42);
        data.Reset();
        EXPECT_EQ(data.m_target_sim, 0u) << kind;
        EXPECT_EQ(data.Flags(), 0u) << kind;
    }
}

TEST(AITargetDataTest, ARadiusCountsFromAMillionthEitherWay) {
    const struct {
        float radius;
        bool set;
    } cases[] = {{0, false}, {5e-7f, false}, {-5e-7f, false}, {1e-6f, true}, {-1, true}, {250, true}};
    for (const auto& c : cases) {
        cData data;
        // Turns RadiusSet on first, so the cases that expect it off prove that a tiny radius
        // clears the flag and does not merely fail to set it.
        data.SetRadius(100);
        data.SetRadius(c.radius);
        // The value is stored as given even when it is too small to count: 5e-7 stays 5e-7 with
        // the flag off.
        EXPECT_EQ(data.m_radius, c.radius);
        EXPECT_EQ(data.IsFlagSet(cData::RadiusSet), c.set) << c.radius;
    }
}

TEST(AITargetDataTest, TheTargetSimFlagFollowsTheIdentifier) {
    cData data;
    data.SetTargetSim(5);
    EXPECT_TRUE(data.IsFlagSet(cData::TargetSimSet));
    // Identifier 0 means no target, so setting it is the way to clear one, flag included.
    data.SetTargetSim(0);
    EXPECT_FALSE(data.IsFlagSet(cData::TargetSimSet));
    EXPECT_EQ(data.Flags(), 0u);
}

TEST(AITargetDataTest, TheTargetVectorAndGroupsSetTheirFlags) {
    cData data;
    data.SetLocalTargetVector({1, 2, 3});
    EXPECT_EQ(data.Flags(), cData::TargetVectorSet | cData::LocalTargetVector);
    // Undoes both flags of SetLocalTargetVector. If LocalTargetVector stayed behind, it would
    // apply to the next vector set.
    data.ClearTargetVector();
    EXPECT_EQ(data.Flags(), 0u);
    EXPECT_EQ(data.m_target_vector, FcGenericVector<float>());

    data.SetTargetGroup(3);
    data.SetShipGroup(4);
    EXPECT_EQ(data.m_target_group, 3u);
    EXPECT_EQ(data.m_ship_group, 4u);
    EXPECT_EQ(data.Flags(), cData::TargetGroupSet | cData::ShipGroupSet);
}

TEST(AITargetDataTest, TheKindSettersChangeOnlyTheKindOfTarget) {
    const auto kinds =
        cData::PositionComponent | cData::VelocityComponent | cData::OrientationComponent | cData::CombinedTarget;
    // The four kinds share the low four bits; the 28 above must come through each setter
    // unchanged.
    const uint32_t others = 0xFFFFFFF0;
    const struct {
        void (cData::*setter)();
        cData::eFlags before;
        uint32_t after;
    } cases[] = {
        {&cData::SetPositionTarget, kinds, cData::PositionComponent | cData::OrientationComponent},
        {&cData::SetVelocityTarget, kinds,
         cData::VelocityComponent | cData::OrientationComponent | cData::CombinedTarget},
        {&cData::SetOrientationTarget, kinds,
         cData::PositionComponent | cData::VelocityComponent | cData::OrientationComponent},
        {&cData::SetCombinedTarget, cData::PositionComponent | cData::OrientationComponent, cData::CombinedTarget},
        {&cData::SetCombinedTarget, cData::eFlags(0), cData::CombinedTarget},
    };
    for (const auto& c : cases) {
        cData data;
        // Begins with the other bits on, so a setter that writes the whole word instead of its own
        // bits fails. From all four kinds, for example, SetPositionTarget drops velocity and
        // combined and keeps the orientation.
        data.SetFlag(cData::eFlags(others | c.before));
        (data.*c.setter)();
        EXPECT_EQ(data.Flags(), others | c.after) << c.before;
    }
}

TEST(AITargetDataTest, TheTwoFlagWordsAreKeptApart) {
    // OrientForTarget and PositionComponent share the value 1.
    cData data;
    data.SetFlag(cData::OrientForTarget);
    EXPECT_TRUE(data.IsFlagSet(cData::OrientForTarget));
    EXPECT_FALSE(data.IsFlagSet(cData::PositionComponent));
    // The flag's enum type picks the word, so this lands in the first word although
    // OrientForTarget has the same value as PositionComponent.
    data.SetFlag(cData::EqualiseTargetFromGroup | cData::PositionComponent);
    EXPECT_EQ(data.Flags(), 0x80000001u);
    // MaxSpeed was not set: a mask of several flags is answered with true as soon as one of them
    // is on.
    EXPECT_TRUE(data.IsFlagSet(cData::EqualiseTargetFromGroup | cData::MaxSpeed));
    // Takes the 1 out of the second word and must leave the 1 in the first.
    data.ClearFlag(cData::OrientForTarget);
    EXPECT_EQ(data.FlagsExt(), 0u);
    EXPECT_EQ(data.Flags(), 0x80000001u);
}

TEST(AITargetDataTest, ACopyIsIndependentOfItsSource) {
    const cData source = FullDescription();
    cData copy;
    copy = source;
    EXPECT_EQ(copy.Flags(), source.Flags());
    EXPECT_EQ(copy.FlagsExt(), source.FlagsExt());
    EXPECT_EQ(copy.m_target_sim, 7u);
    EXPECT_EQ(copy.m_poll_time, 3);
    EXPECT_TRUE(AreEqual(copy.m_ship_orientation, source.m_ship_orientation));

    // Changes a flag word and a vector of the copy. If the two shared storage, the source would
    // lose its flags and its x of 1.
    copy.ClearFlag(cData::eFlags(0xFFFFFFFF));
    copy.m_target_vector.x = 100;
    EXPECT_EQ(source.Flags(), 0xFFFFFFFFu);
    EXPECT_EQ(source.m_target_vector.x, 1);
}

}  // namespace
