/*
 * Keeps the static state of the audio disc device and passes its creation and destruction, by
 * class name, to the shared device helpers.
 */
#include "engine/frame/media/CDAudioDevice.h"

#include "engine/utils/object/Device.h"

ZELK_REGISTER_ABSTRACT(FiCDAudioDevice);

FiCDAudioDevice* FiCDAudioDevice::m_p_instance = nullptr;
FcModuleObject<FiCDAudioDevice> FiCDAudioDevice::m_extension;

bool FiCDAudioDevice::Create(const FcString& class_name) {
    return FCreateDevice(m_extension, class_name);
}

void FiCDAudioDevice::Destroy() {
    FDestroyDevice(m_extension);
}
