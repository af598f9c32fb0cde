#include <gmock/gmock.h>

#include "engine/graphics/font/Font.h"
#include "engine/graphics/model/Model.h"
#include "engine/sim/collision/HullMesh.h"
#include "tests/support/Graphics.h"
#include "tools/bake/Bake.h"
#include "tools/bake/ImageRecipe.h"
#include "tools/bake/SoundRecipe.h"
#include "tools/writers/SystemWriter.h"

namespace {

using BakeTest = GraphicsTest;

std::string Bake() {
    return FBake("source", "baked", "typefaces");
}

TEST_F(BakeTest, TextIsCopiedWithTheEnginesLineEnds) {
    WriteFile("source/text/table.csv", "one\ntwo\r\nthree");
    EXPECT_EQ(Bake(), "");
    EXPECT_EQ(ReadFile("baked/text/table.csv"), "one\r\ntwo\r\nthree\r\n");
}

TEST_F(BakeTest, ScriptIsAssembledIntoAPackageOrNamesItsMistake) {
    WriteFile("source/packages/Menu.script", "export Open  pushtrue ret\n");
    EXPECT_EQ(Bake(), "");
    const std::string package = ReadFile("baked/packages/Menu.pkg");
    EXPECT_EQ(package.substr(0, 4), "FORM");

    WriteFile("source/packages/broken.script", "export Open\n  fly\n");
    EXPECT_EQ(Bake(), "source/packages/broken.script: line 2: there is no instruction \"fly\"\n");
}

TEST_F(BakeTest, ImageIsPaintedStepByStepOnACopy) {
    WriteFile("half.image", "canvas size=2 colour=0.5  # grey\npolygon points=0,0,0.5,0,0.5,1,0,1 colour=1,0,1\n");
    WriteFile("tinted.image", "copy of=half\n\ntint colour=0.5,1,1\n");
    FcRecipe recipe("tinted.image");
    FcCanvas image = FPaintImage(recipe);
    EXPECT_EQ(recipe.Errors(), "");
    EXPECT_EQ(image.At(0, 1), FcColour(0.5f, 0, 1));
    EXPECT_EQ(image.At(1, 0), FcColour(0.25f, 0.5f, 0.5f));
}

TEST_F(BakeTest, SoundIsMadeOfLayersThatFadeAndStayWithinFullScale) {
    WriteFile("source/hum.sound",
              "length seconds=0.5\ntone frequency=100 amplitude=0.8\nnoise amplitude=0.5 seed=3\n"
              "fade in=0.1 out=0.1\n");
    WriteFile("bad.sound", "tone frequency=100 amplitude=1\n");
    EXPECT_EQ(Bake(), "");
    const std::string wave = ReadFile("baked/hum.wav");
    ASSERT_GT(wave.size(), 44u);
    EXPECT_EQ(wave.substr(0, 4), "RIFF");
    // Half a second of 16-bit samples at 22050 a second, after the 44 bytes of the header.
    EXPECT_EQ(wave.size(), 44u + 2 * 11025);
    // The fade starts from silence.
    EXPECT_EQ(wave[44], 0);
    EXPECT_EQ(wave[45], 0);

    FcRecipe bad("bad.sound");
    EXPECT_TRUE(FMakeSound(bad).empty());
    EXPECT_NE(bad.Errors(), "");
}

TEST_F(BakeTest, LoftFacesOutwardsAlongEveryAxisAndInItsMirror) {
    const std::pair<std::string, std::string> kTubes[] = {
        {"z", "section at=0,0,1 size=1\nsection at=0,0,-1 size=1\n"},
        {"x", "section at=-1,0,0 size=1\nsection at=1,0,0 size=1\n"},
        {"y", "section at=0,-1,0 size=1\nsection at=0,1,0 size=1\n"},
    };
    for (const auto& [axis, sections] : kTubes) {
        WriteFile("source/" + axis + ".mesh",
                  "material name=paint base=paint tile=1\noutline name=round sides=20\n"
                  "loft outline=round material=paint at=5,0,0 mirror=1 along=" +
                      axis + "\n" + sections);
        ASSERT_EQ(Bake(), "");
        const FcModel& model = *Resources().Load<FcModel>(("model:/baked/" + axis).c_str());
        const RecordedSurface& tubes = *FCast<RecordedSurface>(model.Surfaces()[0]);
        ASSERT_EQ(tubes.indices.size(), 2 * 20 * 6u);

        for (size_t i = 0; i < tubes.indices.size(); i += 3) {
            const auto corner = [&](size_t n) { return tubes.positions[tubes.indices[i + n]]; };
            const FcVector from_middle = corner(0) - FcVector(std::copysign(5.0f, corner(0).x), 0, 0);
            EXPECT_GT(FDotProduct(FCrossProduct(corner(1) - corner(0), corner(2) - corner(0)), from_middle), 0) << axis;
            EXPECT_NEAR(FDotProduct(tubes.normals[tubes.indices[i]], from_middle), 1, 1e-4) << axis;
        }
    }
}

TEST_F(BakeTest, FontTakesItsLineFromTheRecipeAndItsInkFromTheTypeface) {
    WriteFile("source/fonts/small.font", "face file=OCRB.otf pixels=11,10 ascent=8 descent=2 points=10\n");
    ASSERT_EQ(FBake("source", "baked", ZELK_TYPEFACES), "");
    const FcFont& font = *Resources().Load<FcFont>("font:/baked/fonts/small");
    EXPECT_EQ(font.FontHeight(), 10u);
    EXPECT_EQ(font.PointSize(), 10u);

    // Each glyph's box spans the line, and grows only where the ink leaves it, as no letter here does.
    for (const char letter : {'H', 'W', 'g', 'y', '\xC9'}) {
        EXPECT_EQ(font.GetGlyph(letter)->BlackBox().top, -8) << letter;
        EXPECT_EQ(font.GetGlyph(letter)->BlackBox().bottom, 2) << letter;
    }
    EXPECT_EQ(font.GetGlyph(' ')->BlackBox().Width(), 0);
    EXPECT_EQ(font.GetGlyph(' ')->Advance(), font.GetGlyph('W')->Advance()) << "The typeface is monospaced";
}

TEST_F(BakeTest, FontCellsMayBePaddedAndItsRangeMayStartWithControlCharacters) {
    WriteFile("source/fonts/plain.font", "face file=OCRB.otf pixels=11,10 ascent=8 descent=2 points=10\n");
    WriteFile("source/fonts/padded.font",
              "face file=OCRB.otf pixels=11,10 ascent=8 descent=2 points=10 padding=6 first=8\n");
    ASSERT_EQ(FBake("source", "baked", ZELK_TYPEFACES), "");
    const FcFont& plain = *Resources().Load<FcFont>("font:/baked/fonts/plain");
    const FcFont& padded = *Resources().Load<FcFont>("font:/baked/fonts/padded");

    EXPECT_EQ(plain.FirstChar(), uint32_t{' '});
    EXPECT_EQ(padded.FirstChar(), 8u);
    EXPECT_EQ(padded.LastChar(), plain.LastChar());
    for (const char letter : {' ', 'W', 'g'}) {
        EXPECT_EQ(padded.GetGlyph(letter)->Advance(), plain.GetGlyph(letter)->Advance() + 6) << letter;
        EXPECT_EQ(padded.GetGlyph(letter)->BlackBox(), plain.GetGlyph(letter)->BlackBox()) << letter;
    }
    for (const char control : {'\b', '\r', '\x1B'}) {
        ASSERT_TRUE(padded.GetGlyph(control)) << int{control};
        EXPECT_EQ(padded.GetGlyph(control)->Advance(), 0) << int{control};
        EXPECT_EQ(padded.GetGlyph(control)->BlackBox().Width(), 0) << int{control};
    }
}

TEST_F(BakeTest, MistakeIsReportedWithItsLineAndWritesNothing) {
    const struct {
        const char* file;
        const char* text;
        const char* error;
    } kMistakes[] = {
        {"a.image", "", "a.image: missing or empty"},
        {"a.image", "canvas size=4\n\nsmudge", "a.image:3: unknown command \"smudge\""},
        {"a.image", "canvas size=4 color=1", ":1: unknown argument \"color\""},
        {"a.image", "canvas", "\"size\" is missing"},
        {"a.image", "canvas size=-4", "whole number"},
        {"a.image", "canvas size=5", "power of two"},
        {"a.image", "canvas size=4 colour=1,2", "wrong number of values"},
        {"a.image", "canvas size=4 colour=1,x,1", "\"x\" is not a number"},
        {"a.image", "copy of=a", "a copy cannot be copied"},
        {"a.mesh", "section at=0 size=1", "needs a loft"},
        {"a.mesh", "outline name=o sides=3\nloft outline=o material=m", ":2: unknown material \"m\""},
        {"a.system", "moon name=x", "\"moon\" is no kind of body"},
        {"a.system", "sun name=a\nplanet name=b parent=1", ":2: \"parent\" must name an earlier body"},
        {"a.system", "sun name=a turn=1,0,0", "four numbers"},
        {"a.font", "face file=none.otf pixels=9 ascent=8 descent=2 points=8", "cannot read the typeface"},
    };
    for (const auto& mistake : kMistakes) {
        std::filesystem::remove_all("source");
        WriteFile(std::string("source/") + mistake.file, mistake.text);
        EXPECT_THAT(Bake(), testing::HasSubstr(mistake.error));
        EXPECT_FALSE(std::filesystem::exists("baked"));
    }
}

TEST_F(BakeTest, SystemRecipeBecomesAMapFileWithItsLinks) {
    WriteFile("source/geog/home.system",
              "sun name=Home class=3 radius=2.5\n"
              "lpoint name=Home_Gate parent=0 at=1,0,0 second=7 links=a;;B   # the gate\n");
    EXPECT_EQ(Bake(), "");
    FcSystemWriter expected;
    expected.bodies.push_back({.kind = 5, .name = "Home", .u8 = {{308, 3}}, .f32 = {{312, 2.5f}}});
    expected.bodies.push_back({.kind = 2, .name = "Home Gate", .position = {1, 0, 0}, .u32 = {{308, 7}}});
    expected.links[1] = "a;;B";
    const FtBytes bytes = expected.Bytes();
    EXPECT_EQ(ReadFile("baked/geog/home.map"), std::string(bytes.begin(), bytes.end()));
}

}  // namespace

namespace {

TEST_F(BakeTest, HullIsTheBoxesOfItsRecipeAndABoxNeedsASize) {
    WriteFile("source/ship.hull", "box at=0,0,2 size=4,2,10\nbox at=0,0,-1 size=12,1,2  # the wings\n");
    WriteFile("source/flat.hull", "box size=4,0,10\n");
    EXPECT_THAT(Bake(), testing::HasSubstr("flat.hull:1:"));
    const FcHullMesh* hull = Resources().Load<FcHullMesh>("collision_hull:/baked/ship");
    ASSERT_NE(hull, nullptr);
    // Twelve triangles a box, and the bounds of both boxes together.
    EXPECT_EQ(hull->TriangleCount(), 24u);
    EXPECT_EQ(hull->Bounds().Size(), FcVector(12, 2, 10));
    EXPECT_EQ(ReadFile("baked/flat.lwo"), "");
}

}  // namespace

namespace {

/// How far the samples move from one to the next, on the whole: what a low pass takes away.
float Roughness(const std::vector<float>& samples) {
    float sum = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        sum += std::fabs(samples[i] - samples[i - 1]);
    return sum / float(samples.size());
}

TEST_F(BakeTest, SoundDecaysByHalvesAndALowPassSmoothsIt) {
    WriteFile("square.sound", "length seconds=1\ntone frequency=441 amplitude=0.8 shape=square\ndecay time=0.5\n");
    FcRecipe square("square.sound");
    const std::vector<float> decayed = FMakeSound(square);
    ASSERT_EQ(square.Errors(), "");
    // A square wave keeps its full height, so the level shows plainly: half of it half a second in.
    EXPECT_NEAR(decayed[1], 0.8f, 1e-3f);
    EXPECT_NEAR(std::fabs(decayed[11025 + 1]), 0.4f, 1e-3f);

    WriteFile("hiss.sound", "length seconds=0.5\nnoise amplitude=0.5 seed=2\n");
    WriteFile("muffled.sound", "length seconds=0.5\nnoise amplitude=0.5 seed=2\nlowpass cutoff=400 to=100\n");
    FcRecipe hiss("hiss.sound");
    FcRecipe muffled("muffled.sound");
    EXPECT_LT(Roughness(FMakeSound(muffled)), Roughness(FMakeSound(hiss)) / 10);

    WriteFile("wrong.sound", "length seconds=0.5\ntone frequency=100 amplitude=1 shape=triangle\ndecay time=0\n");
    FcRecipe wrong("wrong.sound");
    FMakeSound(wrong);
    EXPECT_THAT(wrong.Errors(), testing::AllOf(testing::HasSubstr(":2:"), testing::HasSubstr(":3:")));
}

}  // namespace
