// FcObject::Create lives here because it needs the resource manager.

#include "engine/resources/manager/ResourceManager.h"
#include "engine/utils/streams/INIFile.h"

std::unique_ptr<FcObject> FcObject::Create(const FcString& request) {
    const FcINIFile description(FcResourceManager::Instance().FindFile(request).get());
    const FcString class_name = description.String("Class", "name");

    FcRegistry& registry = FcRegistry::Instance();
    if (!registry.IsClass(class_name))
        return nullptr;
    std::unique_ptr<FcObject> object = registry.CreateInstance(class_name);
    if (object)
        object->ReadProperties(description, "Properties");
    return object;
}
