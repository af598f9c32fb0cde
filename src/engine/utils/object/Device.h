#pragma once

#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/object/ModuleObject.h"

/// The `Create` of every device interface: has `holder` make the named class, and points the interface's
/// `m_p_instance` at the result. False, with no device left, when the name gives no implementation of the interface.
template <typename Interface>
bool FCreateDevice(FcModuleObject<Interface>& holder, const FcString& class_name) {
    FDebugTraceEngine(kTraceDetail, "Creating device to implement \"%s\" with class \"%s\"...\n",
                      Interface::m_static_class_name, class_name.CString());
    Interface::m_p_instance = holder.Create(class_name);
    FDebugTraceEngine(kTraceDetail, holder.Get() ? "Device creation succeeded\n" : "Device creation failed\n");
    return holder.Get() != nullptr;
}

/// The matching `Destroy`.
template <typename Interface>
void FDestroyDevice(FcModuleObject<Interface>& holder) {
    holder.Destroy();
    Interface::m_p_instance = nullptr;
}
