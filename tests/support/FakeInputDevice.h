#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/frame/input/ForceFeedback.h"
#include "engine/frame/input/InputDevice.h"
#include "platform/input/ButtonLatch.h"
#include "tests/support/ScopedDevice.h"

/// A device effect that records what it is asked to do.
struct FakeEffect final : FiForceFeedback {
    struct Started {
        uint32_t flags = 0;
        float magnitude = 0;
        FcVector direction;
    };

    void Start(uint32_t flags, float magnitude, const FcVector& direction) override {
        starts.push_back({flags, magnitude, direction});
    }
    void Stop() override { ++stops; }
    float Duration() const override { return duration; }

    float duration = 1;
    std::vector<Started> starts;
    int stops = 0;
};

/// An input device that a test operates. Typed characters arrive at once; everything else shows at the next Update.
class FakeInputDevice : public FiInputDevice {
    ZELK_CLASS(FakeInputDevice, FiInputDevice)

public:
    /// The engine's device, which has to be a fake.
    static FakeInputDevice& Get() { return *FCast<FakeInputDevice>(Instance()); }
    void SwitchOn() { Initialise(nullptr, true); }

    void Press(FeKey key) { m_keys[key].Set(true); }
    void Release(FeKey key) { m_keys[key].Set(false); }
    /// Down for one Update.
    void Tap(FeKey key);
    /// Latin-1 characters, which press no keys.
    void Type(std::string_view text);

    void Press(FeMouseObject button) { m_mouse_buttons[button].Set(true); }
    void Release(FeMouseObject button) { m_mouse_buttons[button].Set(false); }
    void Click(FeMouseObject button = kMouseButton1);
    void ClickAt(int32_t x, int32_t y, FeMouseObject button = kMouseButton1);
    void MoveMouseTo(int32_t x, int32_t y);
    void MoveMouseBy(int32_t x, int32_t y);
    void TurnWheel(int32_t amount) { m_next_mouse[kMouseZ] += amount; }

    void SetJoystick(uint32_t stick, uint32_t object, int32_t value) { m_next_joystick[stick][object] = value; }

    /// The input half of a frame: Update, then the mapper's.
    void RunFrame();

    bool Initialise(const void* window, bool windowed) override;
    bool Suspend() override;
    bool Restore() override;
    bool Terminate() override;
    bool Update() override;
    void CreateForceFeedback(const FcString& url, FiForceFeedback** effect) override;
    bool HasJoystick() const override { return has_joystick; }

    bool IsSuspended() const { return m_suspended; }
    /// Whether the last frame drawn showed a pointer, and so whether a real device would leave the mouse free.
    bool ShowsPointer() const { return IsPointerShown(); }

    /// These are static so that they can be set before the application makes the device. Put them back afterwards.
    static inline bool initialise_succeeds = true;
    static inline bool has_joystick = false;

    std::map<std::string, FakeEffect> effects;  ///< By url. The device can make no others.

private:
    std::array<fcButtonLatch, kNumNamedKeys> m_keys;
    std::array<fcButtonLatch, kNumMouseObjects> m_mouse_buttons;
    FtMouseState m_next_mouse{};
    FtJoystickStates m_next_joystick{};
};

/// Writes a scheme file, with the line ends that the engine reads.
void WriteInputScheme(const std::string& path, std::string_view text);

/// Gives the engine a new input mapper with this scheme, and takes it away again:
///
///     ScopedInputScheme scheme("[Game.Quit]\nKeyboard, Escape\n");
class ScopedInputScheme {
public:
    explicit ScopedInputScheme(std::string_view text);
    ~ScopedInputScheme();
    ScopedInputScheme(const ScopedInputScheme&) = delete;
    ScopedInputScheme& operator=(const ScopedInputScheme&) = delete;

    static constexpr const char* kPath = "configs/keyboard_only.ini";
};
