/*
 * Checks how the input mapper turns device state into command messages. A test loads a scheme that
 * binds inputs to commands, registers listeners for a command with the events they want, changes
 * the fake device and runs frames; each listener collects the values sent to it until they are
 * taken. Order matters throughout: the mapper compares each frame with the one before, and which
 * command it met first can decide which is handled first. The last test sends an axis message
 * through an archive.
 */
#include "engine/utils/archive/BitArchive.h"
#include "tests/engine/frame/input/MapperFixture.h"
#include "tests/support/SteppedClock.h"

namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::ElementsAre;
using testing::FloatEq;
using testing::IsEmpty;

constexpr uint32_t kPressed = FcInputMapper::PRESSED;
constexpr uint32_t kReleased = FcInputMapper::RELEASED;
constexpr uint32_t kHeld = FcInputMapper::HELD;
constexpr uint32_t kUp = FcInputMapper::UP;
// With all four flags a button command sends exactly one message a frame, so the list reads as a
// timeline.
constexpr uint32_t kEveryFrame = kPressed | kReleased | kHeld | kUp;

using InputMapperTest = MapperFixture;

TEST_F(InputMapperTest, ButtonReportsTheEventsAskedFor) {
    Load("[Fire]\nKeyboard, Space\nMouse, MouseButton1\n");
    Listener all("Fire", kEveryFrame);
    Listener releases("Fire", kReleased);

    m_input->RunFrame();
    m_input->Press(kKeySpace);
    m_input->RunFrame();
    m_input->Release(kKeySpace);
    // The space bar goes up in the same frame as the click, so the command stays held. Only the
    // next frame, with neither down, releases it.
    m_input->Click();
    m_input->RunFrame();
    m_input->RunFrame();
    m_input->RunFrame();

    EXPECT_THAT(all.Take(), ElementsAre(kUp, kPressed, kHeld, kReleased, kUp));
    EXPECT_THAT(releases.Take(), ElementsAre(kReleased));
}

TEST_F(InputMapperTest, HeldButtonRepeatsAfterTheInitialDelay) {
    SteppedClock clock;
    clock.StartTimers(30ms);
    Load("[Next]\nKeyboard, Down\n");
    Listener next("Next", FcInputMapper::REPEAT);

    m_input->Press(kKeyDown);
    std::vector<int> times;
    // Frames fall on multiples of 30 ms. The first repeat comes at 510, as the frame at 480 is
    // still too early, and the later ones are four frames, or 120 ms, apart.
    for (int time = 0; time < 800; time += 30) {
        clock.RunFrames(1, 30ms);
        if (Frame(next) == std::vector<float>{0x100})
            times.push_back(time);
    }
    EXPECT_THAT(times, ElementsAre(0, 510, 630, 750));
}

TEST_F(InputMapperTest, AxisActsAsAButtonFromHalfDeflection) {
    Load("[On]\nJoystick2, JoyYAxis\n[Off]\nJoystick2, JoyYAxis, Inverse\n");
    Listener on("On", kPressed | kHeld);
    Listener off("Off", kPressed | kHeld);
    for (const int32_t position : {499, 500, -499, -600}) {
        m_input->SetJoystick(1, kJoyY, position);
        // Asking for both pressed and held gives one message in any frame in which the command is
        // down, whether or not it was down before. The sign does not matter, so -600 counts as
        // much as 600, and the inverse binding is down exactly when the plain one is not.
        EXPECT_EQ(Frame(on).size(), std::abs(position) >= 500) << position;
        EXPECT_EQ(off.Take().size(), std::abs(position) < 500) << position;
    }
}

TEST_F(InputMapperTest, AxisSumsItsScaledBindingsAndClamps) {
    Load("[Yaw]\nKeyboard, Right\nKeyboard, Left, Inverse\nJoystick1, JoyXAxis\nMouse, MouseXAxis\n");
    Listener yaw("Yaw", FcInputMapper::AXIS);
    Listener second("Yaw", FcInputMapper::AXIS);
    // Asking for an axis and a position together yields no messages at all, as the last check
    // shows.
    Listener both_kinds("Yaw", FcInputMapper::AXIS | FcInputMapper::POSITION);

    m_input->MoveMouseBy(-2, 0);
    // Seven mouse counts make a full deflection. The movement lasts one frame, so it is absent
    // from the sums below.
    EXPECT_THAT(Frame(yaw), ElementsAre(FloatEq(-2.0f / 7)));
    m_input->SetJoystick(0, kJoyX, 250);
    EXPECT_THAT(Frame(yaw), ElementsAre(FloatEq(0.25f)));
    m_input->Press(kKeyLeft);
    // 250 of 1000 on the stick is 0.25, and the inverted key takes away 1.
    EXPECT_THAT(Frame(yaw), ElementsAre(FloatEq(-0.75f)));
    m_input->Release(kKeyLeft);
    m_input->Press(kKeyRight);
    // 0.25 + 1 is cut to 1.
    EXPECT_THAT(Frame(yaw), ElementsAre(1));

    EXPECT_EQ(second.Take().size(), 4u);
    EXPECT_THAT(both_kinds.Take(), IsEmpty());
}

TEST_F(InputMapperTest, PositionIsTheRawSum) {
    Load("[X]\nMouse, MouseAbsXAxis\nMouse, MouseAbsYAxis, Inverse\nKeyboard, A\nJoystick9, JoyXAxis\n");
    Listener x("X", FcInputMapper::POSITION);
    m_input->MoveMouseTo(600, 40);
    m_input->Press(kKeyA);
    // 600 - 40 + 1 = 561, neither scaled nor clamped. The binding to a ninth joystick adds
    // nothing.
    EXPECT_THAT(Frame(x), ElementsAre(561));
}

TEST_F(InputMapperTest, GreaterModifiersTakeTheInputWhicheverCommandComesFirst) {
    for (const bool specific_first : {true, false}) {
        SCOPED_TRACE(specific_first);
        // The mapper must start empty, or it would still know the commands in the order of the
        // previous round.
        FcInputMapper::Destroy();
        // A section without bindings is enough to make a command known, so this line alone settles
        // which of the two comes first.
        Load(specific_first ? "[Specific]\n" : "[Plain]\n");
        Load("[Plain]\nKeyboard, A\n[Specific]\nKeyboard, A, Ctrl\n");
        Listener plain("Plain", kPressed | kHeld);
        Listener specific("Specific", kPressed | kHeld);

        // From the frame of the press, whichever command the mapper met first.
        m_input->Press(kKeyRightControl);
        m_input->Press(kKeyA);
        EXPECT_THAT(Frame(plain), IsEmpty());
        EXPECT_THAT(Frame(plain), IsEmpty());
        // One message for each of the two frames that the plain listener ran.
        EXPECT_THAT(specific.Take(), ElementsAre(kPressed, kHeld));

        // Ctrl let go first, the key held on is still the one that the specific command took: it does not also
        // become a press of the plain one. Pressed again alone, it is the plain command's.
        m_input->Release(kKeyRightControl);
        // A frame with the key still held on its own, in which nothing may reach the plain
        // command.
        m_input->RunFrame();
        EXPECT_THAT(Frame(plain), IsEmpty());
        EXPECT_THAT(specific.Take(), IsEmpty());
        m_input->Release(kKeyA);
        m_input->RunFrame();
        m_input->Press(kKeyA);
        EXPECT_THAT(Frame(plain), ElementsAre(kPressed));
        EXPECT_THAT(specific.Take(), IsEmpty());
        m_input->Release(kKeyA);
        m_input->RunFrame();

        // The same, with the plain command unread while the keys go up, as a page's keys are while it is closed:
        // its first press when it is read again is still its own.
        m_input->Press(kKeyRightControl);
        m_input->Press(kKeyA);
        m_input->RunFrame();
        // From here until it is registered again nobody listens to the plain command, so the
        // release of the keys passes without it.
        Mapper().UnregisterRecipient(plain.ID());
        m_input->Release(kKeyRightControl);
        m_input->Release(kKeyA);
        m_input->RunFrame();
        ASSERT_TRUE(Mapper().Register(plain.ID(), "Plain", 42, kPressed | kHeld));
        m_input->Press(kKeyA);
        EXPECT_THAT(Frame(plain), ElementsAre(kPressed));
    }
}

TEST_F(InputMapperTest, CommandsThatOutrankEachOtherOnTwoKeysStillLoadAndEachTakesOne) {
    // Neither can come first for both keys: one of them sees the other's key alone for the first frame.
    Load("[One]\nKeyboard, A\nKeyboard, B, Ctrl\n[Two]\nKeyboard, B\nKeyboard, A, Ctrl\n");
    Listener one("One", kPressed);
    Listener two("Two", kPressed);
    m_input->Press(kKeyLeftControl);
    m_input->Press(kKeyB);
    // The second frame gives the command that was handled too early a chance to settle. The checks
    // ask only that a press is among the messages, not that it is the only one.
    m_input->RunFrame();
    m_input->RunFrame();
    EXPECT_THAT(one.Take(), Contains(kPressed));
    // Ctrl is still down, so the other key now belongs to the other command.
    m_input->Release(kKeyB);
    m_input->Press(kKeyA);
    m_input->RunFrame();
    m_input->RunFrame();
    EXPECT_THAT(two.Take(), Contains(kPressed));
}

TEST_F(InputMapperTest, ModifiedBindingReplacesThePlainOneOfItsOwnCommand) {
    Load("[Zoom]\nKeyboard, Z\nKeyboard, Z, Shift, Inverse\n");
    Listener zoom("Zoom", FcInputMapper::AXIS);
    m_input->Press(kKeyZ);
    EXPECT_THAT(Frame(zoom), ElementsAre(1));
    m_input->Press(kKeyLeftShift);
    // Exactly -1: had the plain binding still counted, the sum would be 0.
    EXPECT_THAT(Frame(zoom), ElementsAre(-1));
}

TEST_F(InputMapperTest, SchemeModifierReachesCommandsThatWereKnownBeforeIt) {
    // Makes the command known while Shift2 has no binding yet, so the next load has to connect the
    // two.
    Load("[Eject]\n");
    Load("[Eject]\nKeyboard, E, Shift2\n[SHIFT2]\nJoystick1, JoyButton1, Shift1\n");
    Listener eject("Eject", kEveryFrame);

    m_input->Press(kKeyE);
    EXPECT_THAT(Frame(eject), ElementsAre(kUp));
    m_input->SetJoystick(0, kJoyFirstButton, 1);
    // The key was down already. Completing the combination with the modifier counts as a press,
    // and letting go of the modifier alone counts as a release. The Shift1 on the modifier's own
    // line does not have to be held.
    EXPECT_THAT(Frame(eject), ElementsAre(kPressed));
    EXPECT_THAT(Frame(eject), ElementsAre(kHeld));
    m_input->SetJoystick(0, kJoyFirstButton, 0);
    EXPECT_THAT(Frame(eject), ElementsAre(kReleased));
}

TEST_F(InputMapperTest, IgnoredKeyboardLeavesTheOtherDevices) {
    Load("[Fire]\nKeyboard, Space\nMouse, MouseButton1\n");
    Listener fire("Fire", kEveryFrame);
    Mapper().SetIgnoreKeyboard(true);
    m_input->Press(kKeySpace);
    // The command is still reported as up instead of falling silent.
    EXPECT_THAT(Frame(fire), ElementsAre(kUp));
    m_input->Click();
    EXPECT_THAT(Frame(fire), ElementsAre(kPressed));
}

TEST_F(InputMapperTest, RegistrationsKeepTheirFirstFlagsAndOutliveSchemes) {
    Load("[Fire]\nKeyboard, A\n");
    Listener fire("Fire", kPressed);
    // Command names are matched by case, so this one is unknown and is refused.
    EXPECT_FALSE(Mapper().Register(fire.ID(), "fire", 0, kPressed));
    // Succeeds, but the flags of the first registration stay in force: no message for the command
    // being up arrives later.
    EXPECT_TRUE(Mapper().Register(fire.ID(), "Fire", 0, kUp));

    Load("[Other]\nKeyboard, A\n");
    m_input->Press(kKeyA);
    EXPECT_THAT(Frame(fire), IsEmpty());
    Load("[Fire]\nKeyboard, A\n");
    // The registration outlived a scheme without the command. The key has been down since before
    // this load, yet it counts as a press, because the command was not bound until now.
    EXPECT_THAT(Frame(fire), ElementsAre(kPressed));
}

TEST_F(InputMapperTest, HandlersMayUnregisterAndLoadSchemes) {
    // Makes First known before Second, so that its handlers run while Second is still waiting for
    // its turn in the frame.
    Load("[First]\nKeyboard, A\n");
    Load("[First]\nKeyboard, A\n[Second]\nKeyboard, A\n");
    Listener meddler("First", kEveryFrame);
    Listener removed("First", kEveryFrame);
    Listener bystander("First", kEveryFrame);
    Listener later("Second", kEveryFrame);
    // Runs in the middle of sending messages, on the first press. It removes its own listener and
    // one that has not been reached yet, then loads a scheme that adds two modifiers and leaves
    // First without a binding.
    meddler.on_message = [&] {
        Mapper().UnregisterRecipient(meddler.ID());
        Mapper().Unregister(removed.ID(), "First");
        Load("[shift1]\nKeyboard, B\n[shift2]\nKeyboard, C\n[Second]\nKeyboard, A\n");
    };

    m_input->Press(kKeyA);
    m_input->RunFrame();
    m_input->RunFrame();
    EXPECT_THAT(meddler.Take(), ElementsAre(kPressed));
    // Not even the message of the frame in which it was removed arrives.
    EXPECT_THAT(removed.Take(), IsEmpty());
    // The press is still delivered in that frame. In the next one the command has no binding,
    // which counts as a release although the key is down.
    EXPECT_THAT(bystander.Take(), ElementsAre(kPressed, kReleased));
    EXPECT_THAT(later.Take(), ElementsAre(kPressed, kHeld));
}

TEST_F(InputMapperTest, AxisMessageTravelsThroughAnArchive) {
    FcBitArchive stored(FcArchive::eMode::Store);
    FmInputAxis(7, -0.5f).Serialise(stored);
    ASSERT_EQ(stored.ByteCount(), 13u);
    // After 5 leading bytes come the command and the value, 4 bytes each with the lowest first: 7,
    // then -0.5, which is 0xBF000000.
    EXPECT_THAT(std::vector(stored.Bytes() + 5, stored.Bytes() + 13), ElementsAre(7, 0, 0, 0, 0, 0, 0, 0xBF));

    // Created from its number alone, the message has its sender already, but its command and value
    // come only from Serialise().
    const FcPtr<FmBase> message = FcMessageRegistry::Instance().CreateMessage(0xA0003);
    EXPECT_EQ(message->Sender(), Mapper().ID());
    EXPECT_TRUE(message->IsKindOf(0xA0001));
    FcBitArchive loaded(FcArchive::eMode::Load);
    loaded.SetBits(stored.Bytes(), stored.BitCount());
    message->Serialise(loaded);
    EXPECT_EQ(FCast<FmInputAxis>(message)->Command(), 7u);
    EXPECT_EQ(FCast<FmInputAxis>(message)->Value(), -0.5f);
}

}  // namespace
