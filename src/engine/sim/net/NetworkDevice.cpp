/*
 * Creates and destroys the network device and ties it to the object registry, whose remote sender
 * passes messages to the device as plain deliveries for as long as there is one.
 */
#include "engine/sim/net/NetworkDevice.h"

#include "engine/utils/object/Device.h"

ZELK_REGISTER_ABSTRACT(FiNetworkDevice);

FiNetworkDevice* FiNetworkDevice::m_p_instance = nullptr;
FcModuleObject<FiNetworkDevice> FiNetworkDevice::m_extension;

namespace {

void SendToMachine(uint8_t machine, uint32_t target, FcPtr<FmBase> message) {
    FiNetworkDevice::Instance()->Send(machine, target, std::move(message), FiNetworkDevice::kPlain);
}

}  // namespace

bool FiNetworkDevice::Create(const FcString& class_name) {
    const bool created = FCreateDevice(m_extension, class_name);
    FcRegistry::Instance().SetRemoteSender(created ? SendToMachine : nullptr);
    return created;
}

void FiNetworkDevice::Destroy() {
    // Cleared before the device goes, because SendToMachine relies on Instance.
    FcRegistry::Instance().SetRemoteSender(nullptr);
    FDestroyDevice(m_extension);
}

// The listener is looked up at each delivery, so a message for one that has gone is dropped.
void FiNetworkDevice::Deliver(uint32_t listener, FcPtr<FmBase> message) {
    if (FcObject* object = FFind(listener))
        object->SendMessage(std::move(message));
}
