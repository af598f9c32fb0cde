#pragma once

#include <memory>
#include <utility>

#include "engine/utils/object/Object.h"

/// Owns an object that was created by a name such as "module.Class", together with the use of the module that
/// holds its code. The application and every device are kept in one of these.
template <typename T>
class FcModuleObject {
public:
    constexpr FcModuleObject() = default;
    FcModuleObject(const FcModuleObject&) = delete;
    FcModuleObject& operator=(const FcModuleObject&) = delete;
    ~FcModuleObject() { Destroy(); }

    /// Replaces the object. Null, with the module released again, when the name gives no T.
    T* Create(const FcString& qualified_name) {
        Destroy();
        m_p_object = FCast<T>(FcRegistry::Instance().CreateInstance(qualified_name, &m_module));
        if (!m_p_object)
            Destroy();
        return Get();
    }

    /// Deletes the object, then releases its module.
    void Destroy() {
        m_p_object.reset();
        if (!m_module.IsEmpty())
            FcRegistry::Instance().UnloadExtension(std::exchange(m_module, {}));
    }

    T* Get() const { return m_p_object.get(); }
    const FcString& Module() const { return m_module; }

private:
    std::unique_ptr<T> m_p_object;
    FcString m_module;
};
