#include "engine/sim/world/World.h"
#include "engine/utils/maths/Random.h"
#include "game/world/effects/AggressorAvatar.h"
#include "game/world/effects/CapsuleEntryBlankAvatar.h"
#include "game/world/effects/ElectricEffectAvatar.h"
#include "game/world/effects/VisualEffects.h"
#include "tests/support/FakeSession.h"
#include "tests/support/Scenes.h"
#include "tests/support/TestSim.h"

namespace {

/// The camera looks along z from the origin with a field of view of one radian, so that the tangent of half of it
/// is 0.5463 and an explosion of reference size 20 at scale 1 is culled beyond 7321 and plain beyond 915.
class VisualEffectsTest : public SceneTest {
protected:
    VisualEffectsTest() {
        m_world.SetAsActiveWorld();
        m_world.AddSim(&m_sim);
        m_sim.AttachAvatar(std::make_unique<FcSceneNode>());
    }
    ~VisualEffectsTest() override {
        icVisualEffects::SetMagnification(1);
        icVisualEffects::Destroy();
        m_world.RemoveSim(&m_sim);
    }

    /// Each scene is one cone, whose depth tells the scenes apart.
    void WriteScene(const std::string& name) {
        WriteFile("sfx/" + name + ".lws", "LWSC\n1\n\nAddNullObject <node class=icAggressorAvatar depth=" +
                                              std::to_string(m_scenes.size()) + ">\n");
        m_scenes.push_back(name);
    }

    /// The scene that an effect was cloned from.
    std::string SceneOf(const FiSceneNode& effect) const {
        return m_scenes.at(size_t(effect.Property("depth").Float()));
    }

    /// The name of the one effect that now hangs under the sim's avatar, or "" when there is none.
    std::string Start(double distance, icVisualEffects::eEffect kind = icVisualEffects::LargeExplosion,
                      float scale = 1) {
        m_sim.Avatar()->DeleteAllChildren();
        m_sim.SetPosition({0, 0, distance});
        icVisualEffects::Instance()->CreateEffect(kind, m_sim, {}, {}, scale);
        const FiSceneNode* effect = m_sim.Avatar()->FirstChildNode();
        if (!effect)
            return "";
        EXPECT_EQ(effect->NextSiblingNode(), nullptr);
        return SceneOf(*effect);
    }

    FcWorld m_world;
    TestSim m_sim{100, 5};
    std::vector<std::string> m_scenes;
};

TEST_F(VisualEffectsTest, HowBigAnEffectLooksDecidesWhetherAndInWhatDetailItIsMade) {
    WriteScene("explosion_high_0");
    WriteScene("explosion_low");
    WriteScene("hull_impact_low");
    icVisualEffects::Create();

    const float tan_half_fov = Engine().Camera().m_tan_half_fov;
    const struct {
        double distance;
        float scale;
        icVisualEffects::eEffect kind;
        const char* expected;
    } cases[] = {
        {0, 1, icVisualEffects::LargeExplosion, "explosion_high_0"},  // at the viewer it fills the view
        {100, 1, icVisualEffects::LargeExplosion, "explosion_high_0"},
        {20 / (0.04 * tan_half_fov), 1, icVisualEffects::LargeExplosion, "explosion_high_0"},
        {20 / (0.04 * tan_half_fov) + 1, 1, icVisualEffects::LargeExplosion, "explosion_low"},
        {2000, 4, icVisualEffects::LargeExplosion, "explosion_high_0"},  // a bigger one keeps its detail further
        {20 / (0.005 * tan_half_fov) - 1, 1, icVisualEffects::LargeExplosion, "explosion_low"},
        {20 / (0.005 * tan_half_fov) + 1, 1, icVisualEffects::LargeExplosion, ""},
        // A kind with no detailed scene uses its plain one close up, and one with neither shows nothing.
        {50, 1, icVisualEffects::ProjectileImpact, "hull_impact_low"},
        {50, 1, icVisualEffects::Collision, ""},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Start(test.distance, test.kind, test.scale), test.expected) << test.distance << " " << test.kind;
}

TEST_F(VisualEffectsTest, AMagnifiedViewLeavesOutTheEffectsAtTheEyeAndKeepsTheFarOnes) {
    WriteScene("hull_impact_high_0");
    icVisualEffects::Create();
    // A hit on the player's own ship, a few metres from the eye, shows in the plain view.
    EXPECT_EQ(Start(5, icVisualEffects::ProjectileImpact), "hull_impact_high_0");

    constexpr float kZoom = 10;
    Engine().SetPinholeCamera({}, FcVector::AxisZ(), FcVector::AxisY(), 1 / kZoom);
    icVisualEffects::SetMagnification(kZoom);
    const struct {
        double distance;
        const char* expected;
    } cases[] = {
        {0, ""},
        {5, ""},
        {20, ""},  // filling the plain view edge to edge, it would be all that the magnified one shows
        {100, "hull_impact_high_0"},
        {6000, "hull_impact_high_0"},  // too small to make in the plain view, but magnified it is seen
    };
    for (const auto& test : cases)
        EXPECT_EQ(Start(test.distance, icVisualEffects::ProjectileImpact), test.expected) << test.distance;
}

TEST_F(VisualEffectsTest, TheCloneIsPlacedInTheSimsFrame) {
    WriteScene("collision_high_0");
    icVisualEffects::Create();
    m_sim.SetOrientation(FcUnitQuaternion::FromAxisAngle(FcVector::AxisY(), kHalfPi));
    const FcUnitQuaternion turn = FcUnitQuaternion::FromAxisAngle(FcVector::AxisX(), 0.5f);

    icVisualEffects::Instance()->CreateEffect(icVisualEffects::Collision, m_sim, {1, 2, 3}, turn, 2);
    const FiSceneNode* effect = m_sim.Avatar()->FirstChildNode();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Position(), FcVector(1, 2, 3));
    EXPECT_EQ(effect->Scale(), FcVector(2, 2, 2));
    EXPECT_EQ(effect->Orientation().Row(1), FcMatrix3x3(turn).Row(1));
}

TEST_F(VisualEffectsTest, EffectsComeFromTheirPoolAndGoBackWhenTheSimLetsThemGo) {
    WriteScene("explosion_high_0");
    icVisualEffects::Create();
    const uint32_t prototypes = icAggressorAvatar::Pool().NumAllocations();
    for (int i = 0; i < 3; ++i)
        icVisualEffects::Instance()->CreateEffect(icVisualEffects::LargeExplosion, m_sim, {}, {}, 1);
    EXPECT_EQ(icAggressorAvatar::Pool().NumAllocations(), prototypes + 3);
    // Deleted through the base class, each goes back to the pool it came from.
    m_sim.Avatar()->DeleteAllChildren();
    EXPECT_EQ(icAggressorAvatar::Pool().NumAllocations(), prototypes);
}

TEST_F(VisualEffectsTest, DetailedVariantsAreChosenAlikeAndAMissingOneHidesTheRest) {
    for (const char* name : {"explosion_high_0", "explosion_high_1", "explosion_high_2", "small_explosion_high_0",
                             "small_explosion_high_2"})
        WriteScene(name);
    icVisualEffects::Create();

    std::map<std::string, int> large, small;
    for (int i = 0; i < 300; ++i) {
        ++large[Start(100)];
        ++small[Start(100, icVisualEffects::SmallExplosion)];
    }
    EXPECT_EQ(large.size(), 3u);
    for (const auto& [name, count] : large)
        EXPECT_GT(count, 70) << name;
    EXPECT_EQ(small, (std::map<std::string, int>{{"small_explosion_high_0", 300}}));
}

TEST_F(VisualEffectsTest, AnEffectOutsideTheActiveWorldIsDroppedAndOneOnABareSimBecomesItsAvatar) {
    WriteScene("plasma_fire_low");
    icVisualEffects::Create();

    FcWorld other;
    other.SetAsActiveWorld();
    EXPECT_EQ(Start(50, icVisualEffects::PlasmaFire), "");
    m_world.SetAsActiveWorld();

    auto bare = std::make_unique<TestSim>(10, 1);
    m_world.AddSim(bare.get());
    icVisualEffects::Instance()->CreateEffect(icVisualEffects::PlasmaFire, *bare, {}, {}, 1);
    ASSERT_NE(bare->Avatar(), nullptr);
    EXPECT_EQ(SceneOf(*bare->Avatar()), "plasma_fire_low");
    m_world.RemoveSim(bare.get());

    TestSim homeless(10, 1);
    icVisualEffects::Instance()->CreateEffect(icVisualEffects::PlasmaFire, homeless, {}, {}, 1);
    EXPECT_EQ(homeless.Avatar(), nullptr);
}

TEST_F(VisualEffectsTest, OnAServerNoEffectIsMadeAndNothingBreaks) {
    for (uint32_t kind = 0; kind < icVisualEffects::EffectCount; ++kind)
        WriteScene(std::string(icVisualEffects::EffectNames[kind]).substr(9) + "low");
    icVisualEffects::Create();
    const FakeSession server(FakeSession::kServer);
    TestSim ship(100, 5);
    m_world.AddSim(&ship);
    ship.SetPosition({0, 0, 50});
    for (uint32_t kind = 0; kind < icVisualEffects::EffectCount; ++kind)
        icVisualEffects::Instance()->CreateEffect(icVisualEffects::eEffect(kind), ship, {}, {}, 1);
    EXPECT_EQ(ship.Avatar(), nullptr);

    EXPECT_EQ(icCapsuleEffectNode::WrapSim(ship), nullptr);
    icCapsuleEffectNode::UnwrapSim(ship);
    EXPECT_FALSE(icCapsuleEffectNode::IsRunning(ship.Avatar()));
    icElectricEffectAvatar bolts;
    bolts.FitToSim(ship, 25);
    EXPECT_EQ(bolts.Scale(), FcVector(1, 1, 1));
    m_world.RemoveSim(&ship);
}

}  // namespace
