#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/frame/input/InputCodes.h"
#include "engine/utils/object/ModuleObject.h"

class FiForceFeedback;

/// The keyboard, the mouse and up to eight joysticks. A plug-in derives from this class and, on each Update, writes
/// their state into arrays that the engine then reads by a device word and an object number (see InputCodes.h). It
/// also queues the characters that are typed.
///
/// A key or button is down when bit 0 of its value is set. A joystick axis runs from -1000 to 1000.
class FiInputDevice : public FcObject {
    ZELK_CLASS(FiInputDevice, FcObject)

public:
    /// Device words. Add its number, from 0, to name a joystick.
    static constexpr uint32_t KEYBOARD = 0x10000;
    static constexpr uint32_t MOUSE = 0x20000;
    static constexpr uint32_t JOYSTICK = 0x40000;
    static constexpr uint32_t kDeviceIndexMask = 0xFF;

    static constexpr uint32_t kMaxJoysticks = 8;
    static constexpr int32_t kFullDeflection = 1000;

    /// The values of a key. Text entry tells a new press from a held key by them.
    static constexpr int32_t kUp = 0;
    static constexpr int32_t kHeld = 1;
    static constexpr int32_t kJustPressed = 3;
    static constexpr bool IsDown(int32_t value) { return value & kHeld; }

    /// Makes the device from a name such as "sdlinput.fcInputDeviceSDL".
    static bool Create(const FcString& class_name);
    /// Call Terminate first.
    static void Destroy();
    static FiInputDevice* Instance() { return m_p_instance; }

    /// Forgets all input. An override calls this first, and then marks the device initialised and not suspended.
    virtual bool Initialise(const void* window, bool windowed);
    virtual bool Suspend() { return false; }
    virtual bool Restore() { return false; }
    virtual bool Terminate() { return false; }
    /// Polls the hardware; once a frame.
    virtual bool Update() { return false; }
    /// Stores the effect of that name, if the device can make it. The device keeps ownership.
    virtual void CreateForceFeedback(const FcString& url, FiForceFeedback** effect) = 0;
    virtual bool HasJoystick() const = 0;

    /// Reads one object, leaving `value` alone on failure. A suspended device still answers, but signals an error.
    bool GetState(uint32_t device, uint32_t object, int32_t& value) const;

    /// Takes the oldest typed character, in Latin-1. 0 when there is none, or while suspended.
    char GetKey() const;
    /// The queue keeps the newest 255 characters. Ignored while suspended.
    void PutKey(char character);
    /// Drops the queued characters.
    void Flush();

    /// For assigning controls: EndFind reports what the player has pressed or moved since StartFind. It ends the
    /// find even when it has nothing to report.
    bool StartFind();
    bool EndFind(uint32_t& device, uint32_t& object);

    /// Whatever shows a pointer, or leaves the mouse to the player for other programs (a menu, a page, the pause
    /// screen, the console), calls this in each frame that it is drawn. In a frame that shows no pointer, as in
    /// flight, the device may take the mouse for itself, so that its movement never stops at an edge.
    static void ShowPointer();
    /// The screens have drawn a frame: whether it showed a pointer holds until the next one is drawn.
    static void EndFrame();

    static FiInputDevice* m_p_instance;

protected:
    using FtKeyboardState = std::array<int32_t, 256>;
    using FtMouseState = std::array<int32_t, kNumMouseObjects>;
    using FtJoystickState = std::array<int32_t, kNumJoystickObjects>;
    using FtJoystickStates = std::array<FtJoystickState, kMaxJoysticks>;

    FiInputDevice() = default;

    /// For Update, once the mouse's movement is stored: a find looks at the sum over all its polls.
    void AccumulateMouseMotion();

    bool m_initialised = false;
    bool m_suspended = true;
    bool m_windowed = false;
    FtKeyboardState m_keyboard{};
    FtMouseState m_mouse{};
    FtJoystickStates m_joystick{};
    std::array<int32_t, kNumMouseMotionAxes> m_mouse_motion{};

    /// Whether the last frame drawn showed a pointer, or the one being drawn does; so it is until a frame has been
    /// drawn.
    bool IsPointerShown() const { return m_pointer_shown; }
    /// A pointer shows after a frame without one. Called at once, before the frame is on the screen, so that a
    /// device that took the mouse can give it back before anyone sees the pointer and moves it.
    virtual void OnPointerShown() {}

private:
    bool m_pointer_shown = true;
    bool m_pointer_shown_in_frame = false;

    struct sSnapshot {
        FtKeyboardState keyboard{};
        FtMouseState mouse{};
        FtJoystickStates joystick{};
    };

    /// The state at the start of a find. A copy of the device is not finding.
    struct sFind {
        sFind() = default;
        sFind(const sFind&) {}
        sFind& operator=(const sFind&) {
            start.reset();
            return *this;
        }

        std::unique_ptr<sSnapshot> start;
    };

    struct sInput {
        uint32_t device = 0;
        uint32_t object = 0;
    };

    bool IsDelivering() const { return m_initialised && !m_suspended; }
    /// The same, signalling the reason when it is false.
    bool CheckDelivering() const;

    std::optional<sInput> FindPressedButton(const sSnapshot& before) const;
    std::optional<sInput> FindMouseMovement() const;
    std::optional<sInput> FindJoystickMovement(const sSnapshot& before) const;

    static FcModuleObject<FiInputDevice> m_extension;

    std::array<char, 256> m_key_queue{};  ///< A ring, which its 8-bit positions go round by themselves.
    uint8_t m_key_write = 0;
    mutable uint8_t m_key_read = 0;
    sFind m_find;
};
