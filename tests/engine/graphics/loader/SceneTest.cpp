/*
 * Tests how scene text is read into elements with motions, envelopes and parents, before nodes are
 * made from them. SceneFileTest::Load writes the text to a file and reads it into the one m_scene,
 * and the tests then look at its roots directly or through Outline. Each load replaces the
 * contents of m_scene, so elements from an earlier load must not be used afterwards. A faulty text
 * still counts as loaded and keeps the elements before the fault; just a missing file makes the
 * load fail.
 */
#include "engine/graphics/loader/Errors.h"
#include "engine/graphics/loader/Scene.h"
#include "engine/utils/diagnostics/Trace.h"
#include "tests/support/Maths.h"
#include "tests/support/Resources.h"

namespace {

using sLight = FcScene::sLight;

class SceneFileTest : public ResourceTest {
protected:
    const FcScene& Load(const std::string& text) {
        WriteFile("scene.lws", text);
        EXPECT_TRUE(m_scene.Load("lws:/scene"));
        return m_scene;
    }

    /// As in "a(b c) d".
    static std::string Outline(const FcScene::FtElements& elements) {
        std::string text;
        for (const auto& element : elements) {
            // An element without a name still adds its separator, which is why an outline can end
            // in a space.
            text += (text.empty() ? "" : " ") + std::string(element->name.View());
            if (!element->children.empty())
                text += "(" + Outline(element->children) + ")";
        }
        return text;
    }

    FcScene m_scene;
};

TEST_F(SceneFileTest, ReadsObjectsAndCamerasWithTheirCurves) {
    Load(
        "LWSC\r\n1\r\n\r\nFirstFrame 15\r\nLastFrame 60\r\nFrameStep 1\r\nFramesPerSecond 30.000000\r\n\r\n"
        "LoadObject Objects\\Big Ship.lwo\r\nShowObject 8 7\r\n"
        "ObjectMotion (unnamed)\r\n  9\r\n  2\r\n"
        "  1 2 3 0 0 0 1 1 1\r\n  0 0 0 0 0\r\n"
        "  5 2 3 90 0 0 2 2 2\r\n  15 1 0.5 0.25 -1\r\n"
        "EndBehavior 2\r\nPivotPoint 1 2 3\r\n"
        "ObjDissolve (envelope)\r\n  1\r\n  2\r\n  0\r\n  0 1 0 0 0\r\n  1\r\n  30 1 0 0 0\r\nEndBehavior 0\r\n"
        "ZoomFactor 9\r\nLightType 7\r\nloadobject Skipped\r\n"
        "LoadObject Head.lwo\r\nPlugin DisplacementHandler 1 Other\r\nxNo\r\n"
        "Plugin DisplacementHandler 2 Morph_Gizmo_Render\r\nxBody\r\nEndPlugin\r\n"
        "CameraMotion (unnamed)\r\n 9 1 0 0 -8 0 0 0 1 1 1 0 0 0 0 0\r\nEndBehavior 1\r\nTargetObject 1\r\nZoomFactor "
        "3.2");
    // The frame rate stands after the frames in the text, so they can be turned into seconds only
    // once it is known: 15 / 30 = 0.5.
    EXPECT_EQ(m_scene.StartTime(), 0.5f);
    EXPECT_EQ(m_scene.EndTime(), 2);
    // "loadobject" is not recognised in small letters. The Morph_Gizmo plugin renames "Head.lwo"
    // to "Body", while the other plugin's "xNo" is ignored. The camera has no name, hence the
    // space at the end.
    ASSERT_EQ(Outline(m_scene.Roots()), "Objects\\Big Ship.lwo Body ");

    const auto& ship = *m_scene.Roots()[0];
    EXPECT_EQ(ship.kind, FcScene::eKind::Object);
    ASSERT_EQ(ship.motion.KeyframeCount(), 2u);
    const auto& key = ship.motion.Keyframes()[1];
    EXPECT_EQ(std::tie(key.time, key.spline, key.tension, key.continuity, key.bias),
              std::tuple(0.5f, false, 0.5f, 0.25f, -1));
    // The pivot 1 2 3 is taken off the position 5 2 3, although it comes later in the text, and 90
    // degrees become radians.
    EXPECT_EQ(key.interpolants, (FcMotionTrack::Interpolants{4, 0, 0, kHalfPi, 0, 0, 2, 2, 2}));
    EXPECT_EQ(ship.motion.ExtendMode(), FeExtendMode::Repeat);
    // The dissolve reaches 1 after one second; a quarter of a second past its end it is back at
    // 0.75.
    EXPECT_NEAR(ship.dissolve.GetValue(1.25f), 0.75f, 1e-5f);

    const auto& camera = dynamic_cast<const FcScene::sCamera&>(*m_scene.Roots()[2]);
    EXPECT_EQ(camera.zoom_factor, 3.2f);
    EXPECT_EQ(camera.motion.ExtendMode(), FeExtendMode::Hold);
}

TEST_F(SceneFileTest, ReadsALight) {
    Load(
        "AddLight\nLightName Key light\nLightColor 255 128 0\nLgtIntensity 0.8\nLightType 2\nLightFalloff 1\n"
        "LightRange 50\nConeAngle 30\nEdgeAngle 5\nLensFlare 1\nFlareIntensity 0.5\nFlareDissolve 0.25\n"
        "LensFlareFade 7\nFlareNominalDistance 12\nLensFlareOptions 5\nFlareStarFilter 15\nFlareDistortFactor 4\n"
        "FlareRandStreakInt 1\nFlareRandStreakDens 2\nFlareRandStreakSharp 3\n"
        "AddLight\nLightName Fill\nLightType 0\nLensFlareOptions 33\nFlareStarFilter -3\n");

    // The light called "Key light" is found under its first word.
    const auto& key = dynamic_cast<const sLight&>(*m_scene.FindElement("Key"));
    EXPECT_TRUE(IsNear(key.colour, {1, 0.5019608f, 0}));
    EXPECT_EQ(key.type, sLight::eType::Spot);
    EXPECT_TRUE(key.falloff && key.lens_flare && key.HasOuterGlow());
    // The star filter is kept within 0 to 10: 15 becomes 10 here, and -3 becomes 0 for the other
    // light.
    EXPECT_EQ(std::tie(key.flare_fade, key.flare_options, key.star_filter), std::tuple(6u, 5u, 10));
    // Plain numbers in the text are stored as tracks, which give the same value at whatever time
    // is asked.
    EXPECT_EQ((std::vector{key.intensity.GetValue(1), key.range.GetValue(1), key.cone_angle.GetValue(1),
                           key.edge_angle.GetValue(1), key.flare_intensity.GetValue(1), key.flare_dissolve.GetValue(1),
                           key.flare_nominal_distance, key.distortion_factor, key.random_streak_intensity,
                           key.random_streak_density, key.random_streak_sharpness}),
              (std::vector<float>{0.8f, 50, 30, 5, 0.5f, 0.25f, 12, 4, 1, 2, 3}));

    const auto& fill = dynamic_cast<const sLight&>(*m_scene.FindElement("Fill"));
    EXPECT_EQ(fill.type, sLight::eType::Distant);
    EXPECT_FALSE(fill.HasOuterGlow());
    EXPECT_EQ(fill.star_filter, 0);
}

TEST_F(SceneFileTest, ParentsMakeTreesAndNothingElse) {
    // A letter adds a null of that name, '*' a light named L, and a digit is a "ParentObject".
    const std::pair<const char*, const char*> cases[] = {
        {"ab1c1d2", "a(b(d) c)"}, {"a3bc", "b c(a)"},    {"*ab2", "L a(b)"}, {"1a0", "a"},   {"a1b2", "a b"},
        {"abc12", "a(c) b"},      {"a3b1c2", "c(a(b))"}, {"ab21", "a(b)"},   {"a9b1c", "c"},
    };
    for (const auto& [script, outline] : cases) {
        std::string text;
        for (const char step : std::string_view(script))
            text += step == '*' ? "AddLight LightName L\n"
                                : (isdigit(step) ? "ParentObject " : "AddNullObject ") + std::string{step, '\n'};
        EXPECT_EQ(Outline(Load(text).Roots()), outline) << script;
    }
}

TEST_F(SceneFileTest, AnEndlessChainOfParentsIsBrokenIntoTrees) {
    // Trees may be 128 elements deep, so a chain of 400 * 128 falls into 400 of them. That bounds
    // the depth of recursive walks such as FindElement.
    constexpr int kLinks = 400 * 128;
    for (const int step : {-1, 1}) {
        std::string text;
        // With step -1 each link hangs from the one before it and the first has parent 0. With
        // step 1 each hangs from the next, and min makes the last name itself, which counts as no
        // parent.
        for (int number = 1; number <= kLinks; ++number)
            text += "AddNullObject link\nParentObject " + std::to_string(std::min(number + step, kLinks)) + "\n";
        EXPECT_EQ(Load(text).Roots().size(), 400u) << step;
        EXPECT_EQ(m_scene.FindElement("missing"), nullptr);
    }
}

TEST_F(SceneFileTest, AFaultEndsTheReadingAndKeepsWhatCameBefore) {
    const std::pair<const char*, uint32_t> faults[] = {
        {"LightType 3", 0},
        {"ParentObject -1", SceneError::kBadValue},
        {"LightRange (envelope)\n1 0 EndBehavior 3", SceneError::kBadValue},
        {"LightRange (envelope)\n1 1 5 -1 0 0 0 0 EndBehavior 1", SceneError::kBadValue},
        {"LightMotion x\n9 0 EndBehaviour 1", 0},
    };
    for (const auto& [fault, error] : faults) {
        // Clears an error left from before, so that a case expecting 0 is not misled by it.
        FDebugLastError();
        Load("AddLight LightName before\n" + std::string(fault) + "\nAddNullObject after\n");
        // "after" is missing because reading stops at the fault instead of going on with the next
        // keyword.
        EXPECT_EQ(Outline(m_scene.Roots()), "before") << fault;
        EXPECT_EQ(FDebugLastError(), error) << fault;
    }
    EXPECT_EQ(Outline(Load("AddNullObject before\nLoadObject \n").Roots()), "before");
}

TEST_F(SceneFileTest, KeysEndWithTheTextAndNeedNoFrameRate) {
    // The count promises two billion keys, but the text ends within the second. The reader must
    // not trust the count when it reserves memory, and must drop the unfinished key.
    const auto& motion =
        Load("AddNullObject a\nObjectMotion x\n9 2000000000\n1 2 3 0 0 0 1 1 1 15 0 0 0 0\n7 7 7").Roots()[0]->motion;
    ASSERT_EQ(motion.KeyframeCount(), 1u);
    // Without a frame rate, frame 15 cannot be turned into seconds and is put at 0.
    EXPECT_EQ(motion.StartTime(), 0);
    EXPECT_EQ(motion.GetFrame(0).position, FcVector(1, 2, 3));

    EXPECT_EQ(Load("AddNullObject a\nObjDissolve (envelope)\n1 2000000000\n").Roots()[0]->dissolve.KeyframeCount(), 0u);
}

TEST_F(SceneFileTest, FindsDepthFirstAndAMissingFileLeavesItEmpty) {
    Load("FramesPerSecond 1 LastFrame 9 AddNullObject a\nAddNullObject twin\nAddNullObject twin\nParentObject 1");
    // The second twin is a child of the first root, so a depth-first search meets it before the
    // twin that is a root itself.
    EXPECT_EQ(m_scene.FindElement("twin"), m_scene.Roots()[0]->children[0].get());
    EXPECT_EQ(m_scene.FindElement("Twin"), nullptr);

    EXPECT_FALSE(m_scene.Load("lws:/missing"));
    EXPECT_TRUE(m_scene.Roots().empty());
    EXPECT_EQ(m_scene.EndTime(), 0);
    EXPECT_TRUE(Load("").Roots().empty());
}

}  // namespace
