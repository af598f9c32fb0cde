#pragma once

#include <gmock/gmock.h>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "tests/plugins/vidcore7/FakeDisplay.h"
#include "tests/plugins/vidcore7/Settings.h"
#include "tests/support/Resources.h"

/// The plug-in's device on a FakeDisplay. It starts unbound, so that a test can describe the drivers first.
class FakeDeviceTest : public ResourceTest, protected FcRenderTypes, protected ScopedSettings {
protected:
    FakeDeviceTest() { FiGraphicsDevice::Create("fcGraphicsDeviceD3D"); }
    ~FakeDeviceTest() override {
        FiGraphicsDevice::Destroy();
        EXPECT_EQ(m_display.live_objects, 0);
    }

    static fcGraphicsDeviceD3D& Device() { return *g_p_gd; }
    static FcGraphicsEngine& Engine() { return FcGraphicsEngine::Instance(); }
    FakeDisplay::Driver& Driver() { return m_display.drivers.front(); }

    /// Starts over with a new device, the default driver and the default settings, for the next case of a table.
    void Reset() {
        FiGraphicsDevice::Destroy();
        m_display.drivers = {FakeDisplay::Driver()};
        m_display.failing.clear();
        Settings() = {};
        FiGraphicsDevice::Create("fcGraphicsDeviceD3D");
    }

    bool Bind() { return Device().BindToWindow(this) && Device().SetDriver(Device().Drivers().Head()); }
    bool Start() { return Bind() && Device().SetWindowed() && Device().Initialise(); }
    bool StartFullScreen() { return Bind() && Device().SetDisplayMode({800, 600, 32}) && Device().Initialise(); }

    FakeDisplay m_display;
};
