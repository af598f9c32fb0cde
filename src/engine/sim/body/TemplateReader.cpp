/*
 * Builds blank objects from template files and fills them with properties and modifiers. Each
 * reader links itself into a static chain through m_p_innermost and m_p_outer while it lives, and
 * Instantiate searches that chain to recognise a template that leads back to itself. The chain is
 * one stack shared by all readers, so they must end in the reverse order of their making, as
 * nested local variables do.
 */
#include "engine/sim/body/TemplateReader.h"

#include "engine/resources/manager/ResourceManager.h"
#include "engine/utils/diagnostics/Trace.h"

namespace {

/// A template that is missing or damaged makes nothing; the log says which and why.
std::nullptr_t Failure(uint32_t code, const FcString& request, const char* reason) {
    FDebugTraceEngine(kTraceWarning, "Template \"%s\" %s: nothing is made of it\n", request.CString(), reason);
    FDebugSignalError(code);
    return nullptr;
}

}  // namespace

const FcTemplateReader* FcTemplateReader::m_p_innermost = nullptr;

FcTemplateReader::FcTemplateReader(const FcString& request)
    : m_p_outer(std::exchange(m_p_innermost, this)), m_request(request) {
    // IsOpenFurtherUp compares this text, so two spellings that normalise alike count as one
    // template.
    FcResourceManager::NormaliseRequest(request, m_request);
}

FcTemplateReader::~FcTemplateReader() {
    m_p_innermost = m_p_outer;
}

std::unique_ptr<FcObject> FcTemplateReader::Instantiate(const FcClass& base, const sErrors& errors) {
    // If A names B and B names A, the second reader of A stops here, with no error signalled.
    if (IsOpenFurtherUp())
        return nullptr;
    const std::unique_ptr<FiFile> stream = FcResourceManager::Instance().FindFile(m_request);
    if (!stream)
        return Failure(errors.not_found, m_request, "not found");
    if (!m_file.Load(stream.get())) {
        FDebugTraceEngine(kTraceWarning, "Template \"%s\" cannot be read: nothing is made of it\n",
                          m_request.CString());
        return nullptr;
    }

    const FcRegistry& registry = FcRegistry::Instance();
    const uint32_t class_id = registry.IDFromName(m_file.String("Class", "name"));
    // Checked before anything is made, so that a class of the wrong kind is never constructed.
    if (class_id == 0 || !registry.IsDerivedFrom(class_id, base.ID()))
        return Failure(errors.wrong_class, m_request, "names no class of the kind asked for");
    std::unique_ptr<FcObject> object = registry.CreateInstance(class_id);
    if (!object || !object->IsKindOf(&base))
        return Failure(errors.not_created, m_request, "names a class that cannot be made");
    return object;
}

bool FcTemplateReader::IsOpenFurtherUp() const {
    for (const FcTemplateReader* outer = m_p_outer; outer; outer = outer->m_p_outer) {
        if (outer->m_request == m_request)
            return true;
    }
    return false;
}

void FcTemplateReader::LoadProperties(FcObject& object, const FcINIFile& file) {
    object.ReadProperties(file, "Properties");
    LoadModifiers(object, file);
}

void FcTemplateReader::LoadModifiers(FcObject& object, const FcINIFile& file) {
    // Modifiers apply in the order listed; a file that is not found is passed over and the rest
    // still apply.
    for (const FcString& request : file.StringKeys("Modifiers", "template")) {
        if (request.IsEmpty())
            continue;
        if (const std::unique_ptr<FiFile> stream = FcResourceManager::Instance().FindFile(request))
            object.ReadModifiers(FcINIFile(stream.get()), "Modifiers");
    }
}

FcString FcTemplateReader::AvatarName(const FcINIFile& file) {
    return file.String("Avatar", "name");
}
