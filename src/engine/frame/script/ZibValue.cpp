/*
 * Turns script objects into handles, 0 for a null pointer, and looks the handle up in the script
 * heap on each read.
 */
#include "engine/frame/script/ZibValue.h"

#include "engine/frame/script/ScriptHeap.h"
#include "engine/frame/script/ScriptObject.h"

FtZibValue::FtZibValue(const FiScriptObject* object) : m_bits(object ? object->Handle() : 0) {}

FiScriptObject* FtZibValue::Object() const {
    return FcScriptHeap::Instance().Find(m_bits);
}

FcString FtZibValue::String() const {
    const auto* object = As<FcScriptString>();
    return object ? object->String() : FcString();
}
