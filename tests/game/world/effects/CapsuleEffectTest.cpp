/*
 * Checks the effect that hides a sim's passage behind a moving blank. WrapSim takes the sim's
 * avatar and puts it under a clip plane beside the blank; the blank turns the distance travelled
 * since the entry point into progress, and the plane is placed from the blank when the effect is
 * prepared for a frame. The state goes from Entering or Emerging to Finished, and UnwrapSim gives
 * the avatar back. The tests move the sim with SetPosition, since progress follows position and
 * not time.
 */
#include "engine/graphics/nodes/ClipPlaneNode.h"
#include "engine/graphics/nodes/LensFlareNode.h"
#include "engine/sim/world/World.h"
#include "game/sims/objects/Waypoints.h"
#include "game/world/effects/CapsuleEntryBlankAvatar.h"
#include "tests/support/Scenes.h"
#include "tests/support/TestSim.h"

namespace {

/// A ball of radius 5, and so 10 long, jumping along z in the active world.
class CapsuleEffectTest : public SceneTest {
protected:
    CapsuleEffectTest() {
        m_world.SetAsActiveWorld();
        m_world.AddSim(&m_sim);
        // The avatar gets an offset and a raised hide channel so that the tests can see wrapping
        // take over the one and clear the other.
        auto avatar = std::make_unique<FcSceneNode>();
        avatar->SetPosition({1, 2, 3});
        avatar->AddChannel("hide", 1);
        m_sim.AttachAvatar(std::move(avatar));
    }
    ~CapsuleEffectTest() override {
        // The sim is a member of the fixture, so it is taken out while both it and the world still
        // exist.
        m_world.RemoveSim(&m_sim);
        FcWorld::m_p_active_world = nullptr;
    }

    icCapsuleEntryBlankAvatar& Wrap() {
        // The own avatar is noted first, because once the wrapper is attached m_sim.Avatar()
        // returns the effect node.
        m_own = m_sim.Avatar();
        m_sim.AttachAvatar(icCapsuleEffectNode::WrapSim(m_sim));
        icCapsuleEntryBlankAvatar* blank = icCapsuleEffectNode::FindBlank(m_sim.Avatar());
        EXPECT_NE(blank, nullptr);
        return *blank;
    }

    // Call this only while the sim is wrapped, since the cast relies on the avatar being the
    // effect node.
    FcClipPlaneNode& Plane() { return *FCast<icCapsuleEffectNode>(m_sim.Avatar())->ClipPlane(); }
    bool IsRunning() { return icCapsuleEffectNode::IsRunning(m_sim.Avatar()); }

    FcWorld m_world;
    TestSim m_sim{100, 5};
    FiSceneNode* m_own = nullptr;
};

TEST_F(CapsuleEffectTest, WrappingPutsTheOwnAvatarUnderAClipPlaneBesideTheBlankAndUnwrappingPutsItBack) {
    icCapsuleEntryBlankAvatar& blank = Wrap();
    auto* effect = FCast<icCapsuleEffectNode>(m_sim.Avatar());
    ASSERT_NE(effect, nullptr);
    // The offset moves up to the wrapper and the own avatar goes to its origin. Were it kept on
    // both, the avatar would be offset twice.
    EXPECT_EQ(effect->Position(), FcVector(1, 2, 3));
    EXPECT_EQ(Plane().FirstChildNode(), m_own);
    EXPECT_EQ(m_own->Position(), FcVector());
    EXPECT_EQ(m_own->ChannelValue(FcMapKey<FcString>("hide")), 0);
    EXPECT_EQ(blank.State(), icCapsuleEffectNode::Entering);
    EXPECT_EQ(blank.Length(), 10);

    icCapsuleEffectNode::UnwrapSim(m_sim);
    EXPECT_EQ(m_sim.Avatar(), m_own);
    EXPECT_EQ(m_own->Parent(), nullptr);
    EXPECT_EQ(icCapsuleEntryBlankAvatar::LiveCount(), 0u);
    // Another kind of avatar is left alone.
    icCapsuleEffectNode::UnwrapSim(m_sim);
    EXPECT_EQ(m_sim.Avatar(), m_own);
    EXPECT_FALSE(icCapsuleEffectNode::IsRunning(m_own));
}

TEST_F(CapsuleEffectTest, ASimWithoutAnAvatarIsNotWrappedAndNeitherIsANullAvatar) {
    TestSim bare(10, 1);
    EXPECT_EQ(icCapsuleEffectNode::WrapSim(bare), nullptr);
    EXPECT_EQ(icCapsuleEffectNode::Wrap(&bare, nullptr, nullptr), nullptr);
    // Unwrapping something that is not an effect node gives null, so a caller must not expect its
    // node back.
    EXPECT_EQ(icCapsuleEffectNode::Unwrap(std::make_unique<FcSceneNode>()), nullptr);

    auto part = std::make_unique<FcSceneNode>();
    part->SetScale({2, 2, 2});
    FiSceneNode* inner = part.get();
    auto wrapper = icCapsuleEffectNode::Wrap(&m_sim, std::move(part), nullptr);
    ASSERT_NE(wrapper, nullptr);
    // Position goes to the wrapper, but scale goes to the clip plane, which stands above the own
    // avatar alone and so does not stretch the blank beside it.
    EXPECT_EQ(wrapper->ClipPlane()->Scale(), FcVector(2, 2, 2));
    EXPECT_EQ(inner->Scale(), FcVector(1, 1, 1));
    const auto back = icCapsuleEffectNode::Unwrap(std::move(wrapper));
    EXPECT_EQ(back.get(), inner);
}

// Progress is the square of the distance over the length of 10: 5 along gives 0.25 and 10.5 gives
// 1.1025. Exactly 1 still counts as running; only a value beyond it ends the entry.
TEST_F(CapsuleEffectTest, AnotherSimsEntryRunsUntilItIsALengthPastTheEntryPoint) {
    icCapsuleEntryBlankAvatar& blank = Wrap();
    const struct {
        double z;
        double progress;
        bool running;
    } steps[] = {{0, 0, true}, {5, 0.25, true}, {10, 1, true}, {10.5, 1.1025, false}};
    for (const auto& step : steps) {
        m_sim.SetPosition({0, 0, step.z});
        EXPECT_DOUBLE_EQ(blank.Progress(), step.progress) << step.z;
        EXPECT_EQ(IsRunning(), step.running) << step.z;
    }
    m_sim.SetPosition({0, 0, 10});
    // IsRunning follows the position at once, but IsDone is checked after an Update, so each new
    // position is followed by one.
    blank.Update(0.1f);
    EXPECT_FALSE(blank.IsDone()) << "exactly a length along is not yet through";
    m_sim.SetPosition({0, 0, 11});
    blank.Update(0.1f);
    EXPECT_TRUE(blank.IsDone());
}

TEST_F(CapsuleEffectTest, ThePlaneCutsAwayWhatHasPassedTheBlankAndKeepsWhatHasComeThrough) {
    icCapsuleEntryBlankAvatar& blank = Wrap();
    Scene().AddChild(m_sim.Avatar());
    // The sim goes on owning its avatar, so the scene must not delete it.
    m_sim.Avatar()->SetAutoDelete(false);
    m_sim.SetPosition({0, 0, 5});  // Progress goes by the square: a quarter, and the blank is 2.5 ahead.
    RenderFrames();
    const FcPlane entering = Plane().Plane();
    EXPECT_NEAR(blank.Position().z, 2.5, 1e-5);
    // The plane faces backwards through the blank, at z = 3 + 2.5 in the world.
    EXPECT_NEAR(entering.SignedDistance({0, 0, 0}), 5.5, 1e-4);
    // The positive side of the plane is the one behind the blank while entering. Emerging turns it
    // round, so the same point at z = 10 then lies on the positive side.
    EXPECT_LT(entering.SignedDistance({0, 0, 10}), 0);

    icCapsuleEffectNode::SetState(m_sim.Avatar(), icCapsuleEffectNode::Emerging);
    EXPECT_TRUE(Plane().Enabled());
    RenderFrames();
    EXPECT_GT(Plane().Plane().SignedDistance({0, 0, 10}), 0);
    EXPECT_TRUE(IsRunning());

    icCapsuleEffectNode::SetState(m_sim.Avatar(), icCapsuleEffectNode::Finished);
    EXPECT_FALSE(Plane().Enabled());
    EXPECT_FALSE(IsRunning());
    Scene().RemoveChild(m_sim.Avatar());
    m_sim.Avatar()->SetAutoDelete(false);
}

TEST_F(CapsuleEffectTest, AMovedSimStartsAgainFromItsNewPlaceAndTheBlankIsDarkAtBothEnds) {
    icCapsuleEntryBlankAvatar& blank = Wrap();
    m_sim.SetPosition({0, 0, 20});
    // Entering another world takes a new entry point. Measured from the old one, the sim would be
    // 20 along, a progress of 4, and the effect would be over already.
    FcWorld destination;
    m_world.RemoveSim(&m_sim);
    destination.AddSim(&m_sim);
    EXPECT_EQ(blank.Progress(), 0);
    EXPECT_EQ(blank.Brightness().GetValue(0), 0);
    EXPECT_EQ(blank.Brightness().GetValue(1), 0);
    EXPECT_GT(blank.Brightness().GetValue(0.5f), 0.5f);
    // The sim has to leave before the local world is destroyed, and the fixture's destructor
    // expects to find it in m_world.
    destination.RemoveSim(&m_sim);
    m_world.AddSim(&m_sim);
}

TEST_F(CapsuleEffectTest, EnteringAndEmergingEachFlashALengthAheadOfTheEntryPointForTheFlashTime) {
    const auto flashes = [&] {
        FcArray<icTimedWaypoint*> found;
        for (FiSim* sim : m_world.Sims())
            if (auto* flash = FCast<icTimedWaypoint>(sim))
                found.Add(flash);
        return found;
    };
    // The velocity is set before wrapping because the flash is made during Wrap and moves at the
    // opposite velocity.
    m_sim.SetVelocity({0, 0, 40});
    Wrap();
    FcArray<icTimedWaypoint*> lit = flashes();
    ASSERT_EQ(lit.Count(), 1u);
    icTimedWaypoint& entry = *lit[0];
    EXPECT_EQ(entry.Position(), FcDoubleVector(0, 0, 10));
    EXPECT_EQ(entry.Velocity(), FcVector(0, 0, -40));
    EXPECT_EQ(entry.Lifetime(), icCapsuleEntryBlankAvatar::m_flash_time);
    EXPECT_TRUE(entry.IsIndestructible());
    EXPECT_FALSE(entry.IsSimFlagSet(FcFlags{FiSim::kKeepWhenUninteresting}));
    const auto* flare = FCast<FcLensFlareNode>(entry.Avatar());
    ASSERT_NE(flare, nullptr);
    EXPECT_EQ(flare->Scale(), FcVector(10, 10, 10));

    // The flash goes by itself once its time is up.
    for (int frame = 0; frame < 40; ++frame)
        entry.Think(1.0f / 60);
    // Forty steps of a sixtieth are about 0.67 seconds, so this holds only while the flash time is
    // shorter than that.
    EXPECT_TRUE(entry.IsSimFlagSet(FcFlags{FiSim::kDestroyed}));

    // Arriving, the sim is wrapped afresh where it comes out and set emerging at once: a flash for each.
    icCapsuleEffectNode::UnwrapSim(m_sim);
    m_sim.SetPosition({0, 0, 100});
    Wrap();
    icCapsuleEffectNode::SetState(m_sim.Avatar(), icCapsuleEffectNode::Emerging);
    lit = flashes();
    // The first flash is marked destroyed but is still in the world's list, since the world itself
    // has not been stepped. Wrapping and emerging add one each, both at 100 + 10 = 110.
    ASSERT_EQ(lit.Count(), 3u);
    EXPECT_EQ(lit[1]->Position(), FcDoubleVector(0, 0, 110));
    EXPECT_EQ(lit[2]->Position(), FcDoubleVector(0, 0, 110));

    // Turned off, neither end flashes.
    const float kept = icCapsuleEntryBlankAvatar::m_flash_time;
    // The flash time is static, so it is put back before the last check, or later tests would run
    // without flashes.
    icCapsuleEntryBlankAvatar::m_flash_time = 0;
    icCapsuleEffectNode::UnwrapSim(m_sim);
    Wrap();
    icCapsuleEffectNode::SetState(m_sim.Avatar(), icCapsuleEffectNode::Emerging);
    icCapsuleEntryBlankAvatar::m_flash_time = kept;
    EXPECT_EQ(flashes().Count(), 3u);
}

TEST_F(CapsuleEffectTest, APartOfTheSimIsCutByTheSimsOwnPlane) {
    Wrap();
    auto wrapper = icCapsuleEffectNode::Wrap(&m_sim, std::make_unique<FcSceneNode>(), nullptr);
    m_sim.SetPosition({0, 0, 5});
    // The part's wrapper is in no scene, so it is prepared by hand, and only after the sim has
    // moved.
    wrapper->Prepare();
    EXPECT_EQ(wrapper->ClipPlane()->Plane().SignedDistance({0, 0, 0}), Plane().Plane().SignedDistance({0, 0, 0}));
    EXPECT_EQ(wrapper->ClipPlane()->Enabled(), Plane().Enabled());
}

}  // namespace
