#include "engine/graphics/device/GraphicsDevice.h"

#include <vector>

#include "engine/resources/manager/ResourceManager.h"
#include "engine/utils/object/Device.h"

ZELK_REGISTER_ABSTRACT(FiGraphicsDevice);
ZELK_REGISTER_MESSAGE(FiGraphicsDevice::mControl);

FiGraphicsDevice* FiGraphicsDevice::m_p_instance = nullptr;

namespace {

// Never destroyed: at exit, a device that was left running may already have lost its module's statics.
FcModuleObject<FiGraphicsDevice>& OwnedDevice() {
    static auto* const device = new FcModuleObject<FiGraphicsDevice>;
    return *device;
}

std::vector<const FiGraphicsDevice::cReleaseHook*>& ReleaseHooks() {
    static std::vector<const FiGraphicsDevice::cReleaseHook*> hooks;
    return hooks;
}

}  // namespace

FiGraphicsDevice::mControl::mControl(uint32_t control, const void* data)
    : FmBase(m_p_instance ? m_p_instance->ID() : 0), m_control(control), m_data(data) {}

FiGraphicsDevice::cReleaseHook::cReleaseHook(void (*release)()) : m_p_release(release) {
    ReleaseHooks().push_back(this);
}

FiGraphicsDevice::cReleaseHook::~cReleaseHook() {
    std::erase(ReleaseHooks(), this);
}

bool FiGraphicsDevice::Create(const FcString& class_name) {
    Destroy();
    return FCreateDevice(OwnedDevice(), class_name);
}

void FiGraphicsDevice::Destroy() {
    if (m_p_instance) {
        // Textures, and the fonts and models that use the device's objects, must go while its code is loaded.
        ReleaseHeldObjects();
        FcResourceManager::Instance().PurgeUnreferencedResources();
    }
    FDestroyDevice(OwnedDevice());
}

void FiGraphicsDevice::ReleaseHeldObjects() {
    // By index, since a hook may be the first to reach a static that brings another.
    for (size_t index = 0; index < ReleaseHooks().size(); ++index)
        ReleaseHooks()[index]->m_p_release();
}
