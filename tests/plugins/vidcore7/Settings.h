#pragma once

#include "engine/utils/object/Value.h"
#include "plugins/vidcore7/device/GraphicsDeviceD3D.h"

/// The plug-in's settings, which go back to their defaults at the end of the scope.
class ScopedSettings {
public:
    ScopedSettings() = default;
    ~ScopedSettings() { Settings() = {}; }
    ScopedSettings(const ScopedSettings&) = delete;
    ScopedSettings& operator=(const ScopedSettings&) = delete;

    static sDeviceSettings& Settings() { return fcGraphicsDeviceD3D::m_settings; }
    /// Also tells the device.
    static void ChangeSetting(const char* name, auto value) { g_p_gd->SetProperty(name, FcValue(value)); }
};
