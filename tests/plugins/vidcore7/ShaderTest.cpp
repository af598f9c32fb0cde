/*
 * Checks how a shader splits its layers into passes, and which texture matrices it sets for
 * highlights and decals. Nothing is judged by pixels here: m_display keeps the transforms, draws
 * and call counts that the tests read. Layers turns a short string into layers and Passes turns
 * the result back into one, so a case is a pair of strings. Start has to succeed before a shader
 * is made.
 */
#include "plugins/vidcore7/shading/ShaderD3D.h"
#include "tests/plugins/vidcore7/FakeDeviceTest.h"
#include "tests/plugins/vidcore7/Shapes.h"
#include "tests/support/TraceCapture.h"
#include "tools/writers/ILBMWriter.h"

namespace {

using cLayer = FiShader::cLayer;
using testing::HasSubstr;

class ShaderTest : public FakeDeviceTest {
protected:
    /// A layer for each capital, textured when a "t" follows. B is a bump map.
    static std::vector<cLayer> Layers(std::string_view text) {
        std::vector<cLayer> layers;
        for (const char letter : text) {
            // A "t" textures the layer before it, so it cannot come first. Any other letter
            // becomes the operator whose value is its position in the string, "R" being 0 and "D"
            // 4, so the string has to keep the order of eOperator.
            if (letter == 't')
                layers.back().SetTexture(PlainTexture(0xFFFFFF));
            else
                layers.emplace_back(cLayer::eOperator(std::string_view("RAMSDB").find(letter)));
        }
        return layers;
    }

    /// Each pass as its pattern and its first layer.
    static std::string Passes(FiShader& shader) {
        auto& own = *FCast<fcShaderD3D>(&shader);
        EXPECT_TRUE(own.BeginRender());
        std::string text;
        for (const fcShaderD3D::sPass& pass : own.Passes())
            text += (text.empty() ? "" : " ") + std::string(pass.p_pattern->text) + std::to_string(pass.first_layer);
        return text;
    }

    /// Where the texture matrix of stage 0 takes a generated vector.
    std::pair<float, float> TexCoords(const FcVector& vector) {
        // The vector is multiplied from the left, as a row, and x and y of the product are u and
        // v.
        const FcVector mapped = vector * std::bit_cast<FcMatrix4x4>(m_display.transforms[D3DTRANSFORMSTATE_TEXTURE0]);
        return {mapped.x, mapped.y};
    }

    static void Draw(FiSurface* surface) { Engine().RenderSurfaces(&surface, 1); }
};

TEST_F(ShaderTest, LayersAreMatchedToPassesFromTheLeft) {
    ASSERT_TRUE(Start());
    // The number after a pattern counts layers, not passes: in "RtAStMt" the last two layers share
    // one pass that starts at layer 2. Bump layers, and highlights or decals without a texture,
    // give no pass but are still counted, so "BtMtBDt" starts at 1.
    const std::pair<const char*, const char*> cases[] = {
        {"RtAStMt", "Rt0 A1 StMt2"}, {"StMAt", "StM0 At2"}, {"StA", "St0 A1"}, {"SM", "M1"},
        {"BtMtBDt", "Mt1 Dt3"},      {"RDS", "R0"},         {"", ""},
    };
    for (const auto& [layers, passes] : cases)
        EXPECT_EQ(Passes(*MakeShader(Layers(layers))), passes);

    // Forty layers that cannot be joined need forty passes, and the last two must not be cut off.
    std::string many;
    for (int i = 0; i < 40; ++i)
        many += "At";
    EXPECT_THAT(Passes(*MakeShader(Layers(many))), testing::EndsWith("At38 At39"));
}

TEST_F(ShaderTest, PassesFollowNewLayersAndANewDevice) {
    ASSERT_TRUE(Start());
    const std::unique_ptr<FiShader> shader = MakeShader(Layers("StMt"));
    EXPECT_EQ(Passes(*shader), "StMt0");
    // The passes have already been worked out once, so the new layer shows whether they are worked
    // out again.
    shader->AddLayer(std::make_unique<cLayer>(cLayer::OP_Add));
    EXPECT_EQ(Passes(*shader), "StMt0 A2");
    EXPECT_EQ(shader->Layer(3), nullptr);

    // Without multitexturing a pass cannot hold two textures, so "StMt" falls apart into "St0" and
    // "Mt1". The setting is changed before the restart that has to heed it.
    Settings().use_multitexture = false;
    ASSERT_TRUE(Device().Terminate() && Device().Initialise());
    EXPECT_EQ(Passes(*shader), "St0 Mt1 A2");
}

TEST_F(ShaderTest, PatternsAreValidatedOnceForEachStartAndOnlyForTheLog) {
    // The test layers take the content's own default texture, which a game always has.
    WriteFile("default.iff", FWritePlainILBM(4, 4, 0x11, 0x22, 0x33));
    const TraceCapture trace;
    ASSERT_TRUE(Start());
    const std::unique_ptr<FiShader> shader = MakeShader(Layers("A"));
    Passes(*shader);
    Passes(*MakeShader(Layers("R")));
    // Two shaders have asked for their passes by now, so a validation for each shader would raise
    // this count.
    EXPECT_EQ(m_display.calls["ValidateDevice"], 20);
    EXPECT_THAT(trace.Text(), HasSubstr("Pattern \"StMt\" is valid for this device\n"));
    EXPECT_THAT(trace.Text(), testing::Not(HasSubstr("Resource \"texture:")));

    // A failed validation only leads to a warning: the pass is still made.
    m_display.failing = {"ValidateDevice"};
    ASSERT_TRUE(Device().Terminate() && Device().Initialise());
    EXPECT_EQ(Passes(*shader), "A0");
    EXPECT_THAT(trace.Text(), HasSubstr("WARNING: Pattern \"A\" is not valid for this device\n"));
}

TEST_F(ShaderTest, HighlightIsCentredOnTheFirstDistantLight) {
    ASSERT_TRUE(Start());
    const std::unique_ptr<FiSurface> wall = MakeWall(1, 5, Layers("St"));
    Engine().AddLight({.m_type = LT_Directional, .m_direction = {0, 1, 0}});
    Engine().ActivateLights(false);
    Draw(wall.get());
    // A directional light is no source for a highlight, and a wall with no other layer is then not
    // drawn at all.
    EXPECT_TRUE(m_display.draws.empty());

    // The camera looks along the light, so in its space that is (0, 0, 1).
    Engine().SetPinholeCamera({}, FcVector::AxisX(), FcVector::AxisY(), 1);
    Engine().AddLight({.m_type = LT_Distant, .m_direction = {1, 0, 0}});
    Engine().ActivateLights(false);
    Draw(wall.get());
    EXPECT_EQ(TexCoords({0, 0, 1}), std::pair(0.5f, 0.5f));
    EXPECT_EQ(TexCoords({0, 1, 0}), std::pair(1.0f, 0.5f));
    EXPECT_EQ(TexCoords({1, 0, 0}), std::pair(0.5f, 0.0f));

    Engine().SetPinholeCamera({}, FcVector::AxisZ(), FcVector::AxisY(), 1);
    // The lights stay as they were and only the camera turns. The light now runs to its right, so
    // the view direction moves from the centre of the highlight to the edge, at u = 1.
    Draw(wall.get());
    EXPECT_EQ(TexCoords({0, 0, 1}), std::pair(1.0f, 0.5f));
}

TEST_F(ShaderTest, DecalRunsAcrossTheBoxWithUAlongItsLongerSide) {
    struct Case {
        FcVector normal, size;
        std::pair<float, float> expected;
    };
    // The point is a quarter of the way across in x, half in y and all the way in z.
    const Case cases[] = {
        {{0, 0, 1}, {4, 2, 1}, {0.25f, 0.5f}}, {{0, 0, -1}, {2, 2, 0}, {0.5f, 0.25f}},
        {{1, 1, 1}, {1, 2, 2}, {1, 0.5f}},     {{1, 0, 0}, {0, 4, 2}, {0.5f, 1}},
        {{0, 1, 0}, {2, 0, 2}, {1, 0.25f}},    {{0, 0, 1}, {4, 0, 0}, {0.25f, 0}},
    };
    ASSERT_TRUE(Start());
    // Neither offset is zero, so the box must be measured from its own corner and moved with the
    // surface.
    const FcVector corner(8, 16, 32);
    const FcVector place(0, 0, 64);
    Engine().SetTransform(FcMatrix4x4::FromTranslation(place));
    for (const Case& c : cases) {
        Draw(MakeGrid(
                 1,
                 [&](float u, float) {
                     // Only the box matters, so v is left out and the four vertices fall on two
                     // opposite corners of it.
                     return sMeshVertex{corner + c.size * u, c.normal};
                 },
                 Layers("Dt"))
                 .get());
        EXPECT_EQ(TexCoords(place + corner + FComponentProduct(c.size, {0.25f, 0.5f, 1})), c.expected) << &c - cases;
    }
}

}  // namespace
