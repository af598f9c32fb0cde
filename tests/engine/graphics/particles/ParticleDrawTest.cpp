/*
 * Hands particles straight to the drawers and checks the draws that they record, without any
 * simulation between. Particles builds identical particles ahead of the camera, DrawWith sets up a
 * drawer on the fixture's emitter, and OnDisplay then draws them. Emitter scale and age matter to
 * some settings, so tests set the emitter before drawing. Several expected values are compared
 * exactly and so depend on the order of the arithmetic.
 */
#include "engine/graphics/particles/ParticleDrawBillBoard.h"
#include "engine/graphics/particles/ParticleDrawLensFlare.h"
#include "engine/graphics/particles/ParticleDrawModel.h"
#include "tests/engine/graphics/particles/ParticleFixture.h"
#include "tests/engine/graphics/renderer/Vertices.h"

namespace {

using ParticleDrawTest = ParticleTest;

constexpr FcVector kAhead{0, 0, 10};

std::vector<FcParticleBasic> Particles(uint32_t count, float life = 1) {
    std::vector<FcParticleBasic> particles(count);
    for (uint32_t i = 0; i < count; ++i) {
        // Equal positions mean no movement, and so a streak without length unless a test changes
        // one of them.
        particles[i].position = particles[i].previous_position = kAhead;
        particles[i].life = life;
        // Gives each particle a distinct number, in the order of the span.
        particles[i].serial = i;
    }
    return particles;
}

FcColour ColourOf(const RecordingDevice::sDraw& draw) {
    const auto& state = draw.vertices.at(0).state;
    return {state.r, state.g, state.b};
}

TEST_F(ParticleDrawTest, ABillBoardGrowsAndChangesColourWithAge) {
    // Age runs as 1 - life / max_age. With 4 and 2 it is 0.5, giving size 1 + 2 * 0.5 = 2 and an
    // even mix of red and blue. A life of 9 exceeds the maximum and counts as age 0, and a max_age
    // of 0 works like 1, so 0.25 gives age 0.75 and size 2.5.
    const struct {
        const char* setting;
        FcValue value;
        float life, size;
        FcColour colour;
    } cases[] = {
        {"max_age", 4, 2, 2, {0.5f, 0, 0.5f}},
        {"max_age", 4, 9, 1, {1, 0, 0}},
        {"max_age", 0, 0.25f, 2.5f, {0.25f, 0, 0.75f}},
        {"scale_by_emitter", true, 0.5f, 8, {0.5f, 0, 0.5f}},
        {"fade_on_emitter_age", true, 1, 1, {0.75f, 0, 0}},
    };
    // The tick takes 0.1 from these 0.4 seconds, leaving 0.3 / 0.4 = 0.75 for the fade on emitter
    // age. The largest part of the scale, 4, is what turns size 2 into 8 for scale_by_emitter.
    m_emitter.SetTime(0.4f);
    m_emitter.SetTransform({}, {}, {1, 4, 2}, {});
    Tick();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        DrawWith<FcParticleDrawBillBoard>({{"texture", "sfx/spark"},
                                           {"scale_on_death", 3},
                                           {"colours[0]", FcColour::Red()},
                                           {"colours[1]", FcColour::Blue()},
                                           {"colour_positions[1]", 1},
                                           {c.setting, c.value}})
            .OnDisplay(Particles(2, c.life));
        const auto& draw = Draws().back();
        // Both particles share one draw, at six vertices each.
        ASSERT_EQ(draw.vertices.size(), 12u);
        EXPECT_TRUE(IsNear(draw.vertices[0].Position(), {-c.size, -c.size, 10}));
        EXPECT_TRUE(IsNear(ColourOf(draw), c.colour));
        EXPECT_EQ(draw.state.texture, "texture:/sfx/spark");
        EXPECT_EQ(draw.state.blend, FcGraphicsEngine::B_OnePlusOne);
        EXPECT_FALSE(draw.state.z_write);
    }
    EXPECT_EQ(m_emitter.Draw()->Colour(), FcColour::Red());
    EXPECT_EQ(FcParticleDrawBillBoard().Colour(), FcColour::Black());

    // The size grows from the birth size, which rounds otherwise than a blend of the two ends.
    DrawWith<FcParticleDrawBillBoard>({{"scale_on_birth", 0.1f}, {"scale_on_death", 3.7f}, {"max_age", 4}})
        .OnDisplay(Particles(1, 1.3f));
    // Comes to about 2.53. The comparison below is exact, so this must keep the same steps:
    // rearranging them could change the last bit.
    const float grown = 0.1f + (3.7f - 0.1f) * (1 - 0.25f * 1.3f);
    EXPECT_EQ(Draws().back().vertices.at(0).Position().x, -grown);
}

TEST_F(ParticleDrawTest, AStreakTapersBackToThePreviousPositionAroundAWhiteCentre) {
    m_emitter.SetTransform({}, {}, {2, 3, 1}, {});
    auto particles = Particles(2);
    particles[0].previous_position.x = -5;
    DrawWith<FcParticleDrawBillBoard>({{"motion_blurred", true},
                                       {"white_centre_size_ratio", 0.5f},
                                       {"colours[0]", FcColour::Red()},
                                       {"colour_positions[0]", 0}})
        .OnDisplay(particles);

    ASSERT_EQ(Draws().size(), 4u);
    EXPECT_EQ(Draws()[0].type, FcGraphicsEngine::PT_TriangleStrip);
    // The emitter's x scale gives the half width of 2 and its y scale the reach of 3 beyond the
    // particle. The tail ends at the previous position with 0.6 of the width, 1.2.
    EXPECT_THAT(XY(Draws()[0]), Near({3, 2, -5, 1.2f, 3, -2, -5, -1.2f}));
    EXPECT_THAT(UV(Draws()[0]), Near({0, 0, 0, 1, 1, 0, 1, 1}));
    EXPECT_EQ(ColourOf(Draws()[0]), FcColour::Red());
    // The ratio of 0.5 halves the head's reach and both widths, but the tail still ends at -5.
    EXPECT_THAT(XY(Draws()[1]), Near({1.5f, 1, -5, 0.6f, 1.5f, -1, -5, -0.6f}));
    EXPECT_EQ(ColourOf(Draws()[1]), FcColour::White());
    // The second particle did not move, so its strip collapses onto the view axis.
    EXPECT_THAT(XY(Draws()[2]), testing::Each(0));

    // The white centre scales the tail's width as drawn, rather than the taper.
    m_emitter.SetTransform({}, {}, {3, 1, 1}, {});
    DrawWith<FcParticleDrawBillBoard>({{"motion_blurred", true}, {"white_centre_size_ratio", 0.45f}})
        .OnDisplay(std::span(particles).first(1));
    EXPECT_EQ(Draws().back().vertices.at(1).Position().y, 3 * 0.6f * 0.45f);
}

TEST_F(ParticleDrawTest, ModelsAreTakenInTurnAndCulled) {
    const FiSurface* a = AddModel("a", Cube()).Model()->Surfaces()[0];
    const FiSurface* c = AddModel("c", Cube()).Model()->Surfaces()[0];
    auto& draw = DrawWith<FcParticleDrawModel>(
        {{"model_urls[0]", "model:/a"}, {"model_urls[1]", "no request"}, {"model_urls[2]", "model:/c"}, {"scale", 2}});
    // The cube's corners lie at the root of 3 from its centre, and the drawer's scale doubles
    // that.
    EXPECT_FLOAT_EQ(draw.Radius(), 2 * std::sqrt(3.0f));

    auto particles = Particles(7);
    // Puts the last particle behind the camera, where it is culled.
    particles[6].position = -kAhead;
    draw.OnDisplay(particles);
    DrawWith<FcParticleDrawModel>({}).OnDisplay(particles);

    std::vector<const FiSurface*> drawn;
    for (const auto& model : Draws())
        drawn.push_back(model.surface);
    ASSERT_THAT(drawn, testing::ElementsAre(a, c, a, a));
    // The corner (1, 1, 1) is scaled to (2, 2, 2) first and then moved 10 ahead.
    EXPECT_EQ(FcVector(1, 1, 1) * Draws()[0].state.world, FcVector(2, 2, 12));
}

TEST_F(ParticleDrawTest, TheLensFlareDrawerTakesItsFlareWithIt) {
    const auto& texture = Device().Texture("texture:/images/sfx/lens_flares");
    // Taken before a drawer exists, so the later counts show just the references that drawers add.
    const uint32_t unused = texture.ReferenceCount();
    auto draw = std::make_unique<FcParticleDrawLensFlare>();
    const auto clone = draw->Clone();
    EXPECT_EQ(texture.ReferenceCount(), unused + 1);
    draw.reset();
    // The clone is still alive here, so the single extra reference was the first drawer's and a
    // clone adds none.
    EXPECT_EQ(texture.ReferenceCount(), unused);
}

}  // namespace
