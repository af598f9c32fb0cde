/*
 * Checks creation of the input device by class name, its queue of typed characters, its state
 * queries and the search for the input that a player uses. The tests drive a fake device: they
 * press or move something, let the device poll, and compare what the interface reports.
 * StartFind() marks what is already down, and EndFind() reports the strongest input that is new
 * since then.
 */
#include <gmock/gmock.h>

#include "engine/frame/input/InputDevice.h"
#include "tests/support/FakeInputDevice.h"
#include "tests/support/TraceCapture.h"

namespace {

constexpr uint32_t kKeyboard = FiInputDevice::KEYBOARD;
constexpr uint32_t kMouse = FiInputDevice::MOUSE;
constexpr uint32_t kJoystick = FiInputDevice::JOYSTICK;

using Input = std::pair<uint32_t, uint32_t>;

class InputDeviceTest : public testing::Test {
protected:
    std::string TakeTyped() {
        std::string typed;
        // A zero means that the queue is empty. Reading removes the characters, so a second call
        // starts with whatever was typed after the first.
        while (const char character = m_input->GetKey())
            typed += character;
        return typed;
    }

    /// What a find reports when the player does that during it.
    std::optional<Input> Find(const std::function<void()>& action) {
        // The action may leave out Update(), because EndFind() notices changes that no earlier
        // poll has seen.
        EXPECT_TRUE(m_input->StartFind());
        action();
        Input found;
        return m_input->EndFind(found.first, found.second) ? std::optional(found) : std::nullopt;
    }

    ScopedDevice<FakeInputDevice> m_input;
};

TEST(DeviceCreation, KeepsOnlyAnImplementationOfTheInterface) {
    const TraceCapture trace;
    ASSERT_TRUE(FiInputDevice::Create("FakeInputDevice"));
    // Noted while the device exists, so that its end can be checked after Destroy().
    const uint32_t id = FiInputDevice::Instance()->ID();
    EXPECT_THAT(trace.Text(), testing::HasSubstr(R"(implement "FiInputDevice" with class "FakeInputDevice"...)"));
    EXPECT_THAT(trace.Text(), testing::HasSubstr("Device creation succeeded"));
    FiInputDevice::Destroy();
    EXPECT_FALSE(FObjectExists(id));

    // A refused name must leave no instance behind, or later callers would be given a device that
    // was never accepted.
    for (const char* name : {"FakeSoundDevice", "FiInputDevice", "NoSuchClass", "nomodule.NoSuchClass"}) {
        EXPECT_FALSE(FiInputDevice::Create(name)) << name;
        EXPECT_EQ(FiInputDevice::Instance(), nullptr);
    }
    EXPECT_THAT(trace.Text(), testing::HasSubstr("Device creation failed"));
}

TEST_F(InputDeviceTest, QueueKeepsTheNewest255Characters) {
    // 2 + 253 + 1 = 256 characters, one too many, so the oldest is dropped. The repeated character
    // is negative where char is signed, and it must neither end the reading nor change on the way.
    m_input->Type("ab" + std::string(253, '\xe9') + "z");
    EXPECT_EQ(TakeTyped(), "b" + std::string(253, '\xe9') + "z");

    m_input->Type("gone");
    m_input->Flush();
    EXPECT_EQ(TakeTyped(), "");
}

TEST_F(InputDeviceTest, SuspendedQueueNeitherGivesNorTakes) {
    m_input->Type("a");
    m_input->Suspend();
    m_input->Type("b");
    // The "a" is withheld and not lost, while the "b" typed during the suspension is gone for
    // good.
    EXPECT_EQ(TakeTyped(), "");
    m_input->Restore();
    EXPECT_EQ(TakeTyped(), "a");
}

TEST_F(InputDeviceTest, GetStateChecksDeviceAndObject) {
    // Each limit is tried from both sides: the last valid object is 254 on the keyboard, 8 on the
    // mouse and 57 on a joystick, and the last joystick is the eighth. One row is refused without
    // any error being set.
    const struct {
        uint32_t device, object;
        bool readable;
        uint32_t error;
    } cases[] = {
        {kKeyboard, 254, true, 0},    {kKeyboard, 255, false, 0xA0002}, {kKeyboard + 1, 1, false, 0},
        {kMouse, 8, true, 0},         {kMouse, 9, false, 0xA0002},      {kMouse + 1, 0, false, 0xA0001},
        {kJoystick + 7, 57, true, 0}, {kJoystick, 58, false, 0xA0002},  {kJoystick + 8, 0, false, 0xA0001},
        {0x80000, 0, false, 0xA0004},
    };
    // Drops an error that an earlier test may have left, since the first row expects none.
    FDebugLastError();
    for (const auto& read : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << read.device << " " << std::dec << read.object);
        int32_t value = -1;
        EXPECT_EQ(m_input->GetState(read.device, read.object, value), read.readable);
        // A refused read must leave the caller's value alone.
        EXPECT_EQ(value, read.readable ? 0 : -1);
        EXPECT_EQ(FDebugLastError(), read.error);
    }
}

TEST_F(InputDeviceTest, SuspendedDeviceStillAnswersAndTerminatedOneDoesNot) {
    m_input->SetJoystick(2, kJoyRZ, -300);
    // Polls the position while the device is still active; the value read during the suspension is
    // this one.
    m_input->Update();
    m_input->Suspend();
    int32_t value = 0;
    EXPECT_TRUE(m_input->GetState(kJoystick + 2, kJoyRZ, value));
    EXPECT_EQ(value, -300);
    // The read succeeds and yet sets an error, so the return value alone decides whether the value
    // can be used.
    EXPECT_EQ(FDebugLastError(), 0xA000Au);

    m_input->Terminate();
    EXPECT_FALSE(m_input->GetState(kJoystick + 2, kJoyRZ, value));
    EXPECT_EQ(FDebugLastError(), 0xA0009u);
}

TEST_F(InputDeviceTest, FindPrefersKeysThenButtonsThenMovement) {
    // Each round presses one thing more, but only the newest is new.
    m_input->Press(kKeyA);
    const auto move = [&] { m_input->MoveMouseBy(30, -40); };
    // Of several movements the greatest on the mouse wins here, 40 against 30 whatever the sign,
    // even though a joystick axis moved too.
    EXPECT_EQ(Find([&] { move(), m_input->SetJoystick(0, kJoyX, 900); }), Input(kMouse, kMouseY));
    EXPECT_EQ(Find([&] { move(), m_input->SetJoystick(3, 30, 1); }), Input(kJoystick + 3, 30));
    // Both are buttons, and the mouse goes before the joystick.
    EXPECT_EQ(Find([&] { m_input->SetJoystick(0, 26, 1), m_input->Press(kMouseButton2); }), Input(kMouse, 6));
    EXPECT_EQ(Find([&] { m_input->Press(kMouseButton1), m_input->Press(kKeyZ); }), Input(kKeyboard, kKeyZ));
    // A hat alone does not count as something found.
    EXPECT_EQ(Find([&] { m_input->SetJoystick(0, FJoystickHat(0, kHatUp), 1); }), std::nullopt);
}

TEST_F(InputDeviceTest, FindIgnoresSmallMovements) {
    const auto move_mouse_over_two_polls = [&](int32_t second) {
        // The Update() in between splits the movement over two polls. Neither half is enough, but
        // their sum is: 20 is ignored and 21 is found.
        return Find([&] { m_input->MoveMouseBy(10, 0), m_input->Update(), m_input->MoveMouseBy(second, 0); });
    };
    EXPECT_EQ(move_mouse_over_two_polls(10), std::nullopt);
    EXPECT_EQ(move_mouse_over_two_polls(11), Input(kMouse, kMouseX));

    const auto move_axis = [&](int32_t from, int32_t to) {
        m_input->SetJoystick(1, kJoyU, from);
        return Find([&] { m_input->SetJoystick(1, kJoyU, to); });
    };
    // A change of 150 is not enough here, though it is below, where it ends at -600. The change of
    // 100 that ends at 900 is not enough either, so both the distance travelled and the final
    // position matter.
    EXPECT_EQ(move_axis(250, 400), std::nullopt);
    EXPECT_EQ(move_axis(800, 900), std::nullopt);
    EXPECT_EQ(move_axis(-450, -600), Input(kJoystick + 1, kJoyU));
}

TEST_F(InputDeviceTest, FindSurvivesSuspensionAndEndsOnce) {
    Input found;
    EXPECT_FALSE(m_input->EndFind(found.first, found.second));

    m_input->StartFind();
    m_input->Press(kKeyF1);
    m_input->Suspend();
    // A failed end during the suspension leaves the find open, so it can still succeed after
    // Restore().
    EXPECT_FALSE(m_input->EndFind(found.first, found.second));
    m_input->Restore();
    EXPECT_TRUE(m_input->EndFind(found.first, found.second));

    m_input->Press(kKeyF2);
    // The successful end has closed the find, and a new key changes nothing until StartFind() is
    // called again.
    EXPECT_FALSE(m_input->EndFind(found.first, found.second));
}

}  // namespace
