#pragma once

#include <gmock/gmock.h>

#include "engine/frame/input/InputMapper.h"
#include "tests/support/FakeInputDevice.h"
#include "tests/support/Resources.h"

/// Listens to one command, and keeps what it is sent: a button's event, or the value of an axis or a position.
class Listener : public FcObject {
public:
    Listener(const FcString& command, uint32_t flags) {
        EXPECT_TRUE(FcInputMapper::Instance().Register(ID(), command, kIndex, flags)) << command;
    }

    /// What has arrived since the last call.
    std::vector<float> Take() { return std::exchange(m_received, {}); }

    void OnMessage(FcPtr<FmBase> message) override {
        if (const auto* button = FCast<FmInputButton>(message))
            Receive(button->Command(), button->Event());
        else if (const auto* axis = FCast<FmInputAxis>(message))
            Receive(axis->Command(), axis->Value());
        else if (const auto* position = FCast<FmInputPosition>(message))
            Receive(position->Command(), position->Value());
    }

    std::function<void()> on_message;

private:
    static constexpr uint32_t kIndex = 42;

    void Receive(uint32_t index, float value) {
        EXPECT_EQ(index, kIndex);
        m_received.push_back(value);
        if (on_message)
            on_message();
    }

    std::vector<float> m_received;
};

class MapperFixture : public ResourceTest {
protected:
    MapperFixture() { FcInputMapper::Destroy(); }
    ~MapperFixture() override { FcInputMapper::Destroy(); }

    static FcInputMapper& Mapper() { return FcInputMapper::Instance(); }

    static void Load(std::string_view scheme) {
        WriteInputScheme("scheme.ini", scheme);
        Mapper().LoadScheme("scheme.ini");
    }

    /// Runs a frame, and gives what the listener has got.
    std::vector<float> Frame(Listener& listener) {
        m_input->RunFrame();
        return listener.Take();
    }

    ScopedDevice<FakeInputDevice> m_input;
};
