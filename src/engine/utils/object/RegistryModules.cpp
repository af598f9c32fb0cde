// The registry's modules, and the configuration of their classes.

#include <algorithm>
#include <unordered_set>

#include "engine/utils/config/Config.h"
#include "engine/utils/object/Extension.h"
#include "engine/utils/object/Registry.h"

namespace {

/// Names that differ only in case reach the same file, so they have to share one record.
FcString ModuleKey(const FcString& module) {
    return module.ToLowerCase();
}

}  // namespace

const FcExtension* FcRegistry::FindExtension(const FcString& module) const {
    const auto* extension = m_extensions.Find(ModuleKey(module));
    return extension ? extension->get() : nullptr;
}

bool FcRegistry::AddExtensionUse(const FcString& module) {
    auto* extension = m_extensions.Find(ModuleKey(module));
    if (extension)
        ++(*extension)->m_use_count;
    return extension != nullptr;
}

bool FcRegistry::LoadExtension(const FcString& module) {
    // A script package that is already here bears the name of the module it would come from.
    if (AddExtensionUse(module) || FindInstance(module, 0, true))
        return true;

    auto extension = std::make_unique<FcExtension>();
    FcExtension* const outer = std::exchange(m_p_loading_extension, extension.get());
    const bool loaded = extension->m_library.Load(module);
    m_p_loading_extension = outer;

    const FcCompactArray<FcClass*> classes = extension->m_classes;
    if (!loaded) {
        for (FcClass* record : classes)
            record->m_p_extension = nullptr;
        return false;
    }

    m_extensions[ModuleKey(module)] = std::move(extension);
    for (const FcClass* record : classes)
        record->LoadConfiguration();
    return true;
}

void FcRegistry::UnloadExtension(const FcString& module) {
    const FcString key = ModuleKey(module);
    std::unique_ptr<FcExtension>* entry = m_extensions.Find(key);
    if (!entry)
        return;
    FcExtension& extension = **entry;
    if (extension.m_use_count > 0 && --extension.m_use_count > 0)
        return;

    FinishInstanceRegistration();
    if (std::ranges::any_of(extension.m_classes, &FcClass::InstanceCount))
        return;

    // The library's static destructors call back in here, so it is unloaded only once it is off the books.
    const std::unique_ptr<FcExtension> leaving = std::move(*entry);
    m_extensions.Remove(key);
    for (FcClass* record : leaving->m_classes)
        record->m_p_extension = nullptr;
}

void FcRegistry::LoadSystemConfiguration() const {
    for (const FcString& section : FcConfig::Instance().Sections().Keys()) {
        if (const FcClass* record = FindClass(section))
            record->LoadConfiguration();
    }
}

void FcRegistry::SaveSystemConfiguration() const {
    // Every class's sections, its bases' included, but each table once: a base shared by a hundred classes
    // would otherwise be written a hundred times over, to the same values. A table already written has had its
    // bases written too, so the walk up from a class stops there.
    std::unordered_set<const FcClass::sPropertyMap*> saved;
    for (const FcClass& record : m_classes) {
        if (record.ID() == 0)
            continue;
        for (const FcClass::sPropertyMap* map = record.m_p_property_map; map && saved.insert(map).second;
             map = map->base)
            FcClass::SaveSection(*map);
    }
}
