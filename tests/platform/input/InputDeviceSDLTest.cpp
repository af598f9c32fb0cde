/*
 * These tests feed the input device with made-up SDL events and virtual joysticks, run a frame,
 * and compare the values it then reports for its numbered objects. Helpers such as Key, Text and
 * Move only queue an event; nothing shows until Frame has drained SDL's queue and called Update.
 * GetState afterwards reads what that update left, so a sequence over time needs one Frame for
 * each reading. The device is a single shared instance, which each test creates on a window of
 * SDL's dummy video driver and destroys again before SDL itself is shut down.
 */
#include <SDL.h>
#include <gmock/gmock.h>

#include "engine/frame/input/ForceFeedback.h"
#include "engine/frame/input/InputDevice.h"
#include "engine/utils/config/Config.h"
#include "tests/support/Graphics.h"
#include "tests/support/SteppedClock.h"

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

constexpr uint32_t kKeyboard = FiInputDevice::KEYBOARD;
constexpr uint32_t kMouse = FiInputDevice::MOUSE;
constexpr uint32_t kJoystick = FiInputDevice::JOYSTICK;

/// One of SDL's virtual joysticks, plugged in for as long as this lives.
class VirtualJoystick {
public:
    VirtualJoystick() {
        SDL_VirtualJoystickDesc description{SDL_VIRTUAL_JOYSTICK_DESC_VERSION, SDL_JOYSTICK_TYPE_FLIGHT_STICK};
        // All three counts go beyond what the device reports, so that a test can set axis 10, hat
        // 4 and button 32 and see that none of them shows.
        description.naxes = 12;
        description.nbuttons = 40;
        description.nhats = 5;
        // The rumble callback writes through this address, so the object has to stay where it was
        // built.
        description.userdata = this;
        description.Rumble = [](void* self, Uint16 low, Uint16 high) {
            static_cast<VirtualJoystick*>(self)->motors = {low, high};
            return 0;
        };
        // Attaching gives a device index, which holds only until the list of joysticks changes; it
        // is therefore turned into a handle at once.
        handle = SDL_JoystickOpen(SDL_JoystickAttachVirtualEx(&description));
    }
    // Detaching wants a device index, and that may have shifted since the stick was attached, so
    // the stick is looked up by its instance ID, which does not change. The handle supplies that
    // ID and so is closed last.
    ~VirtualJoystick() {
        for (int index = 0; index < SDL_NumJoysticks(); ++index) {
            if (SDL_JoystickGetDeviceInstanceID(index) == SDL_JoystickInstanceID(handle))
                SDL_JoystickDetachVirtual(index);
        }
        SDL_JoystickClose(handle);
    }

    SDL_Joystick* handle = nullptr;
    // The low and high motor strengths of the latest rumble call, each from 0 to 65535.
    std::array<int, 2> motors{};
};

class InputDeviceSDLTest : public testing::Test {
protected:
    void SetUp() override {
        // The override priority makes the dummy driver win even where the environment names
        // another one; no display is needed.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        // SDL otherwise ignores joystick input while no window of the program has the keyboard
        // focus.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
        m_p_window = SDL_CreateWindow("", 0, 0, 1280, 960, 0);
        ASSERT_TRUE(FiInputDevice::Create("sdlinput.fcInputDeviceSDL"));
        ASSERT_TRUE(Input().Initialise(m_p_window, true));
    }
    // The reverse of SetUp: the device goes before the window it was initialised with, and both go
    // before SDL.
    void TearDown() override {
        FiInputDevice::Destroy();
        SDL_DestroyWindow(m_p_window);
        SDL_Quit();
    }

    static FiInputDevice& Input() { return *FiInputDevice::Instance(); }

    static void Push(SDL_Event event) { SDL_PushEvent(&event); }
    static void Key(uint32_t type, SDL_Scancode key) {
        Push({.key = {.type = type, .keysym = {key, SDL_GetKeyFromScancode(key)}}});
    }
    static void Text(const char* utf8) {
        SDL_Event event{.text = {SDL_TEXTINPUT}};
        // Text longer than the event's fixed array is cut off, and the copy is terminated in
        // either case.
        SDL_strlcpy(event.text.text, utf8, sizeof event.text.text);
        Push(event);
    }
    // The position and the step are independent, so a test can report a long movement while the
    // position stands still at the window's edge.
    static void Move(int x, int y, int by_x, int by_y) {
        Push({.motion = {.type = SDL_MOUSEMOTION, .x = x, .y = y, .xrel = by_x, .yrel = by_y}});
    }

    /// What the host and the engine do with input in a frame.
    static void Frame() {
        // Polling also pumps SDL, which is what turns a changed virtual joystick into events. The
        // loop drops what it gets, and Update runs only once the queue is empty.
        for (SDL_Event event; SDL_PollEvent(&event);) {
        }
        Input().Update();
    }

    /// A frame in which the screens draw, and may show a pointer; and the poll of the next.
    static void Drawn(bool with_pointer) {
        // The request has to come before EndFrame and counts for that frame alone: a later frame
        // drawn without it has no pointer.
        if (with_pointer)
            FiInputDevice::ShowPointer();
        FiInputDevice::EndFrame();
        Frame();
    }
    void Window(SDL_WindowEventID what) const {
        Push({.window = {.type = SDL_WINDOWEVENT, .windowID = SDL_GetWindowID(m_p_window), .event = uint8_t(what)}});
    }

    static int32_t State(uint32_t device, uint32_t object) {
        // None of the tests expects -1, so a read that leaves the value untouched stands out.
        int32_t value = -1;
        Input().GetState(device, object, value);
        return value;
    }

    /// An object's value in each of the next frames.
    static std::vector<int32_t> Follow(uint32_t device, uint32_t object, size_t frames) {
        std::vector<int32_t> values(frames);
        // The comma runs the frame before the reading, so the first value belongs to the frame
        // after the call and each further one costs another frame.
        std::ranges::generate(values, [&] { return Frame(), State(device, object); });
        return values;
    }

    // The order is that of the object numbers: movement in x and y, the wheel, the pointer's x and
    // y, then the buttons, with the right one at index 6.
    static std::vector<int32_t> Mouse() {
        std::vector<int32_t> values;
        for (uint32_t object = 0; object < kNumMouseObjects; ++object)
            values.push_back(State(kMouse, object));
        return values;
    }

    SDL_Window* m_p_window = nullptr;
};

TEST_F(InputDeviceSDLTest, KeyIsNewThenHeldThenUp) {
    Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
    // A key reads 3 in the frame in which it goes down, 1 while it stays down and 0 once it is up.
    EXPECT_THAT(Follow(kKeyboard, 94, 2), ElementsAre(3, 1));
    Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT);  // The system's repeat.
    EXPECT_THAT(Follow(kKeyboard, 94, 1), ElementsAre(1));
    Key(SDL_KEYUP, SDL_SCANCODE_LEFT);
    EXPECT_THAT(Follow(kKeyboard, 94, 1), ElementsAre(0));
}

TEST_F(InputDeviceSDLTest, EachTapWithinOneFrameIsSeen) {
    for (const uint32_t type : {SDL_KEYDOWN, SDL_KEYUP, SDL_KEYDOWN, SDL_KEYUP})
        Key(type, SDL_SCANCODE_KP_0);
    // Four events arrive at once but are played out one a frame. Were only the final state kept,
    // both taps would vanish; were the taps merged, the second 3 would be missing.
    EXPECT_THAT(Follow(kKeyboard, 86, 5), ElementsAre(3, 0, 3, 0, 0));
}

TEST_F(InputDeviceSDLTest, ATapShowsWithTheModifiersHeldWhenItWentDown) {
    Key(SDL_KEYDOWN, SDL_SCANCODE_LCTRL);
    // This frame uses up the 3 of a newly pressed Ctrl, so that it reads as held, 1, from here on.
    Frame();
    // Two taps of F11 and the release of Ctrl, all before the next frame: each tap still reads as Ctrl+F11.
    for (const uint32_t type : {SDL_KEYDOWN, SDL_KEYUP, SDL_KEYDOWN, SDL_KEYUP})
        Key(type, SDL_SCANCODE_F11);
    Key(SDL_KEYUP, SDL_SCANCODE_LCTRL);
    std::vector<std::pair<int32_t, int32_t>> frames;
    for (int n = 0; n < 4; ++n) {
        Frame();
        frames.emplace_back(State(kKeyboard, kKeyLeftControl), State(kKeyboard, kKeyF11));
    }
    // Ctrl reads 0 in the second frame and 1 again in the third: the second tap brings back the
    // modifier that was down when it was made, although the release has already been shown.
    EXPECT_THAT(frames, ElementsAre(std::pair(1, 3), std::pair(0, 0), std::pair(1, 3), std::pair(0, 0)));

    // A tap made without a modifier takes none along, though a modifier is down by the frame.
    Key(SDL_KEYDOWN, SDL_SCANCODE_F11);
    Key(SDL_KEYUP, SDL_SCANCODE_F11);
    Key(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT);
    Frame();
    EXPECT_EQ(State(kKeyboard, kKeyF11), 3);
    EXPECT_EQ(State(kKeyboard, kKeyLeftControl), 0);
    EXPECT_EQ(State(kKeyboard, kKeyRightShift), 3);
}

TEST_F(InputDeviceSDLTest, TypesLatin1AndTheEditingKeys) {
    Text("a\xc3\xa9\xe2\x82\xac\xc2\xa3");  // The euro sign is beyond Latin-1.
    // The A key goes down without a text event and adds no character: letters come from text
    // events alone, whereas Backspace, Enter and Escape come from the keys.
    for (const SDL_Scancode key : {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_A, SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_ESCAPE})
        Key(SDL_KEYDOWN, key);
    Frame();

    std::string typed;
    // GetKey gives one character a call, in order, and 0 when none is left. The bytes C3 A9 come
    // out as E9 and C2 A3 as A3.
    while (const char character = Input().GetKey())
        typed += character;
    EXPECT_EQ(typed, "a\xe9\xa3\b\r\x1b");
}

TEST_F(InputDeviceSDLTest, MouseGivesMovementSinceTheLastPoll) {
    Move(100, 200, 3, -4);
    Move(110, 190, 10, -10);
    Push({.wheel = {.type = SDL_MOUSEWHEEL, .y = -1}});
    Frame();
    // Steps add up, 3 + 10 and -4 - 10, while the position is that of the last event. One wheel
    // notch towards the user counts -120.
    EXPECT_THAT(Mouse(), ElementsAre(13, -14, -120, 110, 190, 0, 0, 0, 0));
    Frame();
    EXPECT_THAT(Mouse(), ElementsAre(0, 0, 0, 110, 190, 0, 0, 0, 0));
}

TEST_F(InputDeviceSDLTest, SettingScalesTheWheel) {
    for (const int32_t notch : {3, 120}) {
        FcConfig::Instance().SetValue("fcInputDeviceSDL", "wheel_notch", notch);
        // The new setting takes effect when the device's class loads its configuration again. Two
        // notches then give 6 and 240. Ending on 120 leaves the scale that the test above relies
        // on.
        Input().DynamicClass()->LoadConfiguration();
        Push({.wheel = {.type = SDL_MOUSEWHEEL, .y = 2}});
        Frame();
        EXPECT_EQ(Mouse()[kMouseZ], 2 * notch);
    }
}

TEST_F(InputDeviceSDLTest, MouseIsCapturedWhileNoPointerShowsAndGivenBackWhenOneDoesOrTheWindowGoes) {
    Move(100, 200, 0, 0);
    Frame();
    // Flight shows no pointer: the movement goes on past the window's edge, and the pointer stays where it was.
    Drawn(false);
    Move(1279, 300, 2000, 5);
    Move(1279, 300, 900, 0);
    Frame();
    // 2000 + 900 is counted in full, though both events report the position 1279, the last column
    // of the window.
    EXPECT_THAT(Mouse(), ElementsAre(2900, 5, 0, 100, 200, 0, 0, 0, 0));

    // A menu shows the pointer where it was. It follows the mouse from the moment the menu's first frame is drawn,
    // before anyone can see it there.
    FiInputDevice::ShowPointer();
    // The pointer has been asked for, but no EndFrame has followed yet, so the mouse is still
    // captured and the position stays.
    Frame();
    EXPECT_THAT(Mouse(), ElementsAre(0, 0, 0, 100, 200, 0, 0, 0, 0));
    Move(300, 400, 3, 3);
    Drawn(true);
    EXPECT_THAT(Mouse(), ElementsAre(3, 3, 0, 300, 400, 0, 0, 0, 0));

    // Back in flight, the window loses the focus and the mouse goes with it; it is taken again with the focus.
    Drawn(false);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Move(50, 60, 1, 1);
    Drawn(false);
    EXPECT_THAT(Mouse(), ElementsAre(1, 1, 0, 50, 60, 0, 0, 0, 0));
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    // The focus alone does not move anything; the capture is back after this frame, so the next
    // event adds its step but leaves the pointer at 50, 60.
    Drawn(false);
    Move(70, 80, 20, 20);
    Frame();
    EXPECT_THAT(Mouse(), ElementsAre(20, 20, 0, 50, 60, 0, 0, 0, 0));

    // So does a window that is minimised.
    Move(90, 95, 0, 0);
    Frame();
    EXPECT_THAT(Mouse(), ElementsAre(0, 0, 0, 50, 60, 0, 0, 0, 0));
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Move(10, 15, 0, 0);
    Frame();
    EXPECT_THAT(Mouse(), ElementsAre(0, 0, 0, 10, 15, 0, 0, 0, 0));
}

TEST_F(InputDeviceSDLTest, PointerIsInPixelsOfTheRenderTarget) {
    const ScopedGraphics graphics;  // Half as wide and high as the window.
    Move(100, 959, 6, 0);
    Frame();
    // Positions are halved and rounded down, 959 to 479, while the movement of 6 is not scaled.
    EXPECT_THAT(Mouse(), ElementsAre(6, 0, 0, 50, 479, 0, 0, 0, 0));
    Move(5000, -20, 0, 0);
    Frame();
    // Positions outside the window are held to the target's edges: 5000 becomes 639 and -20
    // becomes 0.
    EXPECT_THAT(Mouse(), ElementsAre(0, 0, 0, 639, 0, 0, 0, 0, 0));
}

TEST_F(InputDeviceSDLTest, ShortClickIsSeenWhereItWasMade) {
    for (const uint32_t type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
        Push({.button = {.type = type, .button = SDL_BUTTON_RIGHT, .x = 30, .y = 40}});
    Move(500, 500, 0, 0);
    Frame();
    // The click holds its position for a frame of its own; the later move to 500, 500 waits for
    // the next one. A pressed button reads 1, not 3 as a new key does.
    EXPECT_THAT(Mouse(), ElementsAre(0, 0, 0, 30, 40, 0, 1, 0, 0));
    Frame();
    EXPECT_THAT(Mouse(), ElementsAre(0, 0, 0, 500, 500, 0, 0, 0, 0));
}

TEST_F(InputDeviceSDLTest, NothingStaysDownAcrossASuspension) {
    Key(SDL_KEYDOWN, SDL_SCANCODE_LALT);
    Frame();
    // No release of Alt is ever pushed, so the zeros below come from the suspension itself. The
    // text typed meanwhile is dropped too.
    Input().Suspend();
    EXPECT_THAT(Follow(kKeyboard, kKeyLeftAlt, 1), ElementsAre(0));
    Text("x");
    Input().Restore();
    EXPECT_THAT(Follow(kKeyboard, kKeyLeftAlt, 1), ElementsAre(0));
    EXPECT_EQ(Input().GetKey(), 0);
}

TEST_F(InputDeviceSDLTest, JoystickFillsItsAxesHatsAndButtons) {
    const VirtualJoystick stick;
    Frame();
    EXPECT_TRUE(Input().HasJoystick());

    SDL_JoystickSetVirtualAxis(stick.handle, 0, -32768);
    SDL_JoystickSetVirtualAxis(stick.handle, 9, 16384);
    SDL_JoystickSetVirtualAxis(stick.handle, 10, 32767);  // The last of each kind are more than the engine has.
    SDL_JoystickSetVirtualHat(stick.handle, 1, SDL_HAT_LEFTDOWN);
    SDL_JoystickSetVirtualHat(stick.handle, 4, SDL_HAT_UP);
    SDL_JoystickSetVirtualButton(stick.handle, 31, 1);
    SDL_JoystickSetVirtualButton(stick.handle, 32, 1);
    Frame();

    std::map<uint32_t, int32_t> active;
    for (uint32_t object = 0; object < kNumJoystickObjects; ++object) {
        if (const int32_t value = State(kJoystick, object))
            active[object] = value;
    }
    // Axes fill objects 0 to 9, scaled to -1000..1000, so 16384 gives 500. Four hats of four
    // directions follow from 10, which puts hat 1 at 14 to 17, and its diagonal sets two of them.
    // Buttons start at 26, so button 31 is 57.
    EXPECT_EQ(active, (std::map<uint32_t, int32_t>{{0, -1000}, {9, 500}, {15, 1}, {16, 1}, {57, 1}}));

    for (const int held : {1, 0}) {
        SDL_JoystickSetVirtualButton(stick.handle, 0, held);
        // A pump after each change makes the press and the release two events. With one pump at
        // the end SDL would compare only the final state and report nothing.
        SDL_PumpEvents();
    }
    EXPECT_THAT(Follow(kJoystick, kJoyFirstButton, 2), ElementsAre(1, 0));
}

TEST_F(InputDeviceSDLTest, UnpluggingOneJoystickLeavesTheOtherItsNumber) {
    // The optional lets the first stick be unplugged in mid-test, and std::in_place builds it
    // where it stays, as its rumble callback needs.
    std::optional<VirtualJoystick> first(std::in_place);
    const VirtualJoystick second;
    SDL_JoystickSetVirtualButton(first->handle, 0, 1);
    SDL_JoystickSetVirtualButton(second.handle, 0, 1);
    EXPECT_THAT(Follow(kJoystick, kJoyFirstButton, 1), ElementsAre(1));

    first.reset();
    // If the second stick moved up into the free number, its held button would read 1 here.
    EXPECT_THAT(Follow(kJoystick, kJoyFirstButton, 1), ElementsAre(0));
    EXPECT_EQ(State(kJoystick + 1, kJoyFirstButton), 1);
}

TEST_F(InputDeviceSDLTest, EffectsAddUpOnTheMotorsAndRunOut) {
    const ScopedResources resources;
    SteppedClock clock;
    const VirtualJoystick stick;
    WriteFile("drive.ini", "[Effect]\r\nduration = 2\r\nlow = 0\r\nhigh = 1\r\n");
    FiForceFeedback* drive = nullptr;
    FiForceFeedback* hit = nullptr;
    Input().CreateForceFeedback("ini:/drive", &drive);
    Input().CreateForceFeedback("hit", &hit);
    EXPECT_EQ(drive->Duration(), 2);

    drive->Start(FcForceFeedback::kStartNow, 0.25f, {});
    hit->Start(FcForceFeedback::kStartNow, 7, {});
    Frame();
    // The drive gives 0.25 of 65535 to the high motor, 16383. The hit adds full strength on the
    // low one and half on the high one, and 0.75 of 65535 is 49151. Its strength of 7 does not
    // carry the low motor past its maximum.
    EXPECT_THAT(stick.motors, ElementsAre(65535, 49151));

    clock.Advance(1s);
    Frame();
    // After one second the hit has run out, while the drive, with a duration of 2, still has a
    // second to go.
    EXPECT_THAT(stick.motors, ElementsAre(0, 16383));
    drive->Stop();
    Frame();
    EXPECT_THAT(stick.motors, ElementsAre(0, 0));
}

}  // namespace
