/*
 * Takes the device through binding, the choice of driver and mode, and initialisation, and checks
 * what it accepts at each step. A test describes its drivers on m_display first and binds
 * afterwards, since binding is when the device enumerates and filters them. Refusals are checked
 * through the trace, the message box and FDebugLastError(), which holds the error of the last
 * failed call. Tables of cases call Reset() before each case, so that no driver, setting or device
 * state carries over.
 */
#include "engine/graphics/device/Errors.h"
#include "plugins/vidcore7/device/Errors.h"
#include "plugins/vidcore7/device/Trace.h"
#include "tests/plugins/vidcore7/FakeDeviceTest.h"
#include "tests/support/TraceCapture.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

class DriversTest : public FakeDeviceTest {
protected:
    // Binds afresh on each call, so the list reflects the drivers and settings as they stand now,
    // and unbinds so that the next call can bind again. A mode 640 wide, 480 high and 16 bits deep
    // is listed as "640x480x16".
    std::vector<std::string> ListedModes() {
        std::vector<std::string> modes;
        // ASSERT_TRUE needs a function that returns void, so a failed bind is recorded here
        // without ending the test.
        EXPECT_TRUE(Bind());
        for (const auto& mode : Device().CurrentDriver().m_modes)
            modes.push_back(FcString::Formatted("%ux%ux%u", mode.m_width, mode.m_height, mode.m_depth).CString());
        Device().UnbindFromWindow();
        return modes;
    }
};

TEST_F(DriversTest, UnusableDriverIsSkippedAndTheUserIsTold) {
    // Each lambda looks up Driver() when it runs, not when the table is built. That matters
    // because Reset() replaces the whole list of drivers, and a reference taken here would dangle.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { Driver().caps.caps = 0; }, "not capable of hardware accelerated 3D"},
        {[&] { Driver().devices = {IID_IDirect3DRefDevice}; }, "(Device type: Ref)"},
        {[&] { Driver().depth_bits = {15}; }, "does not support an appropriate depth buffer format"},
        {[&] { Driver().modes.clear(); }, "No appropriate display modes found"},
        {[&] { m_display.failing = {"DirectDrawCreateEx"}; }, "interface from GUID (DDERR_GENERIC)"},
        {[&] { m_display.failing = {"GetDeviceIdentifier"}; }, "Couldn't obtain DirectDraw device identifier"},
        {[&] { m_display.failing = {"GetCaps"}; }, "Couldn't obtain driver capabilities"},
        {[&] { m_display.failing = {"QueryDirect3D"}; }, "Couldn't obtain IDirect3D7 interface from driver"},
        {[&] { m_display.failing = {"EnumDevices"}; }, "Failed to enumerate devices"},
        {[&] { m_display.failing = {"EnumZBufferFormats"}; }, "Failed to enumerate depth buffer formats"},
        {[&] { m_display.failing = {"EnumDisplayModes"}; }, "Display mode enumeration failed"},
    };
    for (const auto& [spoil, reason] : cases) {
        Reset();
        // This has to follow Reset(), which would put the driver right again and empty the list of
        // failing calls.
        spoil();
        const TraceCapture trace;
        EXPECT_FALSE(Device().BindToWindow(this)) << reason;
        EXPECT_FALSE(Device().IsBound());
        EXPECT_THAT(trace.Text(), HasSubstr(reason));
        // Reset() leaves the message box text alone, so it is emptied here; otherwise the text of
        // one case would satisfy the next.
        EXPECT_THAT(std::exchange(m_display.message_box, {}), StartsWith("KAVRI:MRV: Unable to find a suitable"));
        // The device itself still exists at this point, so a refused bind must have released
        // whatever it created while probing.
        EXPECT_EQ(m_display.live_objects, 0);
    }
}

TEST_F(DriversTest, ModesMustFitTheLimitsTheDeviceAndTheMemory) {
    const auto mode = FakeDisplay::Mode;
    // With only these two depths, the 8-bit and 24-bit modes drop out. The 1920x1080x16 mode needs
    // less memory than 1600x1200x32, so it is size and not memory that rules it out.
    Driver().device.render_bit_depths = DDBD_16 | DDBD_32;
    Driver().modes = {mode(320, 200, 16),   mode(320, 240, 8),
                      mode(300, 480, 16),   mode(640, 480, 16),
                      mode(640, 480, 24),   mode(800, 600, 16),
                      mode(1024, 768, 16),  mode(1600, 1200, 32),
                      mode(1920, 1080, 16), {.width = 640, .height = 480, .format = {DDPF_PALETTEINDEXED, 16}}};
    EXPECT_THAT(ListedModes(), ElementsAre("320x200x16", "640x480x16", "800x600x16", "1024x768x16", "1600x1200x32"));

    // The largest needs 23,040,000 bytes and 5% more.
    Driver().caps.video_memory = 24'191'000;
    // 1600 x 1200 x 4 bytes, three times over, is 23,040,000, and 5% more makes 24,192,000, which
    // is 1,000 above what the driver now reports. The next mode needs 1024 x 768 x 2 x 3 =
    // 4,718,592 plus 5%, and fits.
    EXPECT_EQ(ListedModes().back(), "1024x768x16");

    // The driver still reports 24,191,000 bytes, yet these two identifiers bring the limit down
    // further. The size in the settings then outranks both: 8 MB has room for 1024x768x16 again.
    Driver().identifier = {"Voodoo", 0x121A, 1};
    EXPECT_EQ(ListedModes().back(), "640x480x16");
    Driver().identifier.device_id = 2;
    EXPECT_EQ(ListedModes().back(), "800x600x16");
    Settings().video_memory_size = 8 << 20;
    EXPECT_EQ(ListedModes().back(), "1024x768x16");

    // Both limits are inclusive: the modes equal to them stay in the list.
    Device().SetMinimumDisplayMode({640, 480, 16});
    Device().SetMaximumDisplayMode({800, 600, 16});
    EXPECT_THAT(ListedModes(), ElementsAre("640x480x16", "800x600x16"));
}

TEST_F(DriversTest, TakesThePreferredDeviceOrElseTheLastInHardware) {
    struct Case {
        bool use_hardware_tnl;
        std::vector<DeviceGUID> devices;
        bool expect_tnl;
    };
    // In the first two cases the preferred device wins although the other one comes first or last.
    // In the third there is no TnL device, and the RGB device at the end is passed over because it
    // is software. In the fourth TnL is used against the setting, as nothing else is there.
    const Case cases[] = {{true, {IID_IDirect3DTnLHalDevice, IID_IDirect3DHALDevice}, true},
                          {false, {IID_IDirect3DHALDevice, IID_IDirect3DTnLHalDevice}, false},
                          {true, {IID_IDirect3DHALDevice, IID_IDirect3DRGBDevice}, false},
                          {false, {IID_IDirect3DTnLHalDevice}, true}};
    for (const Case& c : cases) {
        Reset();
        Settings().use_hardware_tnl = c.use_hardware_tnl;
        Driver().devices = c.devices;
        ASSERT_TRUE(Start());
        EXPECT_EQ(Device().HasHardwareTnL(), c.expect_tnl);
    }
}

TEST_F(DriversTest, SecondaryDriverGoesByItsRealNameAndOnlyInFullScreen) {
    // Added before Bind(), because the fake's objects keep references into this vector and growing
    // it later would leave them dangling.
    FakeDisplay::Driver& card = m_display.drivers.emplace_back();
    card.identifier.description = "Add-on card";
    card.caps.caps2 = 0;
    ASSERT_TRUE(Bind());
    ASSERT_TRUE(Device().SetDisplayMode({640, 480, 16}));

    ASSERT_TRUE(Device().SetDriver(Device().Drivers().Tail()));
    EXPECT_EQ(Device().DriverName(), "Add-on card");
    EXPECT_FALSE(Device().SetWindowed());
    // Neither the mode set under the first driver nor the refused window counts here, so a mode
    // must be chosen again after a change of driver.
    EXPECT_FALSE(Device().Initialise());
    EXPECT_EQ(FDebugLastError(), GraphicsDeviceError::kNoDisplayMode);

    ASSERT_TRUE(Device().SetDisplayMode({640, 480, 16}));
    // Choosing the driver that is already current keeps the mode, or Initialise() would fail as it
    // did above.
    ASSERT_TRUE(Device().SetDriver(Device().CurrentDriver()));
    ASSERT_TRUE(Device().Initialise());
    EXPECT_EQ(m_display.driver_created, 1u);
    // The fake would let this call succeed, so the refusal comes from the device.
    EXPECT_FALSE(Device().FlipToGDISurface());
}

TEST_F(DriversTest, CallsOutOfOrderSignalTheirErrors) {
    using namespace GraphicsDeviceError;
    // The argument is evaluated before the body runs, so FDebugLastError() reads the error that
    // this very call left.
    const auto error = [](bool succeeded) { return succeeded ? 0 : FDebugLastError(); };
    EXPECT_EQ(error(!Device().Drivers().IsEmpty()), kNotBound);
    EXPECT_EQ(error(Device().SetDriver({})), kNotBound);
    EXPECT_EQ(error(Device().Initialise()), kNotBound);
    EXPECT_EQ(error(Device().UnbindFromWindow()), kNotBound);
    EXPECT_EQ(error(Device().BindToWindow(nullptr)), VidcoreError::kNullWindow);

    ASSERT_TRUE(Device().BindToWindow(this));
    // A copy that lacks one mode no longer matches a listed driver, so SetDriver() must refuse it
    // even though the rest is the same.
    FiGraphicsDevice::Driver other_modes = Device().Drivers().Head();
    other_modes.m_modes.RemoveTail();
    EXPECT_EQ(error(Device().BindToWindow(this)), kAlreadyBound);
    EXPECT_EQ(error(Device().SetDriver(other_modes)), kUnknownDriver);
    EXPECT_EQ(error(Device().SetDisplayMode({640, 480, 16})), kNoDriver);
    EXPECT_EQ(error(Device().Initialise()), kNoDriver);
    EXPECT_EQ(error(Device().BeginFrame()), kNotInitialised);
    EXPECT_EQ(error(Device().Terminate()), kNotInitialised);

    ASSERT_TRUE(Device().SetDriver(Device().Drivers().Head()));
    // The default driver has 640x480 in 16 bits and 800x600 in 32, so the depth has to match along
    // with the size.
    EXPECT_EQ(error(Device().SetDisplayMode({640, 480, 32})), kUnknownDisplayMode);
    ASSERT_TRUE(Device().SetWindowed() && Device().Initialise());
    EXPECT_EQ(error(Device().Initialise()), kAlreadyInitialised);

    // Unbinding an initialised device also terminates it and forgets the driver.
    EXPECT_TRUE(Device().UnbindFromWindow());
    EXPECT_FALSE(Device().IsInitialised());
    EXPECT_EQ(Device().DriverName(), "");
}

// A success code has no name here and gets the same text as an unknown number, so callers can't
// tell the two apart by the result.
TEST(ResultNameTest, NamesErrorsOnly) {
    EXPECT_STREQ(FResultName(HRESULT{0x887600FF}), "DDERR_NOTFOUND");
    EXPECT_STREQ(FResultName(DD_OK), "Unknown error code");
    EXPECT_STREQ(FResultName(HRESULT{0x12345678}), "Unknown error code");

    // The general system codes that DirectDraw shares.
    EXPECT_STREQ(FResultName(HRESULT{0x80004005}), "DDERR_GENERIC");
    EXPECT_STREQ(FResultName(HRESULT{0x80004001}), "DDERR_UNSUPPORTED");
    EXPECT_STREQ(FResultName(HRESULT{0x8007000E}), "DDERR_OUTOFMEMORY");
    EXPECT_STREQ(FResultName(HRESULT{0x800401F0}), "DDERR_NOTINITIALIZED");
}

}  // namespace
