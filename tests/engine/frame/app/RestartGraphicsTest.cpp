/*
 * Changes the display settings of a game and checks what RestartGraphics() makes of them on a fake
 * device that can refuse to start. Request() writes the wish into the configuration,
 * RestartGraphics() applies it, and ExpectFullScreen() checks that the device and the
 * configuration agree on the result. The configuration therefore serves as input and output: after
 * a fallback it holds what is really running, not what was asked for.
 */
#include "tests/engine/frame/app/GameTest.h"

namespace {

using Driver = FiGraphicsDevice::Driver;
using Mode = FiGraphicsDevice::DisplayMode;

class RestartGraphicsTest : public GameTest {
protected:
    RestartGraphicsTest() {
        // The list is static and must be filled before Start(), which picks a driver from it. The
        // order matters too, as the fallback from "Modeless" goes to the first entry.
        FussyDevice::offered_drivers = {
            Driver("Add-on", false, false, {{320, 200, 8}, {512, 384, 16}}),
            Driver("Main", true, false, {{640, 480, 32}, {800, 600, 16}, {1280, 720, 32}}),
            Driver("Modeless", false, false, {}),
        };
    }

    static void Request(const char* driver, const Mode& mode) {
        Configure("video_driver", FcString(driver));
        Configure("full_screen", true);
        Configure("width", static_cast<int32_t>(mode.m_width));
        Configure("height", static_cast<int32_t>(mode.m_height));
        Configure("bit_depth", static_cast<int32_t>(mode.m_depth));
    }

    /// The device runs that way, and the configuration says so.
    static void ExpectFullScreen(const char* driver, const Mode& mode) {
        EXPECT_TRUE(Device().IsInitialised() && !Device().windowed);
        EXPECT_EQ(Device().DriverName(), driver);
        EXPECT_EQ(Device().mode, mode);
        const auto setting = [](const char* key) { return FcConfig::Instance().Integer("FcGame", key); };
        EXPECT_EQ(FcConfig::Instance().String("FcGame", "video_driver"), driver);
        EXPECT_EQ(Mode(setting("width"), setting("height"), setting("bit_depth")), mode);
        EXPECT_TRUE(setting("full_screen"));
    }
};

TEST_F(RestartGraphicsTest, NearestDriverAndModeAreStartedAndWrittenBack) {
    Start();
    EXPECT_EQ(Device().DriverName(), "Main");

    // A driver and mode that are on offer are taken as they are, and the unknown "Gone" gives way
    // to "Main". For the missing 1024x768x32, "Main" runs 800x600x16 rather than the larger
    // 1280x720x32, while "Add-on" runs 320x200x8, its first mode. "Modeless" has nothing to run,
    // so "Add-on" takes over, although "Main" has the very mode requested.
    const struct {
        const char* requested_driver;
        Mode requested_mode;
        const char* driver;
        Mode mode;
    } cases[] = {
        {"Add-on", {512, 384, 16}, "Add-on", {512, 384, 16}},  {"Gone", {1280, 720, 32}, "Main", {1280, 720, 32}},
        {"Main", {1024, 768, 32}, "Main", {800, 600, 16}},     {"Add-on", {1024, 768, 32}, "Add-on", {320, 200, 8}},
        {"Modeless", {640, 480, 32}, "Add-on", {320, 200, 8}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.requested_driver);
        Request(test.requested_driver, test.requested_mode);
        EXPECT_TRUE(Game().RestartGraphics(false));
        ExpectFullScreen(test.driver, test.mode);
    }
}

TEST_F(RestartGraphicsTest, DeviceIsLeftAloneUnlessForcedOrSomethingHasChanged) {
    Request("Main", {640, 480, 32});
    Start();
    // Empties the call log of what Start() did, so that an unforced restart with unchanged
    // settings can be seen to make no call.
    Device().Clear();
    EXPECT_TRUE(Game().RestartGraphics(false));
    EXPECT_THAT(Device().calls, testing::IsEmpty());

    EXPECT_TRUE(Game().RestartGraphics(true));
    EXPECT_THAT(Device().calls, testing::ElementsAre("Terminate", "SetDriver", "SetDisplayMode", "Initialise"));

    Configure("full_screen", false);
    EXPECT_TRUE(Game().RestartGraphics(false));
    EXPECT_TRUE(Device().windowed);
}

TEST_F(RestartGraphicsTest, FailedChangeBringsTheOldDisplayBack) {
    Request("Main", {640, 480, 32});
    Start();
    // Set after Start(), so that the first display comes up and there is an old one to go back to.
    FussyDevice::refuses = [](const FussyDevice& device) { return device.windowed || device.DriverName() == "Add-on"; };

    Request("Add-on", {512, 384, 16});
    // The result is true although the change failed, because a display is running again. The
    // settings go back to the old values with it.
    EXPECT_TRUE(Game().RestartGraphics(false));
    ExpectFullScreen("Main", {640, 480, 32});

    Configure("full_screen", false);
    EXPECT_TRUE(Game().RestartGraphics(false));
    ExpectFullScreen("Main", {640, 480, 32});
}

TEST_F(RestartGraphicsTest, DeviceThatCouldNotBeRestoredIsNotTakenToBeRunning) {
    Request("Main", {640, 480, 32});
    Start();
    FussyDevice::refuses = [](auto&) { return true; };
    EXPECT_FALSE(Game().RestartGraphics(true));

    FussyDevice::refuses = nullptr;
    // The settings are the same as before, and an unforced restart would normally do nothing. It
    // must start the device here because the failed one left none running.
    EXPECT_TRUE(Game().RestartGraphics(false));
    ExpectFullScreen("Main", {640, 480, 32});
}

TEST_F(RestartGraphicsTest, AWindowsSizeChangedInTheSettingsIsPutInPlaceOnce) {
    Configure("full_screen", false);
    Configure("width", 1024);
    Configure("height", 768);
    std::vector<std::pair<int32_t, int32_t>> sized;
    // Installed before Start(), so that a call during start-up would be recorded as well.
    Game().SetWindowSizer([&](int32_t width, int32_t height) { sized.emplace_back(width, height); });
    Start();
    // The host opened the window at the settings' size.
    EXPECT_TRUE(sized.empty());

    Configure("width", 800);
    Configure("height", 600);
    EXPECT_TRUE(Game().RestartGraphics(false));
    EXPECT_TRUE(Device().windowed);
    // Applied again, the window is left as it is, in case it was resized by hand meanwhile.
    EXPECT_TRUE(Game().RestartGraphics(false));
    EXPECT_THAT(sized, testing::ElementsAre(std::pair(800, 600)));

    // Full screen has the mode's size; back in a window at that size, the window takes it.
    Request("Main", {640, 480, 32});
    EXPECT_TRUE(Game().RestartGraphics(false));
    EXPECT_EQ(sized.size(), 1u);
    Configure("full_screen", false);
    EXPECT_TRUE(Game().RestartGraphics(false));
    EXPECT_THAT(sized, testing::ElementsAre(std::pair(800, 600), std::pair(640, 480)));
}

}  // namespace
