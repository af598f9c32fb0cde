/*
 * Checks how the graphics device is created and destroyed, and what the engine, fonts, shaders and
 * surfaces do with and without one. The device is a single instance chosen by class name, and
 * other graphics objects are created through it. The fixture supplies a recording device, which
 * some tests destroy or replace to see what the engine keeps.
 */
#include <gmock/gmock.h>

#include "engine/graphics/device/GraphicsDevice.h"
#include "engine/graphics/font/Font.h"
#include "tests/support/Graphics.h"
#include "tests/support/TraceCapture.h"

namespace {

using testing::HasSubstr;
using Mode = FiGraphicsDevice::DisplayMode;
using GE = FcGraphicsEngine;
using GraphicsDeviceTest = GraphicsTest;

TEST(GraphicsDeviceCreationTest, OnlyADeviceClassGivesADevice) {
    const TraceCapture trace;
    // The first name belongs to no class, the second to a class that is not a device. Neither may
    // leave an instance behind.
    for (const char* name : {"NoSuchClass", "RecordedShader"}) {
        EXPECT_FALSE(FiGraphicsDevice::Create(name));
        EXPECT_EQ(FiGraphicsDevice::Instance(), nullptr);
    }
    EXPECT_THAT(trace.Text(), HasSubstr("implement \"FiGraphicsDevice\" with class \"NoSuchClass\""));
    EXPECT_EQ(FiShader::Create(), nullptr);
    EXPECT_EQ(FiSurface::Create(), nullptr);

    ASSERT_TRUE(FiGraphicsDevice::Create("RecordingDevice"));
    EXPECT_NE(FiShader::Create(), nullptr);
    EXPECT_EQ(FiGraphicsDevice::mControl(7).Sender(), FiGraphicsDevice::Instance()->ID());
    FiGraphicsDevice::Destroy();
    EXPECT_EQ(FiGraphicsDevice::Instance(), nullptr);
}

TEST(GraphicsDeviceRecordsTest, ModesCompareInEachRespectAndDriversIgnoreTheirFlag) {
    // Both comparisons hold for the same pair: 400 lines are fewer than 480, while 800 columns are
    // more than 640. One smaller respect is enough, so these operators give no order to sort by.
    EXPECT_TRUE(Mode(800, 400, 16) < Mode(640, 480, 32));
    EXPECT_TRUE(Mode(800, 400, 16) > Mode(640, 480, 32));
    EXPECT_FALSE(Mode(800, 600, 32) < Mode(640, 480, 32));

    using Driver = FiGraphicsDevice::Driver;
    EXPECT_TRUE(Driver("a", true, true, {{640, 480, 16}}) == Driver("a", true, false, {{640, 480, 16}}));
    EXPECT_FALSE(Driver("a", true, true, {{640, 480, 16}}) == Driver("a", true, true, {{640, 480, 32}}));
}

TEST_F(GraphicsDeviceTest, EverythingHeldIsReleasedBeforeTheDeviceGoes) {
    const FcPtr<FiTextureImage> page = &Device().Texture("texture:/default");
    // Only the ID is kept, as a pointer that counts would hold the font alive beyond the device.
    const uint32_t font = Resources().Load("font:/missing")->ID();
    Engine().SetTextureImage(page.Get());
    Engine().Push(GE::kStatePolygon);
    Engine().DrawLine(0, 0, 1, 1);
    // This test, the font, and the engine's current, saved and dispatched states.
    EXPECT_EQ(page->ReferenceCount(), 5u);

    // Static, so that the hook can write to it without a capture. It is set apart from its
    // declaration because a static is initialised once, even if the test is repeated.
    static bool device_was_alive;
    device_was_alive = false;
    const FiGraphicsDevice::cReleaseHook hook([] { device_was_alive = FiGraphicsDevice::Instance() != nullptr; });
    FiGraphicsDevice::Destroy();

    EXPECT_TRUE(device_was_alive);
    EXPECT_EQ(FFind(font), nullptr);
    EXPECT_EQ(page->ReferenceCount(), 1u);
}

TEST_F(GraphicsDeviceTest, TheEngineStartsAfreshOnTheNextDevice) {
    Engine().SetBlend(GE::B_OnePlusOne);
    ASSERT_TRUE(FiGraphicsDevice::Create("RecordingDevice"));
    Device().mode = {800, 600, 32};
    // The new device starts with a blend that is neither the engine's old one nor its default.
    // B_None can appear below only if the engine sends its state afresh.
    Device().state.blend = GE::B_AlphaPlusOne;
    Device().BindToWindow(this);
    Device().Initialise();

    EXPECT_EQ(Engine().Viewport(), (GE::sViewport{0, 0, 800, 600}));
    EXPECT_EQ(Device().state.viewport, Engine().Viewport());
    EXPECT_EQ(Device().state.blend, GE::B_None);
}

TEST_F(GraphicsDeviceTest, WithoutADeviceProjectionWorksAndDrawingDoesNothing) {
    FiGraphicsDevice::Destroy();
    const GE::sTexture texture("texture:/a", {}, GE::TA_Clamp, GE::TA_Tile, GE::TT_Colour, GE::TF_None, GE::TQ_High,
                               true);
    EXPECT_EQ(texture.Image(), nullptr);

    Engine().BeginFrame();
    Engine().SetViewportToWindow();
    Engine().ActivateLightsNear({}, 1);
    Engine().DrawCircle(0, 0, 10);
    EXPECT_EQ(Engine().Capture(), nullptr);
    EXPECT_EQ(Engine().RenderSurfaces(nullptr, 0), 0u);
    Engine().EndFrame();

    FcVector ahead(0, 0, 10);
    // Projection works from the engine's own state: a point straight ahead lands on 320, the
    // middle of a view 640 wide.
    EXPECT_TRUE(Engine().TransformWorldToViewport(ahead));
    EXPECT_EQ(ahead.x, 320);
}

}  // namespace
