/*
 * Runs the effect avatars against a recording device and checks what they draw, what they compute
 * when asked directly, and what becomes of them when they end or are deleted. Most tests put an
 * avatar into the fixture's scene with Add, set its properties by name and let time pass with
 * RenderFrames, so a count of frames is also a time: ten frames make a second. TrailTest adds an
 * active world, because stored trail points shift with that world's graphics focus. The pools, the
 * movie cache and the active world are static state, so tests compare against earlier counts or
 * clear up after themselves.
 */
#include "engine/sim/world/World.h"
#include "game/presentation/director/Director.h"
#include "game/world/effects/AggressorAvatar.h"
#include "game/world/effects/AsteroidAvatar.h"
#include "game/world/effects/BeamAvatar.h"
#include "game/world/effects/FlameConeAvatar.h"
#include "game/world/effects/GasBallAvatar.h"
#include "game/world/effects/LDAAvatar.h"
#include "game/world/effects/MissileTrailAvatar.h"
#include "game/world/effects/MovieAvatar.h"
#include "game/world/effects/RocketTrailAvatar.h"
#include "game/world/effects/ShockwaveAvatar.h"
#include "game/world/effects/SignAvatar.h"
#include "game/world/effects/WaypointAvatar.h"
#include "game/world/system/Nebula.h"
#include "tests/support/Scenes.h"

namespace {

using Engine = FcGraphicsEngine;

/// Frames last a tenth of a second, and the camera looks along z from the origin.
class AvatarsTest : public SceneTest {
protected:
    /// The draws of the last frame that used that texture.
    std::vector<const RecordingDevice::sDraw*> DrawsWith(const char* texture) const {
        // The pointers lead into the device's own list of draws, so they hold only until that list
        // changes. Fetch them afresh after every RenderFrames, or copy the vertices out.
        std::vector<const RecordingDevice::sDraw*> found;
        for (const auto& draw : Draws())
            if (draw.state.texture == texture)
                found.push_back(&draw);
        return found;
    }
};

// Cloning goes through the base class, so a class without a clone of its own would come back under
// another class's name and the two lists would differ at its place.
TEST_F(AvatarsTest, EveryAvatarClonesAsItsOwnClassInsideATree) {
    FcSceneNode root;
    root.Adopt(std::make_unique<icLDAAvatar>());
    root.Adopt(std::make_unique<icAggressorAvatar>());
    root.Adopt(std::make_unique<icSignAvatar>());
    root.Adopt(std::make_unique<icWaypointAvatar>());
    root.Adopt(std::make_unique<icBeamAvatar>());
    root.Adopt(std::make_unique<icFlameConeAvatar>());
    root.Adopt(std::make_unique<icShockwaveAvatar>());
    root.Adopt(std::make_unique<icMissileTrailAvatar>());
    root.Adopt(std::make_unique<icRocketTrailAvatar>());
    root.Adopt(std::make_unique<icMovieAvatar>());
    root.Adopt(std::make_unique<icGasBallAvatar>());
    root.Adopt(std::make_unique<icAsteroidAvatar>());

    const std::unique_ptr<FcSceneNode> copy = FClone(root);
    std::vector<std::string> originals, copies;
    for (const FiSceneNode* child : root.ChildNodes())
        originals.emplace_back(child->ClassName());
    for (const FiSceneNode* child : copy->ChildNodes())
        copies.emplace_back(child->ClassName());
    EXPECT_EQ(copies, originals);
    // Two empty lists would also compare equal, so the count proves that the twelve children were
    // really there.
    EXPECT_EQ(copies.size(), 12u);
}

TEST_F(AvatarsTest, PooledAvatarsGoBackToTheirPoolsHoweverTheyGo) {
    const auto in_use = [] {
        return std::vector<uint32_t>{icLDAAvatar::Pool().NumAllocations(), icShockwaveAvatar::Pool().NumAllocations(),
                                     icAggressorAvatar::Pool().NumAllocations()};
    };
    // The pools are shared by the whole process, so each expectation is relative to this count and
    // not to zero.
    const std::vector<uint32_t> before = in_use();
    {
        FcSceneNode root;
        auto flash = std::make_unique<icLDAAvatar>();
        // Moving the pointer into the tree leaves the object where it is, so this reference stays
        // good as long as root lives.
        const icLDAAvatar& original = *flash;
        root.Adopt(std::move(flash));
        root.Adopt(std::make_unique<icShockwaveAvatar>());
        root.Adopt(std::make_unique<icAggressorAvatar>());
        EXPECT_EQ(in_use(), (std::vector<uint32_t>{before[0] + 1, before[1] + 1, before[2] + 1}));
        // A tree's copy, and a copy held as a plain object, both come from the pools and go back to them.
        std::unique_ptr<FcSceneNode> copy = FClone(root);
        std::unique_ptr<FcObject> single = original.Clone();
        // The tree holds one of each and its copy a second. The single clone is a third flash,
        // hence 3, 2 and 2.
        EXPECT_EQ(in_use(), (std::vector<uint32_t>{before[0] + 3, before[1] + 2, before[2] + 2}));
        single.reset();
        copy.reset();
        EXPECT_EQ(in_use(), (std::vector<uint32_t>{before[0] + 1, before[1] + 1, before[2] + 1}));
    }
    // Leaving the scope destroys root and its children with it, which must return the last of the
    // pooled objects.
    EXPECT_EQ(in_use(), before);
    // A flash that ends deletes itself.
    Add<icLDAAvatar>({0, 0, 100});
    // Eleven frames are 1.1 seconds, just past the flash's one-second life.
    RenderFrames(11);
    EXPECT_EQ(Scene().FirstChild(), nullptr);
    EXPECT_EQ(in_use(), before);
}

TEST_F(AvatarsTest, ANebulasCloudScattersItsPuffsAndLaysItsGasFromTheBackToTheFront) {
    icNebula nebula;
    const icGasBallAvatar cloud(nebula);
    EXPECT_EQ(cloud.Nebula(), &nebula);
    EXPECT_EQ(cloud.Colour(), nebula.Colour());
    const auto& puffs = cloud.Puffs();
    // The first puff is the fixed core at the centre. The rest are scattered, so only their ranges
    // can be checked, with a little slack on the lengths for rounding.
    EXPECT_EQ(puffs[0].offset, FcVector());
    EXPECT_FLOAT_EQ(puffs[0].additive_size, 1.1f);
    EXPECT_FLOAT_EQ(puffs[0].blended_size, 0.6f);
    for (uint32_t i = 1; i < icGasBallAvatar::kPuffCount; ++i) {
        EXPECT_GE(puffs[i].offset.Length(), 0.4f - 1e-5f);
        EXPECT_LE(puffs[i].offset.Length(), 1 + 1e-5f);
        EXPECT_GE(puffs[i].additive_size, 0.1f);
        EXPECT_LE(puffs[i].additive_size, 0.4f);
        EXPECT_GE(puffs[i].blended_size, 0.3f);
        EXPECT_LE(puffs[i].blended_size, 0.7f);
    }

    // An identity matrix leaves the offsets as they are, so depth is plain z. The view looks along
    // z, so the farthest puff has the greatest z and must come first.
    const auto order = cloud.BackToFront(FcMatrix4x4());
    for (uint32_t i = 1; i < order.size(); ++i)
        EXPECT_GE(puffs[order[i - 1]].offset.z, puffs[order[i]].offset.z);
}

TEST_F(AvatarsTest, AGlowDiscOfNegativeSizeIsTurnedOver) {
    for (const float f : {0.5f, -0.5f}) {
        // Draws pile up in the device, so it is emptied to leave just this pass's disc at index 0.
        Device().Clear();
        icLDAAvatar::DrawGlowDisc(Engine(), f, 10);
        ASSERT_EQ(Draws().size(), 1u);
        const auto& vertices = Draws()[0].vertices;
        ASSERT_EQ(vertices.size(), 48u);
        // The sign of f flips the rim to the other side, while the centre's v stays at -0.25.
        EXPECT_NEAR(vertices[1].x, f > 0 ? 10 : -10, 1e-5);
        EXPECT_FLOAT_EQ(vertices[0].state.v, -0.25f);
        // For 0.5 this is 0.5 * 0.5 = 0.25, and for -0.5 it is -0.5 * 1.5 = -0.75, so the sign
        // carries into the texture coordinate as well.
        EXPECT_FLOAT_EQ(vertices[1].state.v, f * (1 - f));
        EXPECT_EQ(vertices[0].state.alpha, 1);
        EXPECT_EQ(vertices[1].state.r, 0);
    }
}

TEST_F(AvatarsTest, AnLDAFlashOpensOutFadesAndIsGoneAfterASecond) {
    Add<icLDAAvatar>({0, 0, 100});
    // The rim's radius and the apex's alpha, frame by frame.
    const std::vector<std::pair<float, float>> expected = {{18, 1}, {30, 0.4f}};
    // The frames add up over the test: the flash is looked at after 3 and 8 frames, and after 11,
    // or 1.1 seconds, it must be gone.
    RenderFrames(3);
    ASSERT_EQ(DrawsWith("texture:/images/sfx/lda").size(), 1u);
    // Plain auto copies the vertices, so the copy does not depend on the device's list when the
    // next frames are drawn.
    auto cone = DrawsWith("texture:/images/sfx/lda")[0]->vertices;
    EXPECT_NEAR(cone[1].x, 18, 1e-4);
    EXPECT_NEAR(cone[0].state.alpha, 1, 1e-6);
    EXPECT_NEAR(cone[0].z, 4, 1e-6);
    RenderFrames(5);
    cone = DrawsWith("texture:/images/sfx/lda")[0]->vertices;
    EXPECT_NEAR(cone[1].x, 30, 1e-4);
    EXPECT_NEAR(cone[0].state.alpha, 0.4f, 1e-5);
    RenderFrames(3);
    EXPECT_EQ(Scene().FirstChild(), nullptr);
}

// ImageAt is given the time, so no frames need to pass. With fps at 2 the second picture shows at
// 0.5 and still at exactly 1.0, the first at 1.5, and at 2.5 the second is back. An fps of zero or
// less gives no cycle, and the first picture stays.
TEST_F(AvatarsTest, ASignAlternatesItsPicturesAndHoldsTheFirstWithoutACycle) {
    icSignAvatar& sign = Add<icSignAvatar>();
    sign.SetProperty("texture", FcString("one"));
    sign.SetProperty("texture_2", FcString("two"));
    const struct {
        float fps;
        float seconds;
        const char* expected;
    } cases[] = {{2, 0.5f, "two"}, {2, 1.0f, "two"}, {2, 1.5f, "one"},
                 {2, 2.5f, "two"}, {0, 0.5f, "one"}, {-1, 0.5f, "one"}};
    for (const auto& test : cases) {
        sign.SetProperty("fps", test.fps);
        sign.OnPropertiesChanged();
        // Addresses are compared, which relies on the device handing out the same texture object
        // for the same name.
        EXPECT_EQ(sign.ImageAt(test.seconds), &Device().Texture(FcString("texture:/images/sfx/") + test.expected))
            << test.fps << " " << test.seconds;
    }
}

TEST_F(AvatarsTest, ASignsPicturesAreMarkedAsTextureNames) {
    const icSignAvatar sign;
    uint32_t marked = 0;
    // The flags must match exactly, so a texture property that lacks one of the three, or carries
    // another besides, is not counted.
    for (const auto& property : sign.PropertyDescriptions())
        if (property.flags == (FcClass::kReadable | FcClass::kWritable | FcClass::kTextureName))
            ++marked;
    EXPECT_EQ(marked, 2u);
}

// The widths pin down where the look changes. 0.01 / 360 is about 0.000028 and gives a faint line,
// while 0.01 / 3.6 is about 0.0028 and gives a full band. The line therefore ends somewhere below
// 0.001, and nothing is left at 0.00001.
TEST_F(AvatarsTest, ABeamBecomesALineAndThenNothingAsItThins) {
    const struct {
        float width;
        icBeamAvatar::eLook look;
        float alpha;
    } cases[] = {
        {0.01f / (1000 * 0.36f), icBeamAvatar::eLook::Line, 0.0080f},
        {0.01f / (10 * 0.36f), icBeamAvatar::eLook::Band, 1},
        {1e-5f, icBeamAvatar::eLook::Nothing, 1},
        {0.001f, icBeamAvatar::eLook::Band, 1},
    };
    for (const auto& test : cases) {
        // Starting from 0 shows that LookAt writes the alpha in every case, even when there is
        // nothing to draw, where 1 is expected.
        float alpha = 0;
        EXPECT_EQ(icBeamAvatar::LookAt(test.width, alpha), test.look) << test.width;
        EXPECT_NEAR(alpha, test.alpha, 1e-3) << test.width;
    }
}

TEST_F(AvatarsTest, AFlameDrawsItsChannelAndShakesACloseCamera) {
    icFlameConeAvatar& flame = Add<icFlameConeAvatar>({0, 0, 10});
    flame.SetProperty("channel", FcString("thrust"));
    flame.OnPropertiesChanged();
    flame.AddChannel("thrust", 1);
    RenderFrames();
    ASSERT_EQ(DrawsWith("texture:/images/sfx/plasma").size(), 1u);
    // This refers to vertices in the device's list, so it must not be used after the next
    // RenderFrames.
    const auto& strip = DrawsWith("texture:/images/sfx/plasma")[0]->vertices;
    ASSERT_EQ(strip.size(), 14u);
    EXPECT_FLOAT_EQ(strip[0].state.alpha, 0.6f);
    EXPECT_NEAR(strip[1].state.v - strip[0].state.v, 0.1, 1e-6);

    // A channel at zero does more than make the flame transparent: the strip is not drawn at all.
    flame.SetChannelValue("thrust", 0);
    RenderFrames();
    EXPECT_TRUE(DrawsWith("texture:/images/sfx/plasma").empty());

    // At full strength the shake is 0.2 at the flame itself and runs out between 5.5 and 6.5 away.
    EXPECT_FLOAT_EQ(icFlameConeAvatar::ShakeAt({}, 2, 1), 0.2f);
    EXPECT_EQ(icFlameConeAvatar::ShakeAt({0, 0, 6.5f}, 2, 1), 0);
    EXPECT_GT(icFlameConeAvatar::ShakeAt({0, 0, 5.5f}, 2, 1), 0);
    // A weak flame shakes only close by.
    EXPECT_EQ(icFlameConeAvatar::ShakeAt({0, 0, 3.5f}, 2, 0.25f), 0);
    // The reach does not shrink in step with the strength: half strength still shakes at 5.5,
    // while a quarter is already still at 3.5.
    EXPECT_GT(icFlameConeAvatar::ShakeAt({0, 0, 5.5f}, 2, 0.5f), 0);
}

// The shake reaches the director by way of a rendered frame, so each RenderFrames has to come
// before the Tick that reads it. The second half shows that the shake does not linger once the
// flame is 40 away.
TEST_F(AvatarsTest, AFlameBurningBesideTheCameraShakesTheDirectorsView) {
    icDirector director;
    icFlameConeAvatar& flame = Add<icFlameConeAvatar>({0, 0, 2});
    flame.SetProperty("channel", FcString("thrust"));
    flame.OnPropertiesChanged();
    flame.AddChannel("thrust", 1);
    RenderFrames();
    director.Tick();
    EXPECT_GT(director.FeedbackShake(), 0);

    flame.SetPosition({0, 0, 40});
    RenderFrames();
    director.Tick();
    EXPECT_EQ(director.FeedbackShake(), 0);
}

// With a lifetime of 2 seconds, ten frames are half of it and give 0.5, and twenty give 0.
// Lifetimes of zero and below must give 0 from the start, without a division that yields NaN.
TEST_F(AvatarsTest, AShockwaveFadesOverItsLifetimeAndOneWithoutALifetimeIsFaded) {
    for (const float lifetime : {2.0f, 0.0f, -1.0f}) {
        icShockwaveAvatar& wave = Add<icShockwaveAvatar>();
        wave.SetProperty("lifetime", lifetime);
        const float young = wave.Fade();
        RenderFrames(10);
        const float middle = wave.Fade();
        RenderFrames(10);
        EXPECT_EQ(young, lifetime > 0 ? 1 : 0) << lifetime;
        EXPECT_NEAR(middle, lifetime > 0 ? 0.5f : 0, 1e-6) << lifetime;
        EXPECT_EQ(wave.Fade(), 0) << lifetime;
        EXPECT_FALSE(std::isnan(wave.Fade()));
        // Unlike the LDA flash, the faded wave is still there after its two seconds, so it is
        // deleted by hand and the next round starts without it.
        delete &wave;
    }
}

class TrailTest : public AvatarsTest {
protected:
    TrailTest() { m_world.SetAsActiveWorld(); }
    // This body runs before m_world is destroyed, so whatever the base fixture tears down later
    // finds a null active world and not a dangling one.
    ~TrailTest() override { FcWorld::m_p_active_world = nullptr; }

    /// With a lifetime of 1.6 seconds a point is stored in every frame.
    icMissileTrailAvatar& Trail(float lifetime, const char* channel = "", bool stay_on = false) {
        auto& trail = Add<icMissileTrailAvatar>();
        trail.SetProperties(
            {{"lifetime", lifetime}, {"max_radius", 2.0f}, {"channel", FcString(channel)}, {"stay_on", stay_on}});
        return trail;
    }

    FcWorld m_world;
};

// Two frames on a channel at zero store nothing, and three at 0.5 store three points. After the
// channel drops back to zero, a trail without stay_on goes on to five points and follows the
// focus, while one with stay_on keeps its three points exactly where they were.
TEST_F(TrailTest, ATrailStartsOnItsChannelAndRunsOnOrFreezesWithStayOn) {
    for (const bool stay_on : {false, true}) {
        icMissileTrailAvatar& trail = Trail(1.6f, "go", stay_on);
        trail.AddChannel("go", 0);
        RenderFrames(2);
        EXPECT_EQ(trail.Trail().Count(), 0u);
        trail.SetChannelValue("go", 0.5f);
        RenderFrames(3);
        EXPECT_EQ(trail.Trail().Count(), 3u);
        const FcVector oldest = trail.Trail().Point(0).position;
        trail.SetChannelValue("go", 0);
        // The first call gives the second a known starting place. In the second round the focus is
        // still at (1, 0, 0), and without this reset it would not move at all.
        m_world.SetGraphicsFocus({});
        m_world.SetGraphicsFocus({1, 0, 0});
        RenderFrames(2);
        EXPECT_EQ(trail.Trail().Count(), stay_on ? 3u : 5u) << stay_on;
        EXPECT_EQ(trail.Trail().Point(0).position == oldest, stay_on) << stay_on;
        delete &trail;
    }
}

TEST_F(TrailTest, StoredPointsStayPutInTheWorldAndTheRingWraps) {
    icMissileTrailAvatar& trail = Trail(1.6f);
    RenderFrames(34);
    EXPECT_EQ(trail.Trail().Count(), 32u);
    // The ring has 32 slots, so points 33 and 34 overwrite slots 0 and 1, and the oldest one left
    // is in slot 2.
    EXPECT_EQ(trail.Trail().Oldest(), 2u);

    m_world.SetGraphicsFocus({0, 0, 0});
    m_world.SetGraphicsFocus({5, 0, 0});
    // This is read after the focus has moved but before the frame, so the step of 5 seen below is
    // applied by the frame and not by SetGraphicsFocus.
    const FcVector before = trail.Trail().Point(7).position;
    RenderFrames();
    EXPECT_EQ(trail.Trail().Point(7).position, before - FcVector(5, 0, 0));
    // A strip of a pair for every point but the newest, and the tip.
    EXPECT_EQ(Draws().back().vertices.size(), 2u * 31 + 2);
}

// Age cannot be divided by a lifetime of zero, so points are still stored but with an alpha of 0,
// and every vertex must stay finite. Three points give 2 * 2 + 2 = 6 vertices.
TEST_F(TrailTest, ATrailWithoutALifetimeFadesAtOnceAndItsTipSitsOnTheLastPoint) {
    for (const float lifetime : {0.0f, -1.0f}) {
        icMissileTrailAvatar& trail = Trail(lifetime);
        RenderFrames(3);
        EXPECT_EQ(trail.Trail().Count(), 3u);
        EXPECT_EQ(trail.Trail().Point(0).alpha, 0);
        const auto& strip = Draws().back().vertices;
        ASSERT_EQ(strip.size(), 6u);
        for (const auto& vertex : strip)
            EXPECT_TRUE(std::isfinite(vertex.state.v) && std::isfinite(vertex.x));
        // The three points are numbered 0 to 2, so a v of 2 puts the tip on the last of them.
        EXPECT_EQ(strip.back().state.v, 2);
        delete &trail;
    }
}

TEST_F(AvatarsTest, AMovieCrossFadesItsFramesAndSharesThemByName) {
    auto& first = Add<icMovieAvatar>({0, 0, 10});
    first.SetProperty("url", FcString("texture:/images/sfx/movie/flare"));
    first.SetProperty("frame_count", 4);
    first.OnPropertiesChanged();
    auto& second = Add<icMovieAvatar>({0, 0, 10});
    second.SetProperty("url", FcString("texture:/images/sfx/movie/flare"));
    second.SetProperty("frame_count", 10);
    second.OnPropertiesChanged();
    // Sets are shared by url alone: the second avatar asks for ten frames and still gets the set
    // made for four.
    EXPECT_EQ(icMovieAvatar::CachedSets(), 1u);
    EXPECT_EQ(first.FrameSet(), second.FrameSet());

    const auto frame = [](int i) {
        return &Device().Texture(FcString::Formatted("texture:/images/sfx/movie/flare%02d", i));
    };
    // Halfway between frames 2 and 3 both are shown, each at the weight of its share.
    auto layers = first.LayersAt(2.5f);
    EXPECT_EQ(layers[0].image, frame(2));
    EXPECT_EQ(layers[1].image, frame(3));
    EXPECT_FLOAT_EQ(layers[0].alpha, 0.5f);
    // Frames are numbered 0 to 3, so at 4 the movie is over and even the first layer is
    // transparent.
    EXPECT_EQ(first.LayersAt(4).at(0).alpha, 0);
    // The set was made for four frames: the second avatar has nothing to show beyond them.
    layers = second.LayersAt(3.5f);
    EXPECT_EQ(layers[0].image, frame(3));
    EXPECT_EQ(layers[1].alpha, 0);

    RenderFrames(2);
    EXPECT_EQ(first.Frame(), 1);

    // The set lives as long as an avatar uses it, so the first deletion keeps it and the second
    // lets it go.
    delete &first;
    EXPECT_EQ(icMovieAvatar::CachedSets(), 1u);
    delete &second;
    EXPECT_EQ(icMovieAvatar::CachedSets(), 0u);
}

}  // namespace

// The trails share their workings in C++ only: by name each is a scene node with the ribbon's settings.
TEST(TrailClassTest, TheTrailsRegisterAsSceneNodesWithTheRibbonsSettings) {
    EXPECT_EQ(icMissileTrailAvatar::StaticClass()->BaseClass(), FiSceneNode::StaticClass());
    EXPECT_EQ(icRocketTrailAvatar::StaticClass()->BaseClass(), FiSceneNode::StaticClass());
    // No registered class stands between the trails and the scene node, so these settings have to
    // be found through each trail's own map.
    EXPECT_NE(icMissileTrailAvatar::StaticPropertyMap()->FindProperty("lifetime"), nullptr);
    EXPECT_NE(icRocketTrailAvatar::StaticPropertyMap()->FindProperty("stay_on"), nullptr);
}
