#pragma once

#include <cstdint>

#include "engine/utils/memory/Pool.h"
#include "engine/utils/object/Message.h"

/// The base of the messages that FcInputMapper sends. Each carries the command index that its recipient chose when
/// it registered. Their sender is the mapper.
class FmInput : public FmBase, public FcPooled<FmInput> {
    ZELK_MESSAGE(FmInput, FmBase, 0xA0001)

public:
    FmInput();
};

/// A command has gone down or up, or stays so.
class FmInputButton : public FmInput, public FcPooled<FmInputButton> {
    ZELK_MESSAGE(FmInputButton, FmInput, 0xA0002)

public:
    using FcPooled<FmInputButton>::operator new;
    using FcPooled<FmInputButton>::operator delete;

    FmInputButton() = default;
    FmInputButton(uint32_t command, uint32_t event) : m_command(command), m_event(event) {}

    void Serialise(FcBitArchive& archive) override;

    uint32_t Command() const { return m_command; }
    /// Those of the recipient's event flags that apply this frame, such as FcInputMapper::PRESSED.
    uint32_t Event() const { return m_event; }

private:
    uint32_t m_command = 0;
    uint32_t m_event = 0;
};

/// This frame's deflection of a command.
class FmInputAxis : public FmInput, public FcPooled<FmInputAxis> {
    ZELK_MESSAGE(FmInputAxis, FmInput, 0xA0003)

public:
    using FcPooled<FmInputAxis>::operator new;
    using FcPooled<FmInputAxis>::operator delete;

    FmInputAxis() = default;
    FmInputAxis(uint32_t command, float value) : m_command(command), m_value(value) {}

    void Serialise(FcBitArchive& archive) override;

    uint32_t Command() const { return m_command; }
    /// From -1 to 1.
    float Value() const { return m_value; }

private:
    uint32_t m_command = 0;
    float m_value = 0;
};

/// This frame's value of a command in the device's own units, such as the pointer's position in pixels.
class FmInputPosition : public FmInput, public FcPooled<FmInputPosition> {
    ZELK_MESSAGE(FmInputPosition, FmInput, 0xA0004)

public:
    using FcPooled<FmInputPosition>::operator new;
    using FcPooled<FmInputPosition>::operator delete;

    FmInputPosition() = default;
    FmInputPosition(uint32_t command, int32_t value) : m_command(command), m_value(value) {}

    void Serialise(FcBitArchive& archive) override;

    uint32_t Command() const { return m_command; }
    int32_t Value() const { return m_value; }

private:
    uint32_t m_command = 0;
    int32_t m_value = 0;
};
