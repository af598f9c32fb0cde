/*
 * Gives script strings, lists and sets their handles, and does the creating, copying, assigning
 * and comparing. The base constructor registers every new object with FcScriptHeap and the base
 * destructor takes it off again, so the derived classes deal only with values.
 */
#include "engine/frame/script/ScriptObject.h"

#include "engine/frame/script/ScriptHeap.h"

// Runs before the derived part exists, so Register can keep the address but must not call a
// virtual method on it.
FiScriptObject::FiScriptObject() : m_handle(FcScriptHeap::Instance().Register(*this)) {}

FiScriptObject::~FiScriptObject() {
    FcScriptHeap::Instance().Unregister(m_handle);
}

std::unique_ptr<FiScriptObject> FiScriptObject::Create(eType type) {
    switch (type) {
        case eType::String: return std::make_unique<FcScriptString>();
        case eType::List: return std::make_unique<FcScriptList>();
        case eType::Set: return std::make_unique<FcScriptSet>();
        // Also takes in numbers outside the enumeration, so a caller has to test for null.
        default: return nullptr;
    }
}

FiScriptObject::eType FiScriptObject::TypeFromName(const FcString& name) {
    if (name == "FcScriptString")
        return eType::String;
    if (name == "FcScriptList")
        return eType::List;
    return name == "FcScriptSet" ? eType::Set : eType::None;
}

void FcScriptString::AssignObject(const FiScriptObject* other) {
    // The cast gives null both for a null pointer and for another kind, so one test covers both.
    // The handle stays as it was.
    if (const auto* source = dynamic_cast<const FcScriptString*>(other))
        m_string = source->m_string;
}

bool FcScriptString::IsEqual(const FiScriptObject* other) const {
    const auto* string = dynamic_cast<const FcScriptString*>(other);
    return string && m_string == string->m_string;
}

std::unique_ptr<FiScriptObject> FcScriptString::Copy() const {
    // The copy constructor goes through the base class, which registers the copy under a handle of
    // its own.
    return std::make_unique<FcScriptString>(*this);
}

void FcScriptList::AssignObject(const FiScriptObject* other) {
    if (const auto* source = dynamic_cast<const FcScriptList*>(other))
        m_list = source->m_list;
}

bool FcScriptList::IsEqual(const FiScriptObject* other) const {
    const auto* list = dynamic_cast<const FcScriptList*>(other);
    // Elements are compared as plain 32-bit values; objects that they may name are not looked
    // into.
    return list && m_list == list->m_list;
}

std::unique_ptr<FiScriptObject> FcScriptList::Copy() const {
    return std::make_unique<FcScriptList>(*this);
}

void FcScriptSet::AssignObject(const FiScriptObject* other) {
    if (const auto* source = dynamic_cast<const FcScriptSet*>(other))
        m_set = source->m_set;
}

bool FcScriptSet::IsEqual(const FiScriptObject* other) const {
    const auto* set = dynamic_cast<const FcScriptSet*>(other);
    // Values are unique, so equal counts and one-way containment are enough: {1, 2} and {1, 2, 3}
    // fail on the count, {1, 2} and {1, 3} on the missing 2.
    return set && m_set.Count() == set->m_set.Count() &&
           std::all_of(m_set.begin(), m_set.end(), [set](uint32_t value) { return set->m_set.Contains(value); });
}

std::unique_ptr<FiScriptObject> FcScriptSet::Copy() const {
    return std::make_unique<FcScriptSet>(*this);
}
