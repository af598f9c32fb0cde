/*
 * Covers the parts of FcArgs that create script objects or hold on to them.
 */
#include "engine/frame/script/Args.h"

#include "engine/frame/script/ScriptHeap.h"

void FcArgs::AddString(const FcString& text) {
    // The argument itself is a bare pointer; the entry in m_shared_objects keeps its object alive.
    Add(m_shared_objects.Add(std::make_shared<FcScriptString>(text)).get());
}

void FcArgs::KeepAlive(const FtSharedObjects& objects) {
    for (const auto& object : objects)
        m_shared_objects.Add(object);
}

void FcArgs::SetReturnValue(std::unique_ptr<FiScriptObject> object) {
    m_return_value = FcScriptHeap::Instance().Adopt(std::move(object));
}

void FcArgs::SetReturnValue(const FcString& text) {
    SetReturnValue(std::make_unique<FcScriptString>(text));
}
