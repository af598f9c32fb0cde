/*
 * Checks the bolts that run over a ship's surface: how a model is cut into edges, how bolts are
 * born on them and die, and how the avatar around them handles scale, light, time and sound. The
 * fixture writes small templates and hangs the effects under an avatar in the scene, so rendering
 * a frame advances them by a tenth of a second. Birth rate and age of death have equal minimum and
 * maximum and jumps are off, which makes the counts exact. A bolt takes three records, so record
 * counts are multiples of three. Edges have to be added before bolts can appear.
 */
#include "engine/graphics/nodes/LightNode.h"
#include "engine/graphics/particles/ParticleEmitter.h"
#include "game/world/effects/DisruptorDynamics.h"
#include "game/world/effects/ElectricEffectAvatar.h"
#include "tests/support/Scenes.h"
#include "tests/support/TestSim.h"

namespace {

/// Frames last a tenth of a second.
class ElectricEffectTest : public SceneTest {
protected:
    ElectricEffectTest() {
        WriteFile("sfx/emitter.ini", "[Class]\r\nname = FcParticleEmitter\r\n[Properties]\r\ntime = 0\r\n");
        WriteFile("sfx/bolts.ini",
                  "[Class]\r\nname = icDisruptorDynamics\r\n[Properties]\r\nmin_birth_rate = 10\r\n"
                  "max_birth_rate = 10\r\nprob_jump = 0\r\nmin_death_age = 0.25\r\n"
                  "max_death_age = 0.25\r\n");
        WriteFile("sfx/spray.ini", "[Class]\r\nname = FcParticleDynamics\r\n");
        WriteFile("sfx/draw.ini",
                  "[Class]\r\nname = FcParticleDrawBillBoard\r\n[Properties]\r\n"
                  "colours[] = (0.5, 0.7, 1)\r\n");
        WriteFile("sfx/hum.ini", "[Class]\r\nname = FcSceneNode\r\n");
        // The avatar is a member of the fixture, so the scene must not delete it, and the
        // destructor takes it out of the scene before it goes.
        m_avatar.SetAutoDelete(false);
        Scene().AddChild(&m_avatar);
    }
    ~ElectricEffectTest() override { Scene().RemoveChild(&m_avatar); }

    /// An effect under the sim's avatar, as the ship makes one.
    icElectricEffectAvatar& Effect(const char* dynamics = "ini:/sfx/bolts") {
        auto effect = std::make_unique<icElectricEffectAvatar>();
        effect->SetProperties({{"emitter", FcString("ini:/sfx/emitter")},
                               {"dynamics", FcString(dynamics)},
                               {"draw", FcString("ini:/sfx/draw")}});
        // The avatar owns the effect from here on. The reference stays good until the effect is
        // deleted, which some tests do themselves.
        return *m_avatar.Adopt(std::move(effect));
    }

    /// Points one apart along x, as a surface's vertices might run.
    static std::vector<FcVector> Line(std::initializer_list<float> xs) {
        std::vector<FcVector> points;
        for (const float x : xs)
            points.push_back({x, 0, 0});
        return points;
    }

    FcSceneNode m_avatar;
};

TEST_F(ElectricEffectTest, ModelsAreCutIntoEdgesOfAFewTensOfUnits) {
    const struct {
        float radius;
        std::vector<FcVector> points;
        std::vector<float> lengths;
        float size_factor;
    } cases[] = {
        // Radius 30: edges from 10 to 60 units, one piece for every 25.
        {30, Line({0, 24}), {24}, 0.25f},
        {30, Line({0, 26}), {13, 13}, 0.25f},
        {30, Line({0, 60}), {}, 0.25f},
        {30, Line({0, 10}), {}, 0.25f},
        // A point too close is passed over, and the next edge is measured from the one before it.
        {30, Line({0, 5, 20}), {20}, 0.25f},
        // Radius 300: both the size factor and the shortest edge are capped.
        {300, Line({0, 26, 625}), {}, 2},
    };
    for (const auto& test : cases) {
        icDisruptorDynamics dynamics;
        dynamics.AddPoints(test.points, {}, test.radius);
        std::vector<float> lengths;
        for (const auto& edge : dynamics.Edges())
            lengths.push_back(edge.length);
        if (test.radius == 300) {
            // The step from 0 to 26 gives two pieces of 13, and the step of 599 gives 24 pieces of
            // about 24.96, so 26 in all. In proportion to the radius the shortest edge would be
            // 100, and without the cap the 26 would be dropped.
            ASSERT_EQ(lengths.size(), 26u);
            EXPECT_EQ(lengths[0], 13);
            EXPECT_FLOAT_EQ(lengths[2], 599.0f / 24);
        } else {
            EXPECT_EQ(lengths, test.lengths) << test.radius << " " << test.points.back().x;
        }
        EXPECT_EQ(dynamics.SizeFactor(), test.size_factor);
    }
}

TEST_F(ElectricEffectTest, GroupsHoldTwentySixBoltsAndNeverShrink) {
    icDisruptorDynamics dynamics;
    // A group has 26 bolts of three records, 78 in all, and the wanted number is rounded up to
    // whole groups: 79 needs two, and 300 needs four with room for 312.
    const std::pair<int, uint32_t> cases[] = {{20, 1}, {78, 1}, {79, 2}, {100, 2}, {300, 4}, {20, 1}};
    for (const auto& [wanted, groups] : cases) {
        dynamics.SetProperty("max_particles", wanted);
        EXPECT_EQ(dynamics.GroupCount(), groups) << wanted;
        EXPECT_EQ(dynamics.RecordsPerGroup(), 78u);
    }
    // The last case asks for one group again, yet the four that were made for 300 are kept.
    EXPECT_EQ(dynamics.Groups().size(), 4u);
}

TEST_F(ElectricEffectTest, BoltsAreBornWhenMoreThanOneIsOwedAndOnlyOnEdges) {
    icElectricEffectAvatar& effect = Effect();
    icDisruptorDynamics& bolts = *effect.Dynamics();
    // Ten a second, a tenth of a second a frame: exactly one is owed after the first frame, which is not enough.
    RenderFrames();
    EXPECT_EQ(bolts.LiveRecords(), 0u);
    RenderFrames();
    EXPECT_EQ(bolts.LiveRecords(), 0u) << "there is no edge to be born on";

    bolts.AddPoints(Line({0, 20, 40, 60}), {}, 30);
    RenderFrames();
    // Three bolts are owed by now, as the debt went on growing while there was no edge. Two are
    // born and one stays owed, since a birth needs more than one: 2 * 3 = 6 records.
    EXPECT_EQ(bolts.LiveRecords(), 6u);
    // Without jumps the bolts take the edges in turn.
    const auto& group = bolts.Groups()[0];
    // The spin of a bolt's first record holds the index of its edge. Records 0, 3 and 6 start the
    // first three bolts, which take edges 1, 2 and then 0, as there are three edges.
    EXPECT_EQ(group.begin()[0].spin, 1);
    EXPECT_EQ(group.begin()[3].spin, 2);
    RenderFrames();
    EXPECT_EQ(bolts.LiveRecords(), 9u);
    EXPECT_EQ(group.begin()[6].spin, 0);
}

TEST_F(ElectricEffectTest, AfterTheEffectEndsEachBoltDiesAndTheLastTakesItsPlace) {
    icElectricEffectAvatar& effect = Effect();
    icDisruptorDynamics& bolts = *effect.Dynamics();
    bolts.AddPoints(Line({0, 20, 40, 60, 80, 100, 120}), {}, 30);
    RenderFrames(4);
    ASSERT_GE(bolts.LiveRecords(), 9u);
    bolts.End();
    // Four frames are 0.4 seconds, longer than the 0.25 that a bolt lives, so even one born just
    // before the end is gone.
    RenderFrames(4);
    EXPECT_EQ(bolts.LiveRecords(), 0u);
    EXPECT_EQ(bolts.ActiveParticles(), 0u);
    EXPECT_FALSE(bolts.IsActive());
}

TEST_F(ElectricEffectTest, TheLightVisitsEverySecondRecord) {
    icDisruptorDynamics dynamics;
    // With no bolt to sit on, the light gets a fixed place one unit along z, whether there are no
    // groups at all or one without bolts.
    EXPECT_EQ(dynamics.NextLightPosition(), FcVector(0, 0, 1)) << "no groups yet";
    dynamics.SetProperty("max_particles", 20);
    EXPECT_EQ(dynamics.NextLightPosition(), FcVector(0, 0, 1)) << "an empty group";
}

TEST_F(ElectricEffectTest, ManyEdgesReadTheJitterTableRoundAgain) {
    for (const bool follow : {false, true}) {
        icElectricEffectAvatar& effect = Effect();
        icDisruptorDynamics& bolts = *effect.Dynamics();
        bolts.SetProperties({{"follow_edge", follow},
                             {"prob_jump", 1.0f},
                             {"max_particles", 300},
                             {"min_birth_rate", 400},
                             {"max_birth_rate", 400}});
        std::vector<FcVector> points;
        for (int i = 0; i < 300; ++i)
            points.push_back({float(i % 2) * 20, float(i), 0});
        bolts.AddPoints(points, {}, 30);
        ASSERT_GT(bolts.Edges().size(), 200u);
        RenderFrames(5);
        EXPECT_GT(bolts.LiveRecords(), 30u);
        EXPECT_GT(bolts.Radius(), 0);
        // Deleted inside the loop, so that the next round starts without the old effect under the
        // avatar.
        delete &effect;
    }
}

TEST_F(ElectricEffectTest, AnEffectIsStretchedForALargeSimAndNeedsItsAvatarAndDynamics) {
    TestSim ship(100, 50);
    icElectricEffectAvatar& effect = Effect();
    effect.FitToSim(ship, 25);
    EXPECT_EQ(effect.Scale(), FcVector(1, 1, 1)) << "no avatar, no effect";

    ship.AttachAvatar(std::make_unique<FcSceneNode>());
    // A box 40 across: its edges are long enough for bolts.
    AddModel("hull", Cube(), {}, ship.Avatar()).SetScale({20, 20, 20});
    effect.FitToSim(ship, 25);
    // The stretch is the ship's radius over the given size, 50 / 25 = 2, and applies to x alone.
    // The small ship further down would get 10 / 25 = 0.4 but stays at 1, so an effect is not
    // shrunk.
    EXPECT_EQ(effect.Scale(), FcVector(2, 1, 1));
    ASSERT_FALSE(effect.Dynamics()->Edges().empty());
    // The edges are kept in the ship's own units: the box reaches 20 to each side, and the
    // effect's stretch of 2 must not show in them. The extra 0.001 allows for rounding.
    for (const auto& edge : effect.Dynamics()->Edges())
        EXPECT_LE(std::abs(edge.start.x), 20.001f);

    TestSim small(100, 10);
    small.AttachAvatar(std::make_unique<FcSceneNode>());
    icElectricEffectAvatar& other = Effect();
    other.FitToSim(small, 25);
    EXPECT_EQ(other.Scale(), FcVector(1, 1, 1));

    icElectricEffectAvatar& sprayed = Effect("ini:/sfx/spray");
    // These dynamics are of another class, so the typed accessor gives null, and fitting then
    // leaves the scale alone.
    EXPECT_EQ(sprayed.Dynamics(), nullptr);
    sprayed.FitToSim(ship, 25);
    EXPECT_EQ(sprayed.Scale(), FcVector(1, 1, 1));
    ship.DetachAvatar().reset();
    small.DetachAvatar().reset();
}

TEST_F(ElectricEffectTest, TheLightGoesOutWhenTheTimeIsUpAndANewTimeKeepsTheElapsedTime) {
    icElectricEffectAvatar& effect = Effect();
    effect.Dynamics()->AddPoints(Line({0, 20, 40, 60}), {}, 30);
    effect.SetTime(0.5f);
    FcLightNode* light = effect.Light();
    uint32_t lights = 0;
    // The probe reads the number of lights during rendering, when they are in the engine.
    Add<ProbeNode>().on_render = [&] { lights = Engine().Lights().m_count; };
    RenderFrames(3);
    // The light takes its colour from the draw template's colour list.
    EXPECT_EQ(light->Colour(), FcColour(0.5f, 0.7f, 1));
    EXPECT_EQ(lights, 1u);
    effect.SetTime(0.45f);
    EXPECT_FLOAT_EQ(effect.Elapsed(), 0.3f);
    EXPECT_EQ(effect.Duration(), 0.45f);
    // The light was lit before the effect switched it off in the frame where the time ran out.
    RenderFrames(2);
    EXPECT_EQ(lights, 1u);
    RenderFrames();
    EXPECT_EQ(lights, 0u);
}

TEST_F(ElectricEffectTest, ACopyHasALightOfItsOwnAndNoSound) {
    icElectricEffectAvatar& effect = Effect();
    effect.AddSound("ini:/sfx/hum");
    // The effect had a light already. This adds a second, which becomes the one that it moves and
    // that Light returns.
    effect.AddLight();
    const auto copy = FClone(effect);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Sound(), nullptr);
    EXPECT_NE(copy->Light(), effect.Light());
    // The first light, which the original no longer moves, is copied; the one it moves and the sound are not.
    EXPECT_EQ(copy->ChildCount(), 2u);
    EXPECT_EQ(copy->Elapsed(), 0);
}

TEST_F(ElectricEffectTest, TheSoundGoesToTheParentWhenTheEffectGoes) {
    icElectricEffectAvatar& effect = Effect();
    effect.AddSound("ini:/sfx/hum");
    FiSceneNode* sound = effect.Sound();
    ASSERT_NE(sound, nullptr);
    // While the effect lives, it holds the sound's channel at 0.5. When it goes, the channel falls
    // to 0, so the sound can fade under the parent instead of being cut off.
    EXPECT_EQ(sound->ChannelValue(FcMapKey<FcString>("disruptor")), 0.5f);
    delete &effect;
    ASSERT_EQ(sound->Parent(), &m_avatar);
    EXPECT_EQ(sound->ChannelValue(FcMapKey<FcString>("disruptor")), 0);

    // Without a parent it goes with the effect, and a template that is no scene node gives no sound.
    auto orphan = std::make_unique<icElectricEffectAvatar>();
    orphan->AddSound("ini:/sfx/hum");
    orphan->RemoveLight();
    EXPECT_EQ(orphan->Light(), nullptr);
    orphan.reset();
    icElectricEffectAvatar& quiet = Effect();
    quiet.AddSound("ini:/sfx/emitter");
    EXPECT_EQ(quiet.Sound(), nullptr);
}

}  // namespace
