/*
 * Draws text and single characters with a small test font and checks the vertices, texture
 * coordinates and state that the device recorded. The fixture writes the font file before it loads
 * it, since the load reads that file. Most numbers follow from the letter A: ink 6 wide and 8
 * high, placed one pixel right of the pen and two below it, in a cell 8 wide, at texel (16, 64) of
 * a page 256 wide.
 */
#include <cmath>

#include "engine/graphics/font/Font.h"
#include "tests/engine/graphics/renderer/Vertices.h"

namespace {

using testing::IsEmpty;
using GE = FcGraphicsEngine;

constexpr float kTexel = 1.0f / 256;

class TextTest : public GraphicsTest {
protected:
    TextTest() {
        WriteFile("fonts/test.zrf", TestFont().Bytes());
        m_p_font = Resources().Load<FcFont>("font:/fonts/test");
    }

    /// The left edge of each glyph in the last draw.
    static std::vector<float> GlyphStarts() {
        // DrawText records six vertices a glyph, the first on the left edge. DrawCharacter records
        // four, so this fits text draws only, and back() needs at least one draw.
        std::vector<float> starts;
        for (size_t index = 0; index < Draws().back().vertices.size(); index += 6)
            starts.push_back(Draws().back().vertices[index].x);
        return starts;
    }

    FcFont* m_p_font = nullptr;
};

TEST_F(TextTest, AGlyphIsTwoTrianglesOnTheFontsPage) {
    Engine().DrawText({100, 50}, "A", m_p_font);
    const auto& draw = Draws().at(0);
    EXPECT_EQ(draw.type, GE::PT_Triangles);
    EXPECT_THAT(XY(draw), Near({100, 60, 100, 52, 106, 60, 106, 60, 100, 52, 106, 52}));
    const float u1 = 16 * kTexel, v1 = 64 * kTexel, u2 = 22 * kTexel, v2 = 72 * kTexel;
    EXPECT_THAT(UV(draw), Near({u1, v2, u1, v1, u2, v2, u2, v2, u1, v1, u2, v1}));
    EXPECT_EQ(draw.vertices[0].z, 0.1f);
    EXPECT_EQ(draw.state.texture, "texture:/fonts/page");
    EXPECT_EQ(draw.state.filter, GE::TF_None);
    // The page is bound for the draw alone; the engine's own polygon state holds no texture
    // afterwards.
    EXPECT_EQ(Engine().PolygonState().m_texture.Image(), nullptr);
}

TEST_F(TextTest, ThePenAdvancesByCellAndKernFromTheAlignedStart) {
    // Each cell now steps 8 + 2 = 10, so B starts 20 after A and ends 6 later. No kern is counted
    // after the last glyph.
    m_p_font->SetAdditionalFontKern(2);
    // The ink of "A B" is 26 wide.
    for (const auto& [alignment, start] :
         {std::pair(GE::AL_Left, 100.0f), std::pair(GE::AL_Centre, 87.0f), std::pair(GE::AL_Right, 74.0f)}) {
        Engine().DrawText({100, 0}, "A B", m_p_font, alignment);
        EXPECT_THAT(GlyphStarts(), Near({start, start + 20}));
    }

    // Without a glyph for '?', character 1 takes no room either: Z starts a single step of 10
    // after A.
    m_p_font->RemoveGlyph('?');
    Engine().DrawText({0, 0}, "A\x01Z", m_p_font);
    EXPECT_THAT(GlyphStarts(), Near({0, 10}));

    // The advance and the kern are two steps: 16 and a little has no float, so the pen rounds to 16 before the
    // kern takes it back.
    m_p_font->SetAdditionalFontKern(-3);
    // The ink starts at 9 and a little, so the pen is at 8 + 2^-20. Adding 8 rounds to 16, and -3
    // and the bearing of 1 give exactly 14. A single step of 5 would end at 14 + 2^-20 and fail.
    Engine().DrawText({9 + 0x1p-20f, 0}, "AB", m_p_font);
    EXPECT_EQ(GlyphStarts().at(1), 14);
}

TEST_F(TextTest, CentredTextStartsOnTheWholePixelNearestItsMiddle) {
    // Middles on a pixel and between two, and texts of even and odd width, so that half pixels come up both ways.
    for (const float middle : {200.0f, 200.5f}) {
        for (const char* text : {"A", "AB", "A B", "ZAB"}) {
            float width = 0;
            float height = 0;
            m_p_font->GetTextSize(text, width, height);
            Engine().DrawText({middle, 0}, text, m_p_font, GE::AL_Centre);
            const float start = GlyphStarts().at(0);
            EXPECT_EQ(start, std::round(start)) << text << " about " << middle;
            // A is 6 wide, so about 200.5 its exact start is 197.5, and both 197 and 198 pass.
            EXPECT_LE(std::abs(start - (middle - width / 2)), 0.5f) << text << " about " << middle;
        }
    }
}

TEST_F(TextTest, ClippingDropsGlyphsOrCutsThemWithTheirTexture) {
    // The glyphs span 0 to 6, 8 to 14 and 16 to 22. The first only touches the clip's left edge
    // and is dropped, as is the third. The second loses 3 texels on the right and 4 at the top.
    Engine().DrawText({0, 0}, "AAA", m_p_font, {6, 6, 11, 100});
    EXPECT_THAT(XY(Draws().at(0)), Near({8, 10, 8, 6, 11, 10, 11, 10, 8, 6, 11, 6}));
    const float u1 = 16 * kTexel, v1 = 68 * kTexel, u2 = 19 * kTexel, v2 = 72 * kTexel;
    EXPECT_THAT(UV(Draws()[0]), Near({u1, v2, u1, v1, u2, v2, u2, v2, u1, v1, u2, v1}));
}

TEST_F(TextTest, ASingleCharacterKeepsItsBearing) {
    Engine().DrawCharacter({0, 0}, 'A', m_p_font);
    Engine().DrawCharacter({0, 0}, 'A', m_p_font, {1, 2, 7, 10});
    Engine().DrawCharacter({0, 0}, 'A', m_p_font, {4, 0, 100, 100});
    ASSERT_EQ(Draws().size(), 3u);
    EXPECT_THAT(XY(Draws()[0]), Near({1, 10, 1, 2, 7, 10, 7, 2}));
    EXPECT_EQ(XY(Draws()[1]), XY(Draws()[0]));
    EXPECT_THAT(XY(Draws()[2]), Near({4, 10, 4, 2, 7, 10, 7, 2}));
    EXPECT_FLOAT_EQ(Draws()[2].vertices[0].state.u, 19 * kTexel);

    // A whole glyph is as wide as its box, however its placed edges round.
    const float x = 0x1.00000ap+0f;
    Engine().DrawCharacter({x, 0}, 'A', m_p_font);
    Engine().DrawCharacter({x, 0}, 'A', m_p_font, {0, 0, 100, 100});
    for (const auto& draw : {Draws().at(3), Draws().at(4)})
        EXPECT_EQ(draw.vertices.at(2).x, (x + 1) + 6);
}

TEST_F(TextTest, NothingIsDrawnWithoutInk) {
    Engine().DrawText({0, 0}, "", m_p_font);
    Engine().DrawText({0, 0}, "   ", m_p_font);
    Engine().DrawText({0, 0}, "A", nullptr);
    Engine().DrawCharacter({0, 0}, 'A', nullptr);
    // The ink of A ends at 7, where this clip begins, and touching is not overlapping.
    Engine().DrawCharacter({0, 0}, 'A', m_p_font, {7, 0, 100, 100});
    EXPECT_THAT(Device().calls, IsEmpty());
}

}  // namespace
