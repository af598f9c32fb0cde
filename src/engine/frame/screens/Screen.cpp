/*
 * Creates screens by class name and counts the calls that are running in each, so that a screen in
 * use can be recognised through IsInCall.
 */
#include "engine/frame/screens/Screen.h"

#include "engine/frame/screens/Errors.h"
#include "engine/utils/diagnostics/Trace.h"

ZELK_REGISTER_ABSTRACT(FiScreen);

FiScreen::cCallScope::cCallScope(const FiScreen* screen) {
    if (screen) {
        // The number is kept instead of the pointer, so that the destructor can find out whether
        // the screen still exists.
        m_screen_id = screen->ID();
        ++screen->m_running_calls;
    }
}

FiScreen::cCallScope::~cCallScope() {
    // The game's queue waits for the call, but an overlay manager that is used directly does not.
    if (const FiScreen* screen = FFind<FiScreen>(m_screen_id))
        --screen->m_running_calls;
}

std::unique_ptr<FiScreen> FiScreen::CreateScreenInstance(const FcString& class_name) {
    const FcRegistry& registry = FcRegistry::Instance();
    const FcClass* record = registry.FindClass(class_name);
    if (!record || !record->IsDerivedFrom(StaticClass())) {
        FDebugSignalError(FrameError::kInvalidArgument);
        return nullptr;
    }
    return FCast<FiScreen>(registry.CreateInstance(record->ID()));
}

// Leaves m_running_calls alone, as the count belongs to the calls running in this object.
FiScreen& FiScreen::operator=(const FiScreen& other) {
    FcObject::operator=(other);
    return *this;
}

void FiScreen::Call(FtEvent event) {
    // Named, so that it lives until the event returns; an unnamed temporary would end the count at
    // once.
    const cCallScope call(this);
    (this->*event)();
}
