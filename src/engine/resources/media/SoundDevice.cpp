/*
 * Defines the shared device pointer and its module handle, and forwards creation and destruction
 * to the generic device functions.
 */
#include "engine/resources/media/SoundDevice.h"

#include "engine/utils/object/Device.h"

ZELK_REGISTER_ABSTRACT(FiSound);
ZELK_REGISTER_ABSTRACT(FiSoundDevice);

FiSoundDevice* FiSoundDevice::m_p_instance = nullptr;
FcModuleObject<FiSoundDevice> FiSoundDevice::m_extension;

bool FiSoundDevice::Create(const FcString& class_name) {
    return FCreateDevice(m_extension, class_name);
}

void FiSoundDevice::Destroy() {
    FDestroyDevice(m_extension);
}
