/*
 * Ties an object's place in the registry to its lifetime: the constructors enter it and the
 * destructor takes it out.
 */
#include "engine/utils/object/Object.h"

#include "engine/utils/archive/Archive.h"
#include "engine/utils/object/Value.h"

ZELK_REGISTER(FcObject, Property("name", &FcObject::m_name), Property("id", &FcObject::m_id).AsObjectID().ReadOnly());

FcObject::FcObject() {
    // Virtual calls made from here still reach FcObject's own versions, since the derived part is
    // not yet built.
    FcRegistry::Instance().RegisterInstance(*this);
}

FcObject::FcObject(const FcObject& other) : m_p_class(other.m_p_class) {
    FcRegistry::Instance().RegisterInstance(*this);
    *this = other;
}

FcObject& FcObject::operator=(const FcObject& other) {
    m_name = other.m_name;
    // The new map is complete before the old one is freed, so self-assignment keeps the
    // properties.
    m_p_user_properties = other.UserProperties() ? std::make_unique<FtValueMap>(*other.UserProperties()) : nullptr;
    return *this;
}

FcObject::~FcObject() {
    FcRegistry::Instance().UnregisterInstance(*this);
}

bool FcObject::IsKindOf(uint32_t class_id) const {
    return ClassID() == class_id || FcRegistry::Instance().IsDerivedFrom(ClassID(), class_id);
}

void FcObject::Serialise(FcArchive& archive) {
    archive << m_name;
}

void FcObject::OnMessage(FcPtr<FmBase>) {}
