/*
 * Turns the input mapper's messages into pointer state that others poll. Get subscribes under this
 * object's identifier, OnMessage then stores each axis or button change, and reading a button uses
 * up its change bit.
 */
#include "engine/gui/windows/Pointer.h"

#include "engine/frame/input/InputMapper.h"

ZELK_REGISTER(FcPointer);

namespace {

/// By command index: the axes, then the buttons.
constexpr const char* kCommands[] = {
    "PointerX", "PointerY", "PointerZ", "PointerButton1", "PointerButton2", "PointerButton3",
};

}  // namespace

bool FcPointer::Get() {
    if (m_registered)
        return true;
    FcInputMapper& mapper = FcInputMapper::Instance();
    for (uint32_t index = 0; index < std::size(kCommands); ++index) {
        const uint32_t events =
            index < kNumAxes ? FcInputMapper::POSITION : FcInputMapper::PRESSED | FcInputMapper::RELEASED;
        if (!mapper.Register(ID(), kCommands[index], index, events)) {
            // Takes back the commands registered before the failing one; m_registered is still
            // false, so Release would not.
            mapper.UnregisterRecipient(ID());
            return false;
        }
    }
    m_registered = true;
    return true;
}

void FcPointer::Release() {
    if (std::exchange(m_registered, false))
        FcInputMapper::Instance().UnregisterRecipient(ID());
}

void FcPointer::OnMessage(FcPtr<FmBase> message) {
    if (const FmInputPosition* position = FCast<FmInputPosition>(message)) {
        if (position->Command() < kNumAxes)
            m_axes[position->Command()] = position->Value();
    } else if (const FmInputButton* button = FCast<FmInputButton>(message)) {
        if (button->Command() >= kNumAxes && button->Command() < kNumAxes + kNumButtons)
            m_buttons[button->Command() - kNumAxes] = button->Event() & FcInputMapper::PRESSED ? kPressed : kReleased;
    } else {
        Super::OnMessage(std::move(message));
    }
}

int32_t FcPointer::ReadButton(uint32_t button) {
    // The new value is worked out before the exchange, so the caller gets the old state and only
    // the held bit stays: kPressed (3) is read once, then kHeld (1); kReleased (2) is followed by
    // kUp (0).
    return std::exchange(m_buttons[button], m_buttons[button] & kHeld);
}
