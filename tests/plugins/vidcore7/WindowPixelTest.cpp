#include <csignal>
#include <cstdlib>

#include <sys/resource.h>

#include "engine/frame/input/InputMapper.h"
#include "engine/frame/input/InputMessages.h"
#include "tests/plugins/vidcore7/PixelTest.h"
#include "tests/support/OutsideTool.h"
#include "tools/writers/ILBMWriter.h"

namespace {

class WindowPixelTest : public PixelTest {
protected:
    /// The top left quarter is orange, and the rest black.
    static Picture OrangeQuarter() {
        return Frame([] {
            Engine().SetViewportToWindow();
            Engine().SetPixelCamera();
            Engine().SetColour(0.8f, 0.4f, 0);
            Engine().BillBoard(0, 0, 0, float(Device().Width() / 2), float(Device().Height() / 2), nullptr, {});
        });
    }

    static void PressKey(uint32_t command) {
        Device().SendMessage(FMakePtr<FmInputButton>(command, FcInputMapper::PRESSED));
    }
};

TEST_F(WindowPixelTest, WindowShowsThePictureUprightAndBrightened) {
    const Picture picture = OrangeQuarter();
    EXPECT_EQ(m_screen.Pixels(), picture.pixels);

    ChangeSetting("brightness", 0.75f);
    EXPECT_EQ(OrangeQuarter(), picture);
    EXPECT_EQ(OrangeQuarter(), picture);
    const Picture shown{kSide, m_screen.Pixels()};
    EXPECT_EQ(shown.Covered(), "0,0 to 31,31: 1024");
    EXPECT_THAT(shown.At(31, 31), IsAbout(0xFF9900));
}

TEST_F(WindowPixelTest, PictureIsStretchedOverAWindowOfAnotherSize) {
    m_screen.Resize(kSide / 2, kSide / 2);
    Device().OnMoveWindow();
    m_screen.Resize(kSide, kSide);
    for (const float brightness : {0.5f, 0.6f}) {
        ChangeSetting("brightness", brightness);
        EXPECT_EQ(OrangeQuarter().Covered(), "0,0 to 15,15: 256");
        // Smoothing spreads the edge by a pixel.
        EXPECT_EQ((Picture{kSide, m_screen.Pixels()}).Covered(), "0,0 to 32,32: 1089");
    }
}

TEST_F(WindowPixelTest, SceneSurvivesResizingFullScreenAndNewTextureSettings) {
    Settings().use_static_buffers = true;
    WriteFile("hull.iff", FWritePlainILBM(8, 8, 255, 255, 0));
    const sTexture hull("texture:/hull", "", TA_Tile, TA_Tile, TT_Colour, TF_Linear, TQ_Normal, true);
    const auto wall = MakeWall(5, 0, {MakeLayer(FiShader::cLayer::OP_Add, {1, 1, 1}, 1, hull)});

    // The engine sends these once, and not again for as long as they stay the same.
    Engine().SetPinholeCamera({0, 0, -5}, {}, FcVector::AxisY(), kHalfPi);
    Engine().SetTransform(FcMatrix4x4::FromTranslation({0, 0, 5}));
    UseLight({.m_type = LT_Distant, .m_colour = {1, 0.5f, 1}, .m_direction = FcVector::AxisZ()});
    Engine().EnableFog(true);
    Engine().SetFogParameters({{0, 0, 1}, 0, 20});
    const auto draw = [&] {
        return Frame([&] {
            Engine().SetViewportToWindow();
            Draw(*wall);
        });
    };
    const Picture first = draw();
    EXPECT_THAT(first.Middle(), IsAbout(0x804080));
    EXPECT_EQ(first.Covered(), "16,16 to 47,47: 1024");

    ChangeSetting("texture_quality", 2);
    EXPECT_EQ(draw(), first);

    m_screen.Resize(32, 32);
    ASSERT_TRUE(Device().OnMoveWindow());
    EXPECT_EQ(draw().Covered(), "8,8 to 23,23: 256");
    EXPECT_EQ(draw().Middle(), first.Middle());
    m_screen.Resize(kSide, kSide);

    ASSERT_TRUE(Device().Terminate() && Device().SetDisplayMode({640, 480, 32}) && Device().Initialise());
    EXPECT_TRUE(m_screen.IsFullScreen());
    EXPECT_EQ(draw().Covered(), "160,80 to 479,399: 102400");
    EXPECT_EQ(draw().Middle(), first.Middle());

    ASSERT_TRUE(Device().Terminate() && Device().SetWindowed() && Device().Initialise());
    EXPECT_FALSE(m_screen.IsFullScreen());
    EXPECT_EQ(draw(), first);
}

TEST_F(WindowPixelTest, NewTargetStartsBlackAndEmptyAndKeepsWhatIsDrawnWhenFramesAreNotCleared) {
    OrangeQuarter();
    Device().SetClearOnBeginFrame(false);
    ASSERT_TRUE(Device().Terminate() && Device().Initialise());
    EXPECT_EQ(Frame([] {}).Covered(), "nothing");

    LookAhead();
    FrameOf(*MakeWall(5, 10, {GlowLayer({0, 1, 0})}));
    const Picture picture = FrameOf(*MakeWall(20, 20, {GlowLayer({1, 0, 0})}));
    EXPECT_EQ(std::pair(picture.Count(0x00FF00), picture.Count(0xFF0000)), std::pair(1024u, 3072u));
}

TEST_F(WindowPixelTest, ReloadedImageIsBoundAgain) {
    const auto wall = MakeWall(10, 5, {GlowLayer({1, 1, 1}, PlainTexture(0xFF0000))});
    EXPECT_EQ(FrameOf(*wall).Middle(), 0xFF0000u);
    WriteFile("plainff0000.iff", FWritePlainILBM(2, 2, 0, 0, 255));
    ChangeSetting("texture_size", 1);
    EXPECT_EQ(FrameOf(*wall).Middle(), 0x0000FFu);
}

TEST_F(WindowPixelTest, ScreenShotIsABitmapUnderTheNextFreeNumber) {
    m_screen.Resize(3, 2);
    Device().OnMoveWindow();
    ChangeSetting("brightness", 1.0f);
    WriteFile("shot0000.bmp", "taken");
    PressKey(1);
    OrangeQuarter();
    PressKey(0);
    PressKey(0);
    OrangeQuarter();
    OrangeQuarter();

    EXPECT_EQ(ReadFile("shot0000.bmp"), "taken");
    EXPECT_EQ(ReadFile("shot0001.bmp").size(), 54u + 2 * 12);
    EXPECT_FALSE(std::filesystem::exists("shot0002.bmp"));
    EXPECT_EQ(RunTool("bmptopnm -quiet shot0001.bmp"), "P6\n3 2\n255\n\xCC\x66" + std::string(16, '\0'));
}

TEST_F(WindowPixelTest, ScreenShotThatCannotBeWrittenLeavesNoFile) {
    OrangeQuarter();
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit small{1000, limit.rlim_max};
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    PressKey(0);
    OrangeQuarter();
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, handler);
    EXPECT_FALSE(std::filesystem::exists("shot0000.bmp"));
}

TEST(NoOpenGLTest, StartUpFailsAndSaysWhy) {
    testing::internal::CaptureStderr();
    const ScopedScreen screen("fcGraphicsDeviceD3D", 8, 8, ScopedScreen::Kind::WithoutOpenGL);
    EXPECT_FALSE(screen.IsRunning());
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("OpenGL 3.3 is needed"));
}

}  // namespace
