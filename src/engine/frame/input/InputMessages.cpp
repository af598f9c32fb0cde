/*
 * Registers the mapper's messages with the object system and writes or reads their fields through
 * a bit archive. Each Serialise handles its base first, and the order of the fields is the layout
 * of the data.
 */
#include "engine/frame/input/InputMessages.h"

#include "engine/frame/input/InputMapper.h"
#include "engine/utils/archive/BitArchive.h"

ZELK_REGISTER_MESSAGE(FmInput);
ZELK_REGISTER_MESSAGE(FmInputButton);
ZELK_REGISTER_MESSAGE(FmInputAxis);
ZELK_REGISTER_MESSAGE(FmInputPosition);

// The derived constructors run this too, so making any of these messages needs the mapper's
// instance.
FmInput::FmInput() : FmBase(FcInputMapper::Instance().ID()) {}

void FmInputButton::Serialise(FcBitArchive& archive) {
    Super::Serialise(archive);
    archive << m_command << m_event;
}

void FmInputAxis::Serialise(FcBitArchive& archive) {
    Super::Serialise(archive);
    archive << m_command << m_value;
}

void FmInputPosition::Serialise(FcBitArchive& archive) {
    Super::Serialise(archive);
    archive << m_command << m_value;
}
