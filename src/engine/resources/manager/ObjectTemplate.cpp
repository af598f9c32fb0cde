// FcObject::Create lives here because it needs the resource manager.

#include "engine/resources/manager/ResourceManager.h"
#include "engine/utils/streams/INIFile.h"

namespace {

/// An object may make others from templates as it takes its properties. Templates that name themselves or each other
/// would never finish, so they are cut off at this depth.
constexpr uint32_t kMaxTemplateDepth = 10;

std::unique_ptr<FcObject> Instantiate(const FcString& request) {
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

}  // namespace

std::unique_ptr<FcObject> FcObject::Create(const FcString& request) {
    static uint32_t depth = 0;
    if (depth == kMaxTemplateDepth)
        return nullptr;

    ++depth;
    std::unique_ptr<FcObject> object = Instantiate(request);
    --depth;
    return object;
}
