/*
 * Checks that a network device is made only from the name of a device class, and that the registry
 * hands it messages for objects on other machines while it exists.
 */
#include <gmock/gmock.h>

#include "tests/support/LoopbackDevice.h"

namespace {

TEST(NetworkDeviceTest, OnlyADeviceClassMakesOne) {
    for (const char* name : {"Nothing", "nowhere.Nothing", "FcWorld", "FiNetworkDevice"}) {
        EXPECT_FALSE(FiNetworkDevice::Create(name)) << name;
        EXPECT_EQ(FiNetworkDevice::Instance(), nullptr);
    }
    EXPECT_TRUE(FiNetworkDevice::IsNotServerSession());
}

TEST(NetworkDeviceTest, CarriesMessagesForOtherMachinesForAsLongAsItExists) {
    // The top byte, 03, is the machine that the message must be sent to.
    constexpr uint32_t kRemoteObject = 0x03000007;
    ASSERT_TRUE(FiNetworkDevice::Create("LoopbackDevice"));
    auto& device = *FCast<LoopbackDevice>(FiNetworkDevice::Instance());
    device.HostSession("", 0, 8);
    EXPECT_FALSE(FiNetworkDevice::IsNotServerSession());

    FcRegistry::Instance().DispatchMessage(kRemoteObject, FMakePtr<FmBase>());
    // Taken before Destroy, after which the reference must not be used.
    const std::vector<LoopbackDevice::sSent> sent = device.TakeSent();
    FiNetworkDevice::Destroy();

    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].machine, 3);
    EXPECT_EQ(sent[0].target, kRemoteObject);
    EXPECT_EQ(FiNetworkDevice::Instance(), nullptr);
    // With no device left, the same dispatch must still return normally.
    FcRegistry::Instance().DispatchMessage(kRemoteObject, FMakePtr<FmBase>());
}

}  // namespace
