/*
 * Runs the effects code against the baked game content instead of templates written by the test,
 * so a missing or misnamed resource shows up here. Content and graphics are brought up as fixture
 * members, and the effect singletons are created by each test that needs them. The visual effects
 * are made on a ship with an empty avatar, whose children then show what was created and what has
 * ended. The electric effects and the force feedback are checked by loading their templates and
 * reading their settings.
 */
#include "engine/graphics/particles/ParticleEmitter.h"
#include "engine/graphics/scene/SceneGraph.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/sim/world/World.h"
#include "engine/utils/streams/INIFile.h"
#include "game/world/effects/DisruptorDynamics.h"
#include "game/world/effects/ElectricEffectAvatar.h"
#include "game/world/effects/FFEffects.h"
#include "game/world/effects/VisualEffects.h"
#include "tests/game/support/GameContent.h"
#include "tests/support/Graphics.h"
#include "tests/support/SteppedClock.h"
#include "tests/support/TestSim.h"

namespace {

/// Reads the game's own content, as it is baked.
class ContentTest : public testing::Test {
protected:
    // This body runs before the members are destroyed, so the singletons let go of what they hold
    // while graphics and content still exist.
    ~ContentTest() override {
        icVisualEffects::Destroy();
        icFFEffects::Destroy();
    }

private:
    ScopedContent m_content;
    ScopedGraphics m_graphics;
};

TEST_F(ContentTest, EveryKindOfEffectHasAPlainSceneAndMostHaveDetailedOnes) {
    icVisualEffects::Create();
    FcWorld world;
    world.SetAsActiveWorld();
    TestSim ship(100, 10);
    world.AddSim(&ship);
    ship.AttachAvatar(std::make_unique<FcSceneNode>());
    // A near and a far ship, so that both the detailed and the plain choice of scene are tried for
    // each kind.
    for (const double distance : {50.0, 3000.0}) {
        ship.SetPosition({0, 0, distance});
        for (uint32_t kind = 0; kind < icVisualEffects::EffectCount; ++kind) {
            // Emptied before each kind, so that a first child can have come from this call alone.
            ship.Avatar()->DeleteAllChildren();
            icVisualEffects::Instance()->CreateEffect(icVisualEffects::eEffect(kind), ship, {}, {}, 1);
            EXPECT_NE(ship.Avatar()->FirstChild(), nullptr) << icVisualEffects::EffectNames[kind] << distance;
        }
    }
    // The ship is destroyed before the world, as it was declared later, and must be out of it by
    // then.
    world.RemoveSim(&ship);
    FcWorld::m_p_active_world = nullptr;
}

TEST_F(ContentTest, EveryEffectEndsByItselfAndLeavesNothingBehind) {
    icVisualEffects::Create();
    FcWorld world;
    world.SetAsActiveWorld();
    TestSim ship(100, 10);
    world.AddSim(&ship);
    ship.AttachAvatar(std::make_unique<FcSceneNode>());
    SteppedClock clock;
    clock.StartTimers(std::chrono::milliseconds(100));
    FcSceneGraph graph;
    for (const double distance : {50.0, 3000.0}) {
        ship.SetPosition({0, 0, distance});
        for (uint32_t kind = 0; kind < icVisualEffects::EffectCount; ++kind)
            icVisualEffects::Instance()->CreateEffect(icVisualEffects::eEffect(kind), ship, {}, {}, 1);
        // Each kind adds exactly one child. In the second round this also shows that the first
        // left nothing behind.
        EXPECT_EQ(ship.Avatar()->ChildCount(), icVisualEffects::EffectCount);
        // 60 frames of 100 ms give each effect six seconds to finish and remove itself from the
        // avatar.
        for (int frame = 0; frame < 60; ++frame) {
            clock.RunFrames(1, std::chrono::milliseconds(100));
            // The avatar is added anew for each frame, because End closes the graph's round at the
            // bottom of the loop.
            graph.Add(ship.Avatar());
            graph.Render();
            graph.End();
        }
        EXPECT_EQ(ship.Avatar()->ChildCount(), 0u) << distance;
    }
    world.RemoveSim(&ship);
    FcWorld::m_p_active_world = nullptr;
}

TEST_F(ContentTest, TheElectricEffectsAndTheForceFeedbackAreThere) {
    for (const char* request : {"ini:/sfx/disruptor/node", "ini:/sfx/infection/node"}) {
        const auto effect = FCast<icElectricEffectAvatar>(FcObject::Create(request));
        ASSERT_NE(effect, nullptr) << request;
        EXPECT_NE(effect->Dynamics(), nullptr) << request;
    }
    icElectricEffectAvatar effect;
    // The request is written with backslashes, and the sound must be found all the same.
    effect.AddSound("ini:\\audio\\sfx\\disruptor");
    EXPECT_NE(effect.Sound(), nullptr);

    icFFEffects::Create();
    for (uint32_t slot = 0; slot < icFFEffects::EffectCount; ++slot) {
        EXPECT_NE(icFFEffects::Instance()->Effect(icFFEffects::eEffect(slot)), nullptr) << slot;
        // Each names the device effect that it plays, which the device shapes from that file's own section; an
        // effect without a name plays nothing on the stick.
        const FcString request = icFFEffects::EffectFiles[slot];
        const FcINIFile file(FcResourceManager::Instance().FindFile(request).get());
        const FcString url = file.String("Properties", "url", "");
        ASSERT_FALSE(url.IsEmpty()) << request.CString();
        const FcINIFile shape(FcResourceManager::Instance().FindFile(url).get());
        EXPECT_GT(shape.Float("Effect", "duration", 0), 0) << url.CString();
        // The two strengths are added, so an effect may leave one of them at zero but not both.
        EXPECT_GT(shape.Float("Effect", "low", 0) + shape.Float("Effect", "high", 0), 0) << url.CString();
    }
}

}  // namespace
