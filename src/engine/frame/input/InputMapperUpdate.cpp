// The mapper's work in each frame: from the device's state to messages.

#include "engine/frame/input/InputDevice.h"
#include "engine/frame/input/InputMapper.h"
#include "engine/utils/native/Time.h"

namespace {

// A raw value of 1000 is full deflection.
constexpr float kJoystickAxisScale = 0.001f;
// Seven units are full deflection, so 3 gives about 0.43.
constexpr float kMouseAxisScale = 1.0f / 7;
/// How far an axis has to move to count as a pressed button.
constexpr int32_t kButtonThreshold = 500;

// The left and right keys share a bit, so either one sets it.
constexpr struct {
    FeKey key;
    uint32_t modifier;
} kModifierKeys[] = {
    {kKeyLeftShift, FcInputMapper::SHIFT},  {kKeyRightShift, FcInputMapper::SHIFT},
    {kKeyLeftControl, FcInputMapper::CTRL}, {kKeyRightControl, FcInputMapper::CTRL},
    {kKeyLeftAlt, FcInputMapper::ALT},      {kKeyRightAlt, FcInputMapper::ALT},
};

/// 0 for what cannot be read.
int32_t ReadState(uint32_t device, uint32_t object) {
    int32_t value = 0;
    if (const FiInputDevice* input = FiInputDevice::Instance())
        input->GetState(device, object, value);
    return value;
}

// Reads the device directly and not through bindings, so m_ignore_keyboard does not stop modifier
// keys from counting.
uint32_t HeldModifierKeys() {
    uint32_t held = 0;
    for (const auto& [key, modifier] : kModifierKeys) {
        if (FiInputDevice::IsDown(ReadState(FiInputDevice::KEYBOARD, key)))
            held |= modifier;
    }
    return held;
}

template <typename Message, typename Value>
void Send(uint32_t recipient, uint32_t index, Value value) {
    FcRegistry::Instance().DispatchMessage(recipient, FMakePtr<Message>(index, value));
}

}  // namespace

void FcInputMapper::Update() {
    // Starts afresh, which drops the bits that OnMessage added since the last Update. A shift
    // command therefore has to send its message again in each frame in which its modifier is to
    // count.
    m_modifiers = MODIFIER_COMMAND | HeldModifierKeys();

    // A handler that loads a scheme reorders the list, though the commands themselves stay.
    std::vector<tCommand*> commands(m_commands.Count());
    // Plain pointers are enough, as m_commands goes on owning the commands.
    std::ranges::transform(m_commands, commands.begin(), [](const auto& command) { return command.get(); });
    for (tCommand* command : commands) {
        if (!command->recipients.empty()) {
            Evaluate(*command);
            continue;
        }
        // No one reads the command, so none would see its keys let go: what another binding took is given back
        // now, or the first press after its next registration would still count as taken.
        for (tInputID& binding : command->bindings)
            binding.taken = false;
    }
}

// The mapper is itself the recipient of "shift1" to "shift4", with the modifier as the index.
void FcInputMapper::OnMessage(FcPtr<FmBase> message) {
    if (message->ID() == FmInputButton::kID)
        m_modifiers |= FCast<FmInputButton>(message)->Command();
}

// Works out each kind of value at most once, when the first recipient that wants it comes up, and
// sends the result to all recipients of that kind. A second EvaluateButton in the same frame would
// find no change and advance the repeat timer twice.
void FcInputMapper::Evaluate(tCommand& command) {
    // A copy, since a handler may change the command's own list while messages are being sent.
    const std::vector<tRecipient> recipients = command.recipients;
    const auto for_each_remaining = [&](auto deliver) {
        for (const tRecipient& to : recipients) {
            // Checked against the live list before each delivery, so a recipient that an earlier
            // handler removed gets nothing more. One that was added is not in the copy and waits
            // for a later Evaluate.
            if (std::ranges::count(command.recipients, to))
                deliver(to);
        }
    };

    bool axis_done = false;
    bool position_done = false;
    bool button_done = false;
    for (const tRecipient& asking : recipients) {
        if (asking.flags & AXIS) {
            if (std::exchange(axis_done, true))
                continue;
            // The capture is evaluated before the first delivery, so a handler cannot change the
            // value that later recipients get.
            for_each_remaining([value = EvaluateAxis(command)](const tRecipient& to) {
                if (to.flags == AXIS)
                    Send<FmInputAxis>(to.recipient, to.index, value);
            });
        } else if (asking.flags & POSITION) {
            if (std::exchange(position_done, true))
                continue;
            for_each_remaining([value = EvaluatePosition(command)](const tRecipient& to) {
                if (to.flags == POSITION)
                    Send<FmInputPosition>(to.recipient, to.index, value);
            });
        } else if (!std::exchange(button_done, true)) {
            for_each_remaining([events = EvaluateButton(command)](const tRecipient& to) {
                // A recipient gets only the events it asked for, and no message if none apply: one
                // that wants just PRESSED hears nothing while the command is held.
                if (to.flags & events)
                    Send<FmInputButton>(to.recipient, to.index, to.flags & events);
            });
        }
    }

    // A mark from TakePrecedence lasts for one evaluation. To act within the same frame, the
    // command that shadows this one has to come earlier in m_commands.
    for (tInputID& binding : command.bindings)
        binding.suppressed = false;
}

// Adds up all bindings, so a key and its INVERSE counterpart cancel out when both are held. Two
// sticks at 0.8 each are clamped to 1.
float FcInputMapper::EvaluateAxis(tCommand& command) {
    float sum = 0;
    for (const tInputID& binding : command.bindings) {
        // A digital binding reads 0 or 1 and needs no scale, whereas a joystick axis at 500 adds
        // 0.5.
        const float analogue_scale = binding.device == FiInputDevice::MOUSE ? kMouseAxisScale : kJoystickAxisScale;
        sum += static_cast<float>(binding.TakeSignedValue()) * (binding.digital ? 1 : analogue_scale);
    }
    return std::clamp(sum, -1.0f, 1.0f);
}

// Unlike EvaluateAxis, neither scales nor clamps the sum.
int32_t FcInputMapper::EvaluatePosition(tCommand& command) {
    int32_t sum = 0;
    for (const tInputID& binding : command.bindings)
        sum += binding.TakeSignedValue();
    return sum;
}

uint32_t FcInputMapper::EvaluateButton(tCommand& command) {
    bool down = false;
    // Must not stop at the first binding that is down: TakeIsDown also updates `taken` and
    // suppresses the shadowed bindings.
    for (const tInputID& binding : command.bindings)
        down |= binding.TakeIsDown();

    // The press itself counts as the first REPEAT, and the timer then holds the next one back for
    // the initial delay.
    if (std::exchange(command.down, down) != down) {
        command.timer = m_initial_delay;
        return down ? PRESSED | REPEAT : RELEASED;
    }
    if (!down)
        return UP;

    command.timer -= FnTimeWin32::AppDeltaTimeSeconds();
    if (command.timer > 0)
        return HELD;
    // The timer is set anew, not added to, so a long frame gives one repeat and not several. With
    // a delay of 0.5 s, a period of 0.1 s and frames of 0.04 s, the first repeat comes 13 frames
    // after the press and the others every third frame.
    command.timer = m_repeat_period;
    return HELD | REPEAT;
}

int32_t FcInputMapper::tInputID::TakeSignedValue() const {
    if (suppressed || !IsActive())
        return 0;
    // Done even when the value is 0: an active axis binding suppresses what it shadows whether or
    // not it is deflected.
    TakePrecedence();
    return modifiers & INVERSE ? -Value() : Value();
}

bool FcInputMapper::tInputID::TakeIsDown() const {
    // An inactive binding is not down even with INVERSE, suppresses nothing and keeps `taken` as
    // it was.
    if (!IsActive())
        return false;
    // Value gives 0 or 1 for a digital binding. An axis counts in either direction, so -600 is
    // down as well.
    const bool down = std::abs(Value()) >= (digital ? 1 : kButtonThreshold);
    // Once taken, an input stays so until it is let go. Where Ctrl+S shadows plain S, letting go
    // of Ctrl first does not make the S that is still held fire its own command.
    taken = down && (taken || suppressed);
    const bool pressed = down && !taken;
    TakePrecedence();
    return modifiers & INVERSE ? !pressed : pressed;
}

bool FcInputMapper::tInputID::IsActive() const {
    const bool ignored = m_ignore_keyboard && device == FiInputDevice::KEYBOARD;
    // All required bits must be set, but further ones do no harm: a binding that needs CTRL is
    // also active with CTRL and SHIFT held. Shadowing is what keeps the less specific binding
    // quiet.
    return !ignored && (m_modifiers & Conditions()) == Conditions();
}

int32_t FcInputMapper::tInputID::Value() const {
    const int32_t value = ReadState(device, object);
    return digital ? FiInputDevice::IsDown(value) : value;
}

// Marks the bindings to the same input in the commands that this one shadows. The mark is only
// ever added here, so a binding that does not match keeps one set by another command.
void FcInputMapper::tInputID::TakePrecedence() const {
    for (tCommand* command : shadowed) {
        for (tInputID& other : command->bindings)
            other.suppressed |= IsSameInput(other);
    }
}
