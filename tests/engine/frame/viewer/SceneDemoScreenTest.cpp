/*
 * Drives the demo viewer with simulated input and checks the draws and control messages that reach
 * a recording device. The fixture writes a small scene, a model and a font, and StartViewer takes
 * the app to the first frame that shows the scene. Tests put their configuration in place before
 * they start the viewer. The helpers that look at the picture run frames themselves, so how often
 * and in what order they are called decides the moment that a test measures.
 */
#include "engine/frame/viewer/SceneDemoScreen.h"
#include "tests/engine/frame/app/GameTest.h"
#include "tests/engine/frame/debug/Picture.h"
#include "tests/support/Maths.h"
#include "tools/writers/ModelWriter.h"

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

namespace {

using Draw = RecordingDevice::sDraw;
using Engine = FcGraphicsEngine;

constexpr const char* kScheme = R"(
[Demo.MouseThrow]
Mouse, MouseButton1
[Demo.MouseDeltaPan]
Mouse, MouseXAxis
[Demo.MouseDeltaTilt]
Mouse, MouseYAxis
[Demo.MouseDeltaZoom]
Mouse, MouseZAxis
[Demo.MouseRollModifier]
Keyboard, R
[Demo.MouseZoomModifier]
Keyboard, Z
[Demo.ZoomIn]
Keyboard, I
[Demo.Wireframe]
Keyboard, W
[Demo.MoveLight]
Keyboard, L
[Demo.Help]
Keyboard, H
[Demo.Stats]
Keyboard, F
[Demo.Next]
Keyboard, N
[Demo.Skip]
Keyboard, S
[Demo.Model1]
Keyboard, M
[Demo.ShowBumpMapping]
Keyboard, B
[Demo.ShowLightVector]
Keyboard, V
[Demo.ShowBumpSpecular]
Keyboard, P
[Demo.Quit]
Keyboard, Q
)";

// Keeps the control numbers it is sent in order of arrival. OnMessage takes every message to be an
// mControl.
class ControlledDevice : public FussyDevice {
    ZELK_CLASS(ControlledDevice, FussyDevice)

public:
    void OnMessage(FcPtr<FmBase> message) override { controls.push_back(FCast<mControl>(message)->Control()); }

    std::vector<uint32_t> controls;
};

/// Deletes itself when its time is up, as a particle effect does.
class FleetingNode : public FiSceneNode {
    ZELK_CLASS(FleetingNode, FiSceneNode)

public:
    // Tests keep this ID rather than a pointer, because FFind can still be asked about it after
    // the node has deleted itself.
    FleetingNode() { last_id = ID(); }
    void Prepare() override {
        // The third call destroys the node, so no member may be touched after this.
        if (--m_frames_left == 0)
            delete this;
    }

    static inline uint32_t last_id = 0;

private:
    int m_frames_left = 3;
};

// Both classes are created by name, from the graphics_device setting and from fleeting.ini, which
// is why they have to be registered.
ZELK_REGISTER(ControlledDevice);
ZELK_REGISTER(FleetingNode);

class SceneDemoScreenTest : public GameTest {
protected:
    static constexpr float kSeconds = 0.02f;  ///< A frame.

    SceneDemoScreenTest() {
        FcApp::Destroy();
        FcApp::Create("FcDemoApp");
        Configure("graphics_device", FcString("ControlledDevice"));

        FcModelWriter box;
        box.AddPart({}).AddBox({-1, -1, -1}, {1, 1, 1});
        WriteFile("box.qxo", box.Bytes());
        // One key for nine channels: position 0, rotation 0 and scale 1. Both objects use it, so
        // any turning that a test sees comes from the viewer and not from the scene.
        const std::string at_rest = "ObjectMotion (unnamed)\n9 1\n0 0 0 0 0 0 1 1 1\n0 1 0 0 0\nEndBehavior 1\n";
        // The scene asks for box.lwo while the model on disk is box.qxo, so loading depends on the
        // engine looking for its own format under the same name.
        WriteFile("ship.lws", "FramesPerSecond 25\nAddNullObject Root\n" + at_rest + "LoadObject box.lwo\n" + at_rest +
                                  "ParentObject 1\n");
        WriteFile("fleeting.ini", "[Class]\r\nname = FleetingNode\r\n");
        WriteFile("fonts/ocrb_10pt.zrf", TestFont().Bytes());
        ShowScene("ship");
        Set("no_logos", true);
    }

    static void ShowScene(const FcString& name) { FcConfig::Instance().SetValue("Demo", "Scene", name); }

    template <typename T>
    static void Set(const char* key, const T& value) {
        FcConfig::Instance().SetValue("FcSceneDemoScreen", key, value);
    }

    /// Runs the frame that loads and the first one that shows the scene.
    void StartViewer() {
        Start(kScheme);
        RunFrames(2);
    }

    /// What the next frame draws.
    std::vector<Draw> Frame() {
        Device().Clear();
        RunFrames();
        return Device().draws;
    }

    /// The state in which the next frame draws the model.
    RecordingDevice::sState Model() {
        // Draws with a surface are models; text and images come without one.
        for (const Draw& draw : Frame()) {
            if (draw.surface)
                return draw.state;
        }
        ADD_FAILURE() << "No model was drawn";
        return {};
    }

    FtPicture Text() {
        Frame();
        // Leaves only what was drawn from the font's page. Spaces do not show in the picture, so
        // its lines read like "Showframerate:F".
        std::erase_if(Device().draws,
                      [](const Draw& draw) { return draw.surface || draw.state.texture != "texture:/fonts/page"; });
        return TakePicture(Device());
    }

    /// The model's angular velocity over the next two frames.
    FcVector Spin() {
        const FcMatrix4x4 before = Model().world;
        const FcMatrix4x4 after = Model().world;
        // For a turn by angle a about a unit axis n, the three cross products add up to 2 sin(a)
        // n, nearly 2a n for a small step. At 1 radian per second a frame turns 0.02 and the
        // result is 0.99993. The axes are transformed as points, so the model has to stay at the
        // origin.
        FcVector twice_angle;
        for (const FcVector& axis : {FcVector::AxisX(), FcVector::AxisY(), FcVector::AxisZ()})
            twice_angle += FCrossProduct(axis * before, axis * after);
        return twice_angle / (2 * kSeconds);
    }

    // Takes the world's origin into view space, where z is the distance as long as the camera
    // looks at the origin. Each call runs a frame, so two calls in a row measure two moments.
    float CameraDistance() { return (FcVector() * Model().view).z; }

    static std::vector<uint32_t> TakeControls() {
        // Empties the list, so the next call returns just what has arrived since.
        return std::exchange(FCast<ControlledDevice>(&Device())->controls, {});
    }
};

TEST_F(SceneDemoScreenTest, LoadsThenShowsTheModelLitAndTurning) {
    Start(kScheme);
    EXPECT_THAT(Text(), ElementsAre("white 10,452 Loading..."));

    EXPECT_NEAR(CameraDistance(), 40, 1e-4);
    EXPECT_TRUE(IsNear(Spin(), FcVector(0, 1, 0), 0.01f));
    const auto lights = Model().lights;
    ASSERT_THAT(lights, SizeIs(2));
    EXPECT_EQ(lights[0].m_type, Engine::LT_Distant);
    EXPECT_EQ(lights[1].m_colour, FcColour(0, 0.3f, 0));
    for (const auto& light : lights)
        EXPECT_TRUE(IsNear(light.m_direction, FcVector(0, -1, -1).Normalised(), 1e-5f));

    Tap(kKeyQ);
    RunFrames();
    EXPECT_TRUE(Game().QuitRequested());
}

TEST_F(SceneDemoScreenTest, LeavesWithoutDrawingWhenNoSceneIsNamed) {
    ShowScene("");
    Start(kScheme);
    EXPECT_THAT(Frame(), IsEmpty());
    RunFrames();
    EXPECT_TRUE(Game().QuitRequested());
}

TEST_F(SceneDemoScreenTest, NameOfNoSceneIsTriedAsATemplateForTheFirstModelOnly) {
    ShowScene("ini:/fleeting");
    // An ID left by an earlier test must not pass for the node of this one.
    FleetingNode::last_id = 0;
    StartViewer();
    EXPECT_NE(FFind<FleetingNode>(FleetingNode::last_id), nullptr);
    Tap(kKeyM);
    EXPECT_THAT(Frame(), IsEmpty());
    EXPECT_FALSE(Game().QuitRequested());
}

TEST_F(SceneDemoScreenTest, HeldModelStopsAndThrownModelKeepsItsSpin) {
    StartViewer();
    Input().MoveMouseBy(5, 5);
    EXPECT_TRUE(IsNear(Spin(), FcVector(0, 1, 0), 0.01f));

    Input().Press(kMouseButton1);
    RunFrames();
    EXPECT_TRUE(IsNear(Spin(), FcVector(), 0.001f));

    // The order of the commands within a frame is not fixed, so the last two frames move alike.
    Input().MoveMouseBy(2, -1);
    RunFrames();
    Input().MoveMouseBy(2, -1);
    Input().Release(kMouseButton1);
    RunFrames(5);
    // Each count of the mouse is worth 0.9 radians per second here: 2 along x gives 1.8 about the
    // y axis, and -1 along y gives -0.9 about the x axis.
    EXPECT_TRUE(IsNear(Spin(), FcVector(-0.9f, 1.8f, 0), 0.01f));
}

TEST_F(SceneDemoScreenTest, ModifiersTakeTheMouseAwayFromTheSpin) {
    Set("input_acceleration", 100.0f);
    StartViewer();
    Input().Press(kKeyR);
    Input().Press(kKeyZ);
    RunFrames();
    Input().Press(kMouseButton1);
    RunFrames();
    Input().MoveMouseBy(50, 10);
    // The factor is 1 + 0.044 * 10 * 7.5 * 0.03 = 1.099, which takes the camera from 40 to 43.96.
    // With the acceleration at 100 the whole movement counts within one frame. The button is down
    // as well, yet the model keeps turning at its own rate.
    EXPECT_NEAR(CameraDistance(), 40 * (1 + 2.2f * kSeconds * 10 * 7.5f * 0.03f), 1e-3);
    EXPECT_TRUE(IsNear(Spin(), FcVector(0, 1, 0), 0.01f));
}

TEST_F(SceneDemoScreenTest, ZoomIsSmoothedAndStaysWithinItsLimits) {
    StartViewer();
    Input().TurnWheel(1);
    // One frame takes up 20.7 * 0.02 = 0.414 of the pending zoom, so the first step is 7.5 * 0.414
    // = 3.105 and the distance 40 * 1.13662 = 45.46. The remaining 0.586 makes the next step 1.82,
    // which leads to 49.10.
    const float first_step = 7.5f * 20.7f * kSeconds;
    const float distance = 40 * (1 + 2.2f * kSeconds * first_step);
    EXPECT_NEAR(CameraDistance(), distance, 1e-3);
    EXPECT_NEAR(CameraDistance(), distance * (1 + 2.2f * kSeconds * first_step * (1 - 20.7f * kSeconds)), 1e-3);

    Input().TurnWheel(1'000'000);
    EXPECT_NEAR(CameraDistance(), 100500, 1);
    Input().Press(kKeyI);
    RunFrames(200);
    EXPECT_NEAR(CameraDistance(), 10, 1e-4);
}

TEST_F(SceneDemoScreenTest, InLightModeTheMouseTurnsTheKeyLightInstead) {
    StartViewer();
    Tap(kKeyL);
    const auto before = Model();
    Input().MoveMouseBy(20, 0);
    RunFrames(5);
    const auto after = Model();
    // The model does not merely ignore the mouse: its own turning rests too, or the matrices would
    // differ after these frames.
    EXPECT_EQ(after.world, before.world);
    EXPECT_GT(after.lights[0].m_direction.y, before.lights[0].m_direction.y + 0.1f);
    EXPECT_EQ(after.lights[1].m_direction, before.lights[1].m_direction);
}

TEST_F(SceneDemoScreenTest, DrawsBackdropModelAndLogosInOrderWithOnlyTheModelInWireframe) {
    Set("no_logos", false);
    Set("backdrop", FcString("/stars"));
    Start(kScheme);
    RunFrames();
    Tap(kKeyW);

    std::vector<std::string> drawn;
    for (const Draw& draw : Frame()) {
        EXPECT_EQ(draw.state.fill, draw.surface ? Engine::RF_Wireframe : Engine::RF_Solid);
        if (draw.surface) {
            drawn.push_back("model");
            continue;
        }
        EXPECT_EQ(draw.state.cull, Engine::C_None);
        // The first and last vertices are opposite corners, so each entry reads as
        // left,top-right,bottom.
        const auto& [first, last] = std::pair(draw.vertices.front(), draw.vertices.back());
        drawn.push_back(FcString::Formatted("%s %g,%g-%g,%g blend %u", draw.state.texture.CString(), first.x, first.y,
                                            last.x, last.y, draw.state.blend)
                            .CString());
    }
    EXPECT_THAT(drawn, ElementsAre("texture:/stars 0,0-640,640 blend 1", "model",
                                   R"(texture:\images\watermark\mrv 192,0-448,256 blend 1)",
                                   R"(texture:\images\watermark\nvidia2 384,433-640,689 blend 0)",
                                   R"(texture:\images\watermark\qx -62,344-66,472 blend 1)"));

    // With the logos on, the statistics begin at 76,405 instead of the 8,60 they have without
    // them.
    Tap(kKeyF);
    EXPECT_EQ(Text().at(0), "other 76,405 FPS:50.000");
}

TEST_F(SceneDemoScreenTest, MissingAndEmptyImagesAreNotDrawn) {
    Set("backdrop", FcString("/stars"));
    Set("no_logos", false);
    Start(kScheme);
    // The images have to be spoiled before the frame that loads them. The backdrop and two logos
    // drop out, which leaves the model and one logo.
    Device().Texture("texture:/stars").width = 0;
    Device().missing_textures = {R"(texture:\images\watermark\mrv)", R"(texture:\images\watermark\qx)"};
    RunFrames();
    EXPECT_THAT(Frame(), SizeIs(2));
}

TEST_F(SceneDemoScreenTest, StatisticsSwitchToMillionsAtHighRates) {
    StartViewer();
    Tap(kKeyF);
    // The box has six sides of two triangles, and 12 triangles at 50 frames per second make 600.
    EXPECT_THAT(Text(), ElementsAre("other 8,60 FPS:50.000", "other 8,70 Trianglesperframe:12",
                                    "other 8,80 Trianglespersecond:600"));
    // The next frame adds kFrameTime again, so it lasts 8 microseconds in all, and 12 triangles in
    // that time make 1.5 million per second.
    clock.Advance(std::chrono::microseconds(8) - kFrameTime);
    EXPECT_EQ(Text().at(2), "other 8,80 Trianglespersecond:1.500million");
}

TEST_F(SceneDemoScreenTest, HelpLeavesOutTheFrameRateWhenThereAreNoStatistics) {
    StartViewer();
    Tap(kKeyH);
    EXPECT_THAT(Text(), SizeIs(13));
    EXPECT_EQ(Text().at(2), "white 120,180 Showframerate:F");

    FcSceneDemoScreen::m_no_stats = true;
    // F would otherwise add lines of statistics, so the count of 12 also shows that the key has
    // lost its effect.
    Tap(kKeyF);
    EXPECT_THAT(Text(), SizeIs(12));
    EXPECT_EQ(Text().at(2), "white 120,180 Wireframetoggle:W");
}

TEST_F(SceneDemoScreenTest, DeviceHearsOfAShaderModeOnlyWhenItChangesAndOfModelsOnce) {
    StartViewer();
    EXPECT_THAT(TakeControls(), ElementsAre(0, 1, 666));
    // Eight taps lead to four messages. The 666 from the start does not come again, although N and
    // S are among the keys.
    for (const FeKey key : {kKeyB, kKeyV, kKeyV, kKeyP, kKeyP, kKeyB, kKeyN, kKeyS})
        Tap(key);
    RunFrames();
    EXPECT_THAT(TakeControls(), ElementsAre(3, 4, 4, 1));
    EXPECT_THAT(Frame(), SizeIs(1));
}

TEST_F(SceneDemoScreenTest, BackgroundTurnsWithTheModel) {
    Set("back_ini", FcString("lws:/ship"));
    StartViewer();
    // Lets both turn away from their position at rest, where equal matrices would prove nothing.
    RunFrames(10);
    const auto draws = Frame();
    ASSERT_THAT(draws, SizeIs(2));
    EXPECT_EQ(draws[0].state.world, draws[1].state.world);
}

TEST_F(SceneDemoScreenTest, BackgroundGoesWithTheScreen) {
    Set("back_ini", FcString("ini:/fleeting"));
    StartViewer();
    // The node must still be alive here, or its own end could be mistaken for the work of
    // Terminate.
    ASSERT_NE(FFind(FleetingNode::last_id), nullptr);
    Game().Terminate();
    EXPECT_EQ(FFind(FleetingNode::last_id), nullptr);
}

TEST_F(SceneDemoScreenTest, BackgroundMayDeleteItself) {
    Set("back_ini", FcString("ini:/fleeting"));
    StartViewer();
    RunFrames(5);
    EXPECT_EQ(FFind(FleetingNode::last_id), nullptr);
    EXPECT_THAT(Frame(), SizeIs(1));
}

}  // namespace
