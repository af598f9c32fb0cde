#pragma once

#include "engine/utils/object/ModuleObject.h"

/// A player of audio discs, which an optional plug-in provides. The engine only creates and destroys it.
class FiCDAudioDevice : public FcObject {
    ZELK_CLASS(FiCDAudioDevice, FcObject)

public:
    /// Makes the device from a name of the form "module.Class".
    static bool Create(const FcString& class_name);
    static void Destroy();
    static FiCDAudioDevice* Instance() { return m_p_instance; }

    static FiCDAudioDevice* m_p_instance;

protected:
    FiCDAudioDevice() = default;

private:
    static FcModuleObject<FiCDAudioDevice> m_extension;
};
