#pragma once

#include <deque>
#include <vector>

#include <gtest/gtest.h>

#include "engine/sim/net/NetworkDevice.h"
#include "engine/utils/archive/BitArchive.h"
#include "engine/utils/object/Value.h"
#include "tests/support/Eventually.h"

inline constexpr const char* kNetworkDevice = "enetdev.fcNetworkDeviceENet";

/// A message with any class identifier and any bytes at all.
class ForgedMessage : public FmBase {
public:
    ForgedMessage(uint32_t id, std::vector<uint8_t> bytes) : m_id(id), m_bytes(std::move(bytes)) {}

    uint32_t ID() const override { return m_id; }
    void Serialise(FcBitArchive& archive) override { archive.StoreBits(m_bytes.data(), m_bytes.size() * 8); }

private:
    uint32_t m_id = 0;
    std::vector<uint8_t> m_bytes;
};

/// A machine that is nothing but a real network device and its listener, so that a test can say anything over UDP, or
/// nothing. It hosts on a free port and searches on loopback.
class Station : public FcObject {
public:
    Station() {
        m_device.Create(kNetworkDevice);
        Device().SetProperty("port", FcValue(0));
        Device().SetProperty("search_port", FcValue(0));
        Device().SetProperty("search_address", FcValue(FcString("127.0.0.1")));
        EXPECT_TRUE(Device().Initialise());
    }

    FiNetworkDevice& Device() const { return *m_device.Get(); }

    bool Join(uint32_t port) {
        return Device().ConnectHost(FcString::Formatted("127.0.0.1:%u", port)) && Device().JoinSession(0, ID());
    }

    /// Sends to the server.
    template <typename Message, typename... Fields>
    void Say(const Fields&... fields) {
        Device().SendControl(FiNetworkDevice::kServerMachine, FMakePtr<Message>(fields...));
    }

    /// Pumps until a message of that class has come, and takes it and all before it out of the inbox.
    template <typename Message>
    FcPtr<Message> Await() {
        FcPtr<Message> found;
        EXPECT_TRUE(Eventually([&] {
            pump();
            for (; !found && !inbox.empty(); inbox.pop_front())
                found = FCast<Message>(inbox.front());
            return found.Get() != nullptr;
        })) << "No "
            << Message::kName;
        return found ? found : FMakePtr<Message>();
    }

    void OnMessage(FcPtr<FmBase> message) override {
        inbox.push_back(message);
        if (on_message)
            on_message(message);
    }

    std::deque<FcPtr<FmBase>> inbox;
    std::function<void()> pump = [this] { Device().Update(); };
    std::function<void(const FcPtr<FmBase>&)> on_message;

private:
    FcModuleObject<FiNetworkDevice> m_device;
};
