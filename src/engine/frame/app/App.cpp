/*
 * Creates and deletes the one application. An owner object with static lifetime holds it, and
 * m_p_instance is only a plain pointer to it; Create and Destroy both go through
 * DeleteApplication, which empties the two together.
 */
#include "engine/frame/app/App.h"

#include "engine/utils/archive/Archive.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/memory/NewHandler.h"
#include "engine/utils/object/ModuleObject.h"

ZELK_REGISTER_ABSTRACT(FcApp, StaticProperty("class_name", &m_class_name),
                       StaticProperty("display_name", &m_display_name), StaticProperty("short_name", &m_short_name),
                       StaticProperty("allow_multiple_instances", &m_allow_multiple_instances));

FcApp* FcApp::m_p_instance = nullptr;
FcString FcApp::m_class_name;
FcString FcApp::m_display_name = "Zelk Application";
FcString FcApp::m_short_name = "zelk";
bool FcApp::m_allow_multiple_instances = false;
FcString FcApp::m_command_line;
FcString FcApp::m_application_path;
FcString FcApp::m_initial_path;

namespace {

// Never destroyed: at exit, an application that was left running may already have lost its module's statics.
FcModuleObject<FcApp>& OwnedApplication() {
    static auto* const application = new FcModuleObject<FcApp>;
    return *application;
}

void DeleteApplication() {
    // The pointer is cleared last, so Instance still answers while the old application's
    // destructor runs.
    OwnedApplication().Destroy();
    FcApp::m_p_instance = nullptr;
}

}  // namespace

void FcApp::Create(const FcString& class_name) {
    FDebugTraceEngine(kTraceWarning, "Trying to create application of class \"%s\"\n", class_name.CString());
    // The old application goes first, so its destructor's End comes before the new constructor's
    // Begin.
    DeleteApplication();
    // Instance stays null until the constructor has returned, so code that the constructor runs
    // can't reach the application that way.
    m_p_instance = OwnedApplication().Create(class_name);
    FDebugTraceEngine(kTraceWarning,
                      m_p_instance ? "Application created successfully\n" : "Failed to create application\n");
}

void FcApp::Destroy() {
    FDebugTraceEngine(kTraceWarning, "Destroying application\n");
    DeleteApplication();
    FDebugTraceEngine(kTraceWarning, "Application destroyed\n");
}

FcApp::FcApp() {
    FcNewHandler::Begin(true);
}

FcApp::~FcApp() {
    FcNewHandler::End();
}

void FcApp::Serialise(FcArchive& archive) {
    Super::Serialise(archive);
    // The order of these three is the stored layout; the class name is not among them.
    archive << m_display_name << m_short_name << m_allow_multiple_instances;
}
