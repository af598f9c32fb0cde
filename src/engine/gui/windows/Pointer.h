#pragma once

#include <array>
#include <cstdint>

#include "engine/utils/object/Object.h"

/// Listens to the input mapper's "Pointer" commands, and keeps the last position and the state of three buttons.
class FcPointer : public FcObject {
    ZELK_CLASS(FcPointer, FcObject)

public:
    /// Bit 0 is set while a button is down, and bit 1 when it has changed since it was last read.
    enum eButtonState : int32_t { kUp, kHeld, kReleased, kPressed };

    FcPointer() = default;
    FcPointer(const FcPointer&) = default;
    FcPointer& operator=(const FcPointer&) = default;
    ~FcPointer() override { Release(); }

    /// Starts listening. False, with nothing registered, when the input scheme lacks one of the six commands.
    bool Get();
    void Release();

    void OnMessage(FcPtr<FmBase> message) override;

    int32_t XAxis() const { return m_axes[0]; }
    int32_t YAxis() const { return m_axes[1]; }
    int32_t ZAxis() const { return m_axes[2]; }

    /// Each gives an eButtonState. A press or a release is reported to one reader only.
    int32_t Button1() { return ReadButton(0); }
    int32_t Button2() { return ReadButton(1); }
    int32_t Button3() { return ReadButton(2); }

private:
    static constexpr uint32_t kNumAxes = 3;
    static constexpr uint32_t kNumButtons = 3;

    int32_t ReadButton(uint32_t button);

    bool m_registered = false;
    std::array<int32_t, kNumAxes> m_axes{};
    std::array<int32_t, kNumButtons> m_buttons{};
};
