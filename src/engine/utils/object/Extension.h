#pragma once

#include <cstdint>

#include "engine/utils/containers/Array.h"
#include "engine/utils/native/DynamicLibrary.h"

class FcClass;

/// The registry's record of one loaded module.
class FcExtension {
public:
    FcExtension() = default;
    FcExtension(const FcExtension&) = delete;
    FcExtension& operator=(const FcExtension&) = delete;

    uint32_t UseCount() const { return m_use_count; }
    /// The classes that registered while the module was loading.
    const FcCompactArray<FcClass*>& Classes() const { return m_classes; }

private:
    friend class FcRegistry;

    uint32_t m_use_count = 1;
    FcCompactArray<FcClass*> m_classes;
    FcDynamicLibrary m_library;
};
