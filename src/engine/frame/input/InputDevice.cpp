/*
 * Answers reads of the input state by device word and object number, and queues typed characters.
 * A derived device fills the state arrays in Update; the code here clears, copies, compares and
 * reads them. A find spans two calls: StartFind takes a snapshot, later polls add up the mouse's
 * movement, and EndFind compares the fresh state with the snapshot. Whether a pointer shows is
 * settled frame by frame, between ShowPointer and EndFrame.
 */
#include "engine/frame/input/InputDevice.h"

#include "engine/frame/input/Errors.h"
#include "engine/utils/object/Device.h"

namespace {

/// The last entry of the keyboard's state cannot be read.
constexpr uint32_t kNumReadableKeys = 255;

// What a find takes for a deliberate movement.
constexpr int32_t kFindMouseTravel = 20;
constexpr int32_t kFindAxisChange = 100;
constexpr int32_t kFindAxisDeflection = 500;

bool ReadObject(std::span<const int32_t> objects, uint32_t object, int32_t& value) {
    if (object >= objects.size())
        return FDebugFail(InputError::kBadObject);
    value = objects[object];
    return true;
}

// Compares two moments only: a key pressed and let go between them goes unnoticed, as does one
// that is down in both. `before` must be at least as long as `now`.
std::optional<uint32_t> FirstNewlyDown(std::span<const int32_t> before, std::span<const int32_t> now,
                                       uint32_t first_button) {
    for (uint32_t object = first_button; object < now.size(); ++object) {
        if (FiInputDevice::IsDown(now[object]) && !FiInputDevice::IsDown(before[object]))
            return object;
    }
    return std::nullopt;
}

}  // namespace

ZELK_REGISTER_ABSTRACT(FiInputDevice);

FiInputDevice* FiInputDevice::m_p_instance = nullptr;
FcModuleObject<FiInputDevice> FiInputDevice::m_extension;

bool FiInputDevice::Create(const FcString& class_name) {
    return FCreateDevice(m_extension, class_name);
}

void FiInputDevice::Destroy() {
    FDestroyDevice(m_extension);
}

bool FiInputDevice::Initialise(const void*, bool windowed) {
    Flush();
    m_keyboard = {};
    m_mouse = {};
    m_joystick = {};
    m_windowed = windowed;
    m_find.start.reset();
    return true;
}

bool FiInputDevice::GetState(uint32_t device, uint32_t object, int32_t& value) const {
    if (!m_initialised)
        return FDebugFail(InputError::kNotInitialised);
    if (m_suspended)
        FDebugSignalError(InputError::kSuspended);

    // The low byte is the number and the bits above it the kind: 0x40002 is the third joystick.
    const uint32_t index = device & kDeviceIndexMask;
    if (device & KEYBOARD)
        return index == 0 && ReadObject(std::span(m_keyboard).first(kNumReadableKeys), object, value);
    if (device & MOUSE)
        return index == 0 ? ReadObject(m_mouse, object, value) : FDebugFail(InputError::kBadDeviceIndex);
    if (device & JOYSTICK)
        return index < kMaxJoysticks ? ReadObject(m_joystick[index], object, value)
                                     : FDebugFail(InputError::kBadDeviceIndex);
    return FDebugFail(InputError::kUnknownDevice);
}

char FiInputDevice::GetKey() const {
    return IsDelivering() && m_key_read != m_key_write ? m_key_queue[m_key_read++] : '\0';
}

void FiInputDevice::PutKey(char character) {
    if (!IsDelivering())
        return;
    m_key_queue[m_key_write++] = character;
    // Equal positions mean an empty queue, so a full one gives up its oldest character. With read
    // at 0 and write at 255, write wraps to 0 and read moves to 1, leaving 255 characters.
    if (m_key_write == m_key_read)
        ++m_key_read;
}

void FiInputDevice::Flush() {
    m_key_queue = {};
    m_key_write = 0;
    m_key_read = 0;
}

bool FiInputDevice::StartFind() {
    if (!CheckDelivering())
        return false;
    // Polled before the copy, so that a key already down at this moment is in the snapshot and is
    // not reported as the player's choice.
    Update();
    m_find.start = std::make_unique<sSnapshot>(sSnapshot{m_keyboard, m_mouse, m_joystick});
    m_mouse_motion = {};
    return true;
}

bool FiInputDevice::EndFind(uint32_t& device, uint32_t& object) {
    if (!m_find.start || !CheckDelivering())
        return false;
    // This poll must come before the snapshot is moved out, because mouse movement is added up
    // only while there is one.
    Update();

    const std::unique_ptr<sSnapshot> before = std::move(m_find.start);
    // The order decides when several have a result: a button beats the mouse, and the mouse beats
    // a joystick.
    for (const auto& found : {FindPressedButton(*before), FindMouseMovement(), FindJoystickMovement(*before)}) {
        if (found) {
            device = found->device;
            object = found->object;
            return true;
        }
    }
    return false;
}

void FiInputDevice::ShowPointer() {
    if (!m_p_instance)
        return;
    m_p_instance->m_pointer_shown_in_frame = true;
    if (!std::exchange(m_p_instance->m_pointer_shown, true))
        m_p_instance->OnPointerShown();
}

void FiInputDevice::EndFrame() {
    // Each frame has to ask again: if frame 1 calls ShowPointer and frame 2 does not, the pointer
    // counts as shown until frame 2 ends.
    if (m_p_instance)
        m_p_instance->m_pointer_shown = std::exchange(m_p_instance->m_pointer_shown_in_frame, false);
}

void FiInputDevice::AccumulateMouseMotion() {
    if (!m_find.start)
        return;
    for (uint32_t axis = 0; axis < kNumMouseMotionAxes; ++axis)
        m_mouse_motion[axis] += m_mouse[axis];
}

bool FiInputDevice::CheckDelivering() const {
    return IsDelivering() || FDebugFail(m_initialised ? InputError::kSuspended : InputError::kNotInitialised);
}

std::optional<FiInputDevice::sInput> FiInputDevice::FindPressedButton(const sSnapshot& before) const {
    if (const auto key = FirstNewlyDown(before.keyboard, m_keyboard, 0))
        return sInput{KEYBOARD, *key};
    // The search skips the movement axes, whose odd values would pass for a button that is down.
    if (const auto button = FirstNewlyDown(before.mouse, m_mouse, kMouseButton1))
        return sInput{MOUSE, *button};
    for (uint32_t stick = 0; stick < kMaxJoysticks; ++stick) {
        if (const auto button = FirstNewlyDown(before.joystick[stick], m_joystick[stick], kJoyFirstButton))
            return sInput{JOYSTICK + stick, *button};
    }
    return std::nullopt;
}

std::optional<FiInputDevice::sInput> FiInputDevice::FindMouseMovement() const {
    // The sums are signed, so 30 one way and 30 back give 0, while two polls of 12 give 24 and
    // pass the limit of 20.
    const auto longest = std::ranges::max_element(m_mouse_motion, {}, [](int32_t travel) { return std::abs(travel); });
    if (std::abs(*longest) <= kFindMouseTravel)
        return std::nullopt;
    return sInput{MOUSE, static_cast<uint32_t>(longest - m_mouse_motion.begin())};
}

// An axis must have changed by more than 100 and also stand more than 500 from zero. Going from 0
// to 600 passes; 450 to 520 changes by only 70, and 0 to 300 stops short of 500.
std::optional<FiInputDevice::sInput> FiInputDevice::FindJoystickMovement(const sSnapshot& before) const {
    int32_t largest_change = 0;
    int32_t deflection = 0;
    uint32_t moved_axis = 0;
    for (uint32_t stick = 0; stick < kMaxJoysticks; ++stick) {
        for (uint32_t axis = 0; axis < kNumJoystickAxes; ++axis) {
            const int32_t change = std::abs(m_joystick[stick][axis] - before.joystick[stick][axis]);
            if (change > largest_change) {
                largest_change = change;
                deflection = std::abs(m_joystick[stick][axis]);
                moved_axis = axis;
            }
        }
        if (largest_change > kFindAxisChange && deflection > kFindAxisDeflection)
            return sInput{JOYSTICK + stick, moved_axis};
    }
    return std::nullopt;
}
