/*
 * Holds a type code beside a variant payload and converts between the two views. Integers, floats,
 * bools and object ids all share the 32-bit alternative as raw bits, so the type code alone tells
 * them apart. Every other type that carries data has its own alternative. Type and payload must
 * change together, because archiving fetches the payload by type and would throw on a mismatch.
 */
#include "engine/utils/object/Value.h"

#include "engine/utils/archive/Archive.h"
#include "engine/utils/maths/Truncate.h"

namespace {

constexpr uint32_t kHighestArchivedType = 18;

template <typename Vector>
FcArchive& TransferComponents(FcArchive& archive, Vector& vector) {
    return archive << vector.x << vector.y << vector.z;
}

}  // namespace

template <typename T>
const T& FcValue::HeldOrEmpty() const {
    // One shared empty object per type lets the accessors return a reference even when the payload
    // holds something else.
    static const T empty{};
    const T* held = std::get_if<T>(&m_payload);
    return held ? *held : empty;
}

template <typename T>
T FcValue::Converted() const {
    // Assign leaves the result alone when there is no conversion, so it must start at zero.
    T result{};
    Assign(result);
    return result;
}

int32_t FcValue::Int(bool convert) const {
    // A float of 2.75 gives 2 when converting. Without it, 1.0f gives its bit pattern, 1065353216.
    return convert && m_type == FeType::Float ? FTruncate(Float(false)) : static_cast<int32_t>(OID());
}

float FcValue::Float(bool convert) const {
    // Int(false) and the bit cast both read the same 32 bits: an integer 3 becomes 3.0f when
    // converting, but a tiny fraction when not.
    return convert && m_type == FeType::Int ? static_cast<float>(Int(false)) : std::bit_cast<float>(OID());
}

uint32_t FcValue::OID(bool) const {
    return HeldOrEmpty<uint32_t>();
}

const FcString& FcValue::String() const {
    return HeldOrEmpty<FcString>();
}

const FcVector& FcValue::Vector() const {
    return HeldOrEmpty<FcVector>();
}

const FcColour& FcValue::Colour() const {
    return HeldOrEmpty<FcColour>();
}

const FcDoubleVector& FcValue::DoubleVector() const {
    return HeldOrEmpty<FcDoubleVector>();
}

const FcQuaternion& FcValue::Quaternion() const {
    return HeldOrEmpty<FcQuaternion>();
}

const FcValue::FtIDList& FcValue::List() const {
    return HeldOrEmpty<FtIDList>();
}

void FcValue::Assign(int32_t& out) const {
    // Object ids are left out, though they share the payload, so an id never turns into a number
    // here.
    if (m_type == FeType::Int || m_type == FeType::Float || m_type == FeType::Bool)
        out = Int();
}

void FcValue::Assign(float& out) const {
    if (m_type == FeType::Int || m_type == FeType::Float)
        out = Float();
    else if (m_type == FeType::Bool)
        out = Bool() ? 1.0f : 0.0f;
}

void FcValue::Assign(bool& out) const {
    // All 32 bits are tested, where Bool() looks at the lowest byte: 256 is true here and false
    // there.
    if (m_type == FeType::Int || m_type == FeType::Bool)
        out = Int() != 0;
    else if (m_type == FeType::Float)
        out = Float() < 0 || Float() > 0;
}

void FcValue::Cast(FeType target) {
    if (target == m_type)
        return;
    switch (target) {
        case FeType::Int: *this = Converted<int32_t>(); break;
        case FeType::Float: *this = Converted<float>(); break;
        case FeType::Bool: *this = Converted<bool>(); break;
        case FeType::ObjectID: *this = static_cast<uint32_t>(Converted<int32_t>()); break;
        // The new vector is built from the old payload before the assignment replaces it.
        case FeType::Vector: *this = FcVector(Colour().r, Colour().g, Colour().b); break;
        case FeType::Colour: *this = FcColour(Vector().x, Vector().y, Vector().z); break;
        default: break;
    }
}

void FcValue::BecomeType(FeType type) {
    if (type == m_type)
        return;
    m_type = type;
    switch (type) {
        case FeType::String: m_payload = FcString(); break;
        case FeType::Vector: m_payload = FcVector(); break;
        case FeType::Colour: m_payload = FcColour(); break;
        case FeType::DoubleVector: m_payload = FcDoubleVector(); break;
        case FeType::Quaternion: m_payload = FcQuaternion(); break;
        case FeType::ObjectIDArray: m_payload = FtIDList(); break;
        // The remaining types, None among them, get a zero number as payload.
        default: m_payload = 0u; break;
    }
}

FcArchive& operator<<(FcArchive& archive, FcValue& value) {
    auto code = static_cast<uint32_t>(value.m_type);
    archive << code;
    // BecomeType puts the matching alternative in place first, so that the std::get calls below
    // succeed. A code above the limit loads as None.
    if (archive.IsLoading())
        value.BecomeType(code <= kHighestArchivedType ? static_cast<FeType>(code) : FeType::None);

    switch (value.m_type) {
        case FeType::Int:
        case FeType::Float:
        case FeType::ObjectID: return archive << std::get<uint32_t>(value.m_payload);
        case FeType::Bool: {
            bool flag = value.Bool();
            archive << flag;
            // Writing the flag back takes in a loaded bool and leaves the payload as exactly 0 or
            // 1.
            value = flag;
            return archive;
        }
        case FeType::String: return archive << std::get<FcString>(value.m_payload);
        case FeType::Vector: return TransferComponents(archive, std::get<FcVector>(value.m_payload));
        case FeType::DoubleVector: return TransferComponents(archive, std::get<FcDoubleVector>(value.m_payload));
        default: return archive;
    }
}
