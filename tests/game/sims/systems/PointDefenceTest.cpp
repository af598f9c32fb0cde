/*
 * Sends hits at a ship fitted with an icAILDA and checks which ones it stops. Fit mounts the
 * system with the properties under test, Incoming turns an angle off the nose into a direction of
 * travel, and Hit makes one attempt along it. A stop depends on the cone of the system, the
 * direction of the field it already holds, a whole charge being left and the chance set by its
 * reliability, so each test opens up the limits it is not about. Every test ticks the systems once
 * before its first hit.
 */
#include <cmath>
#include <numbers>

#include "engine/graphics/scene/SceneNode.h"
#include "engine/utils/maths/Random.h"
#include "game/sims/systems/AILDA.h"
#include "game/world/effects/VisualEffects.h"
#include "tests/game/support/ShipSystems.h"

namespace {

class PointDefenceTest : public ShipSystemFixture {
protected:
    // A fixed seed makes the chance draws the same on each run.
    PointDefenceTest() : ship(SpawnShip()) { FnRandom::SetSeed(1); }

    icAILDA& Fit(const std::string& properties) { return Mount<icAILDA>(ship, properties); }

    /// The direction of travel of a weapon that comes at the ship from this many degrees off its nose, in the
    /// horizontal plane.
    static FcVector Incoming(float degrees) {
        // At 0 degrees this gives (0, 0, -1), flying at the nose from ahead; at 90 it gives (-1,
        // 0, 0), coming from the right.
        const float radians = degrees * std::numbers::pi_v<float> / 180;
        return -FcVector(std::sin(radians), 0, std::cos(radians));
    }

    bool Hit(icAILDA& lda, float degrees) { return lda.AttemptIntercept(ship.Position(), 0, Incoming(degrees)); }

    icShip& ship;
};

TEST_F(PointDefenceTest, StopsSucceedByChance) {
    // With 10000 charges for 2000 attempts the supply cannot run out, and only the reliability
    // decides. About 1000 stops are expected, with a standard deviation near 22, so the bounds
    // below are wide.
    auto& lda = Fit("coverage = 360\nfield_coverage = 360\nreliability = 0.5\ndefend_count = 10000\n");
    RunSystems(ship);
    int stopped = 0;
    for (int attempt = 0; attempt < 2000; ++attempt)
        stopped += Hit(lda, 0) ? 1 : 0;
    EXPECT_GT(stopped, 850);
    EXPECT_LT(stopped, 1150);
}

TEST_F(PointDefenceTest, AFieldHoldsItsDirectionUntilItsTimeRunsOut) {
    // Angles are full widths: the cone reaches 90 degrees to each side and the field 30. Once the
    // first hit has set the field at 0, a hit from 40 is outside it and one from 20 inside.
    auto& lda = Fit("coverage = 180\nfield_coverage = 60\nreliability = 1\ndefend_count = 4\nfield_hold_time = 1\n");
    RunSystems(ship);
    EXPECT_TRUE(Hit(lda, 0));
    EXPECT_FALSE(Hit(lda, 40));
    EXPECT_TRUE(Hit(lda, 20));
    // A copy keeps the charges left but holds no field.
    const auto copy = FCast<icAILDA>(lda.Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Charges(), lda.Charges());
    EXPECT_EQ(copy->MaximumCharges(), 4);
    EXPECT_EQ(copy->FieldTimer(), 0);
    RunSystems(ship, 11);
    EXPECT_TRUE(Hit(lda, 40));
    EXPECT_FALSE(Hit(lda, 100));  // From behind the system's half-space.
}

TEST_F(PointDefenceTest, ANarrowConeTakesOnlyHitsAlongTheAxis) {
    auto& lda = Fit("coverage = 0\nfield_coverage = 360\nreliability = 1\ndefend_count = 4\n");
    RunSystems(ship);
    EXPECT_FALSE(Hit(lda, 5));
    // The edge of the cone counts as inside, so a width of 0 still takes a hit exactly on the
    // axis.
    EXPECT_TRUE(Hit(lda, 0));
}

TEST_F(PointDefenceTest, ChargesRefillOverTheRechargeTimeAndGoWhenTheSystemStops) {
    auto& lda = Fit("coverage = 360\nfield_coverage = 360\nreliability = 1\ndefend_count = 4\nrecharge_time = 8\n");
    RunSystems(ship);
    for (int hit = 0; hit < 4; ++hit)
        EXPECT_TRUE(Hit(lda, 0));
    EXPECT_FALSE(Hit(lda, 0));
    EXPECT_LT(lda.Charges(), 1);

    // Four charges in 8 s is half a charge a second, so 2 s bring back one. The 10 s that follow
    // would bring five more, but the count stops at 4.
    RunSystems(ship, 20);
    EXPECT_NEAR(lda.Charges(), 1, 1e-4);
    RunSystems(ship, 100);
    EXPECT_FLOAT_EQ(lda.Charges(), 4);

    // The charges are cleared by the next tick, not checked before it.
    lda.BeginDisrupt();
    RunSystems(ship);
    EXPECT_EQ(lda.Charges(), 0);
    EXPECT_FALSE(Hit(lda, 0));
    EXPECT_EQ(lda.Usage(), 1);
}

TEST_F(PointDefenceTest, TheSystemsOwnPlaceOnTheShipTurnsItsCone) {
    auto& lda = Fit("coverage = 90\nfield_coverage = 360\nreliability = 1\ndefend_count = 4\n");
    // Facing the ship's right.
    lda.SetOrientation(FcUnitQuaternion::FromAxisAngle(FcVector::AxisY(), std::numbers::pi_v<float> / 2));
    RunSystems(ship);
    // The cone is 45 degrees to each side of the ship's right, so the nose lies 90 degrees off its
    // axis.
    EXPECT_FALSE(Hit(lda, 0));
    EXPECT_TRUE(Hit(lda, 90));
    EXPECT_NEAR(lda.WorldToLocalDirection({1, 0, 0}).z, 1, 1e-5);
}

TEST_F(PointDefenceTest, AStopShowsWhereTheHitMeetsTheHull) {
    WriteFile("sfx/lda_impact_low.lws", "LWSC\n1\n\nAddNullObject <node class=icAggressorAvatar>\n");
    icVisualEffects::Create();
    ship.SetWidth(10);
    ship.SetHeight(4);
    ship.SetLength(20);
    ship.AttachAvatar(std::make_unique<FcSceneNode>());
    world->SetGraphicsFocus(ship.Position());
    auto& nose = Fit("coverage = 360\nfield_coverage = 360\nreliability = 1\ndefend_count = 4\n");
    RunSystems(ship);

    struct sCase {
        float degrees;
        FcVector point;
    };
    // The hull is an ellipsoid of 6.5 by 2 by 17 m; a hit aimed at the centre shows on its surface.
    for (const sCase& c : {sCase{0, {0, 0, 17}}, sCase{90, {6.5f, 0, 0}}, sCase{180, {0, 0, -17}}}) {
        // Removes the effect of the case before, so that the first child is the one this hit made.
        ship.Avatar()->DeleteAllChildren();
        ASSERT_TRUE(nose.AttemptIntercept(ship.Position(), 0, Incoming(c.degrees))) << c.degrees;
        const FiSceneNode* effect = ship.Avatar()->FirstChildNode();
        ASSERT_NE(effect, nullptr) << c.degrees;
        EXPECT_NEAR(FDistance(effect->Position(), c.point), 0, 1e-3) << c.degrees << " " << effect->Position();
        RunSystems(ship, 20);
    }
    icVisualEffects::Destroy();
}

}  // namespace
