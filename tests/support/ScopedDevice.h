#pragma once

/// Makes a fake the engine's device, started and ready, for as long as this lives: `ScopedDevice<FakeInputDevice>`.
/// Where the application creates the devices, configure the fake's class name and use its Get instead.
template <typename Fake>
class ScopedDevice {
public:
    ScopedDevice() {
        Fake::Create(Fake::m_static_class_name);
        Fake::Get().SwitchOn();
    }
    ~ScopedDevice() { Fake::Destroy(); }
    ScopedDevice(const ScopedDevice&) = delete;
    ScopedDevice& operator=(const ScopedDevice&) = delete;

    Fake& operator*() const { return Fake::Get(); }
    Fake* operator->() const { return &Fake::Get(); }
};
