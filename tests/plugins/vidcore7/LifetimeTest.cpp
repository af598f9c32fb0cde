/*
 * Takes the graphics device through starting, rebuilding, suspending, drawing and stopping on a
 * fake display, and checks what it creates, releases, signals and reports. Tests name the calls
 * that should fail in the display's failing list, then read its call counts and recorded state. A
 * listening movie device notes the messages sent along the way, so their order can be checked too.
 * Call counts and recorded messages build up until they are cleared or taken, so a test has to
 * read them at the right moment.
 */
#include "engine/graphics/device/Primitive.h"
#include "engine/utils/config/Config.h"
#include "engine/utils/diagnostics/Trace.h"
#include "plugins/vidcore7/device/Errors.h"
#include "plugins/vidcore7/device/Messages.h"
#include "tests/plugins/vidcore7/FakeDeviceTest.h"
#include "tests/plugins/vidcore7/Shapes.h"
#include "tests/support/FakeMediaDevices.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ListeningMovieDevice : public FakeMovieDevice {
public:
    // The message itself is kept as well as its name, so that a test can look at its sender and
    // contents after it was sent.
    void OnMessage(FcPtr<FmBase> message) override {
        m_heard.push_back(message->Name());
        last = message;
    }

    /// The names of the messages since the last call.
    std::vector<std::string> Heard() { return std::exchange(m_heard, {}); }

    FcPtr<FmBase> last;

private:
    std::vector<std::string> m_heard;
};

class LifetimeTest : public FakeDeviceTest {
protected:
    // As a member it exists before the test body runs, so it also hears the messages of the first
    // start.
    ListeningMovieDevice m_movie;
};

TEST_F(LifetimeTest, EachFailedStepSignalsItsErrorAndLeavesNothingBehind) {
    using namespace VidcoreError;
    struct Case {
        const char* call;
        uint32_t error;
        bool full_screen = false;
    };
    // The cases pair a failing call with the error it must signal. The two format enumerations
    // expect 0: initialising fails there without signalling an error.
    const Case cases[] = {
        {"DirectDrawCreateEx", kNoDirectDraw},
        {"SetCooperativeLevel", kCooperativeLevelNotSet},
        {"CreatePrimary", kNoPrimarySurface},
        {"CreateBackBuffer", kSurfaceNotCreated},
        {"CreateClipper", kClipperNotCreated},
        {"SetHWnd", kClipperNotAttached},
        {"SetClipper", kClipperNotAttached},
        {"QueryDirect3D", kNoDirect3D},
        {"CreateDevice", kDeviceNotCreated},
        {"EnumZBufferFormats", 0},
        {"CreateDepthBuffer", kSurfaceNotCreated},
        {"AddAttachedSurface", kDepthBufferNotAttached},
        {"SetRenderTarget", kRenderTargetNotSet},
        {"SetViewport", kViewportNotSet},
        {"EnumTextureFormats", 0},
        {"SetCooperativeLevel", kCooperativeLevelNotSet, true},
        {"SetDisplayMode", kDisplayModeNotSet, true},
        {"CreatePrimary", kNoPrimarySurface, true},
        {"GetAttachedSurface", kNoBackBuffer, true},
    };
    ASSERT_TRUE(Bind());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // The mode is chosen before the failure is armed, so only Initialise meets it.
        ASSERT_TRUE(c.full_screen ? Device().SetDisplayMode({640, 480, 16}) : Device().SetWindowed());
        m_display.failing = {c.call};
        // The result is dropped on purpose: this reads off an error left by an earlier case, so
        // that the check below sees only the new one.
        FDebugLastError();
        EXPECT_FALSE(Device().Initialise());
        EXPECT_EQ(FDebugLastError(), c.error);
        EXPECT_EQ(m_display.live_objects, 0);
        EXPECT_FALSE(m_display.exclusive || m_display.mode_changed || g_p_d3d_device || g_p_direct3d);

        m_display.failing = {};
        // A clean start after the failure shows that nothing stale was left, and Terminate brings
        // the device down again for the next case.
        EXPECT_TRUE(Device().Initialise() && Device().Terminate());
    }
}

TEST_F(LifetimeTest, MovieDevicesHearOfEveryChange) {
    ASSERT_TRUE(Start());
    EXPECT_THAT(m_movie.Heard(), ElementsAre("fmJustCreatedD3D", "fmJustCreatedDevice"));
    EXPECT_EQ(m_movie.last->Sender(), Device().ID());

    // A new client size forces a rebuild, whereas an unchanged one would not. Both creation
    // messages come again, though only the device's destruction is announced.
    m_display.client.width = 400;
    EXPECT_TRUE(Device().OnMoveWindow());
    EXPECT_THAT(m_movie.Heard(), ElementsAre("fmAboutToDestroyDevice", "fmJustCreatedD3D", "fmJustCreatedDevice"));

    // Nothing was lost here, so the surfaces are restored in place and the movie devices need not
    // hear of it.
    EXPECT_TRUE(Device().Suspend() && Device().Restore());
    EXPECT_THAT(m_movie.Heard(), IsEmpty());
    EXPECT_EQ(m_display.calls["RestoreAllSurfaces"], 1);

    // Restore without a preceding Suspend does nothing, even with the cooperative level failing.
    // After a Suspend the same failure makes it rebuild the device, but not Direct3D.
    m_display.failing = {"TestCooperativeLevel"};
    EXPECT_TRUE(Device().Restore());
    EXPECT_THAT(m_movie.Heard(), IsEmpty());
    EXPECT_TRUE(Device().Suspend() && Device().Restore());
    EXPECT_THAT(m_movie.Heard(), ElementsAre("fmAboutToDestroyDevice", "fmJustCreatedDevice"));

    // The query travels the same way as the notices, and the device's back buffer can be read from
    // it afterwards.
    Device().SendMessage(FMakePtr<fmQueryDevice>());
    EXPECT_THAT(m_movie.Heard(), ElementsAre("fmQueryDevice"));
    EXPECT_EQ(FCast<fmQueryDevice>(m_movie.last)->BackBuffer(), g_p_back_buffer);

    EXPECT_TRUE(Device().Terminate());
    EXPECT_THAT(m_movie.Heard(), ElementsAre("fmAboutToDestroyDevice", "fmAboutToDestroyD3D"));
    EXPECT_EQ(Device().Width(), 0u);
}

TEST_F(LifetimeTest, AfterAFailedRebuildDrawingDoesNothingUntilTheDeviceIsStartedAgain) {
    // Both routes lead to a rebuild: the first through the changed window size, the second through
    // the failing cooperative level test.
    const std::function<bool()> rebuilds[] = {[] { return Device().OnMoveWindow(); },
                                              [] { return Device().Suspend() && Device().Restore(); }};
    ASSERT_TRUE(Start());
    const std::unique_ptr<FiSurface> wall = MakeWall(1, 1, {GlowLayer({1, 1, 1}, PlainTexture(0xFF))});
    const auto draw = [&] {
        FiSurface* surface = wall.get();
        // The frame goes through viewport, fog, capture and surfaces as well as plain drawing,
        // because each of these must cope with having no device.
        Engine().BeginFrame();
        Engine().SetViewport({0, 0, 10, 10}, true);
        Engine().EnableFog(true);
        Engine().DrawRect(1, 1, 5, 5);
        Engine().RenderPrimitive(*Engine().Capture());
        Engine().RenderSurfaces(&surface, 1);
        Engine().EndFrame();
        // Taking the list empties it, so each call counts the draws of its own frame only.
        return std::exchange(m_display.draws, {}).size();
    };

    for (const auto& rebuild : rebuilds) {
        EXPECT_EQ(draw(), 3u);
        m_movie.Heard();
        ++m_display.client.width;
        // The failing depth buffer stops either rebuild halfway. The device must then take itself
        // down completely, which is why both destruction messages are expected.
        m_display.failing = {"CreateDepthBuffer", "TestCooperativeLevel"};
        EXPECT_FALSE(rebuild());
        EXPECT_THAT(m_movie.Heard(), ElementsAre("fmAboutToDestroyDevice", "fmAboutToDestroyD3D"));
        EXPECT_FALSE(Device().IsInitialised() || g_p_d3d_device || g_p_direct3d || g_p_direct_draw || g_p_back_buffer);
        EXPECT_EQ(draw(), 0u);
        // The wall and its texture still exist as engine objects at this point, yet they may hold
        // nothing on the display.
        EXPECT_EQ(m_display.live_objects, 0);

        m_display.failing = {};
        // Initialise alone has to be enough to recover: on the next pass the same wall must draw
        // again.
        EXPECT_TRUE(Device().Initialise());
    }
}

TEST_F(LifetimeTest, MovingTheWindowOnlyMovesThePicture) {
    // An empty client area is treated as 1 x 1, so that surfaces can still be created.
    m_display.client = {0, 0, 0, 0};
    ASSERT_TRUE(Start());
    EXPECT_EQ(std::tuple(Device().Width(), Device().Height(), Device().BitDepth()), std::tuple(1u, 1u, 32u));

    // The size equals the 1 x 1 already in use, so only the position changes. The next EndFrame
    // copies to the new place and CreateDevice stays at one call.
    m_display.client = {30, 40, 1, 1};
    EXPECT_TRUE(Device().OnMoveWindow() && Device().BeginFrame() && Device().EndFrame());
    EXPECT_EQ(m_display.blit_area, m_display.client);
    EXPECT_EQ(m_display.calls["CreateDevice"], 1);
}

TEST_F(LifetimeTest, FramesOpenAndCloseOnceEachEvenWhileSuspended) {
    ASSERT_TRUE(Start());
    int pre_scene_calls = 0;
    // The callback counts its calls and returns false, since the incremented count is never below
    // zero. The frame opens all the same.
    Device().SetPreSceneBeginFunc([](void* calls) { return ++*static_cast<int*>(calls) < 0; }, &pre_scene_calls);
    Device().Suspend();
    // EndFrame is refused with no frame open, and a second BeginFrame while one is. The refused
    // calls must not reach the callback, the scene or the blit, so each count stays at 1.
    EXPECT_FALSE(Device().EndFrame());
    EXPECT_TRUE(Device().BeginFrame());
    EXPECT_FALSE(Device().BeginFrame());
    EXPECT_TRUE(Device().EndFrame());
    EXPECT_EQ(std::tuple(pre_scene_calls, m_display.calls["BeginScene"], m_display.calls["Blt"]), std::tuple(1, 1, 1));

    m_display.failing = {"Blt"};
    EXPECT_TRUE(Device().BeginFrame());
    EXPECT_FALSE(Device().EndFrame());
}

TEST_F(LifetimeTest, FullScreenFlipsAsTheVSyncSettingSays) {
    const auto flip_flags = [&] {
        EXPECT_TRUE(Device().BeginFrame() && Device().EndFrame());
        return m_display.flip_flags;
    };
    ASSERT_TRUE(StartFullScreen());
    EXPECT_EQ(flip_flags(), DDFLIP_NOVSYNC);
    ChangeSetting("vsync", true);
    // Without DDFLIP_NOVSYNC the flip waits for the vertical retrace.
    EXPECT_EQ(flip_flags(), 0u);
    Device().SetVSyncMode(1);
    Device().SetVSyncMode(2);
    EXPECT_EQ(flip_flags(), DDFLIP_NOVSYNC);

    // Failing to restore the display mode is signalled as an error but doesn't make Terminate
    // fail.
    m_display.failing = {"RestoreDisplayMode"};
    EXPECT_TRUE(Device().Terminate());
    EXPECT_EQ(FDebugLastError(), VidcoreError::kDisplayModeNotRestored);
}

TEST_F(LifetimeTest, DepthBufferIsTheWantedOneOrElseTheDeepest) {
    struct Case {
        int32_t z_depth;
        std::vector<uint32_t> offered;
        uint32_t expected;
    };
    // With 24 wanted, 24 is taken if offered. Without it the choice is 32, the deepest, and a
    // wanted depth of 0 likewise gives the deepest, here 24.
    for (const Case& c : {Case{24, {16, 24, 32}, 24}, Case{24, {16, 32}, 32}, Case{0, {16, 24}, 24}}) {
        Reset();
        Settings().z_depth = c.z_depth;
        Driver().depth_bits = c.offered;
        ASSERT_TRUE(Start());
        EXPECT_EQ(m_display.depth_bits, c.expected);
    }
}

TEST_F(LifetimeTest, BrightnessScalesTheRamp) {
    ASSERT_TRUE(Start());
    // Entry 100 of an unchanged ramp is 100 * 257 = 25700, which brightness 0.5 gives. Below that
    // the factor is 0.5 + brightness, so 0.25 gives 0.75 and 19275; above it the factor is twice
    // the brightness, so 0.75 gives 1.5 and 38550. A brightness of 3 counts as 1.
    const std::pair<float, int> cases[] = {{0, 12850}, {0.25f, 19275}, {0.5f, 25700},
                                           {1, 51400}, {0.75f, 38550}, {3, 51400}};
    for (const auto& [brightness, level_100] : cases) {
        ChangeSetting("brightness", brightness);
        EXPECT_NEAR(m_display.ramp.green[100], level_100, 1) << brightness;
    }
    // Doubling entry 200 would give 102800, so it must stop at the 16-bit maximum instead of
    // wrapping.
    EXPECT_EQ(m_display.ramp.red[200], UINT16_MAX);
}

TEST_F(LifetimeTest, EachSettingRebuildsNoMoreThanItMust) {
    ASSERT_TRUE(Start());
    // The texture has to stay alive throughout, since it is the one whose remaking is counted.
    const sTexture texture = PlainTexture(0xFF);
    const auto made_after = [&](const char* setting, auto value) {
        // Clearing the counts first makes the pair tell how many devices and textures this one
        // change created.
        m_display.calls.clear();
        ChangeSetting(setting, value);
        return std::pair(m_display.calls["CreateDevice"], m_display.calls["CreateTexture"]);
    };
    EXPECT_EQ(made_after("brightness", 0.7f), std::pair(0, 0));
    EXPECT_EQ(made_after("texture_size", 1), std::pair(0, 1));
    EXPECT_EQ(made_after("texture_quality", 7), std::pair(0, 1));
    // The 7 before was held to 2, so setting 2 now changes nothing and remakes nothing.
    EXPECT_EQ(made_after("texture_quality", 2), std::pair(0, 0));
    // This setting needs a new device, and the texture has to be made again with it.
    EXPECT_EQ(made_after("use_hardware_tnl", false), std::pair(1, 1));

    // The number of lights is kept between 1 and 8, so 0 gives 1 and 12 gives 8.
    made_after("max_simultaneous_lights", 0);
    EXPECT_EQ(Device().MaxLights(), 1u);
    made_after("max_simultaneous_lights", 12);
    EXPECT_EQ(Settings().max_simultaneous_lights, 8);
}

TEST_F(LifetimeTest, BindingReadsTheConfiguration) {
    // The values must be in place before Start, because they are read on binding. The section is
    // removed before the last check, so it doesn't linger for other tests.
    FcConfig::Instance().SetValue("fcGraphicsDeviceD3D", "override_pixel_texel_offsets", true);
    FcConfig::Instance().SetValue("fcGraphicsDeviceD3D", "texel_offset_y", 0.25f);
    Driver().identifier.vendor_id = 0x10DE;
    EXPECT_TRUE(Start());
    FcConfig::Instance().RemoveSection("fcGraphicsDeviceD3D");
    // The y offset comes from the configuration, and x, which was not set there, is 0.
    EXPECT_EQ(Device().TexelOffset(), FcPoint<float>(0, 0.25f));
}

}  // namespace
