// Access to an object's properties by name.

#include <cstdlib>
#include <optional>

#include "engine/utils/diagnostics/Errors.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/object/Object.h"
#include "engine/utils/object/PropertyField.h"
#include "engine/utils/streams/INIFile.h"

// Both limits must stay equal, so that object properties and INI files accept the same range of
// element indices.
static_assert(FcObject::kMaxPropertyIndex == FcINIFile::kMaxIndex);

namespace {

/// While one of these exists, setting a single property does not call OnPropertiesChanged.
class cBatch {
public:
    // A count and not a flag, so that closing an inner batch leaves the outer one open.
    cBatch() { ++m_depth; }
    ~cBatch() { --m_depth; }
    cBatch(const cBatch&) = delete;
    cBatch& operator=(const cBatch&) = delete;

    static bool IsOpen() { return m_depth != 0; }

private:
    // One counter serves all objects, so a batch on one also silences single sets made on another
    // meanwhile.
    static inline uint32_t m_depth = 0;
};

// An empty element means that no index was given, which differs from element 0.
struct sAddress {
    FcString name;
    std::optional<uint32_t> element;
};

/// Splits "name[3]". Nothing for an index that is out of range.
std::optional<sAddress> ParseAddress(const FcString& text) {
    // "name[3]" has its bracket at 4, so the name is the first four characters and the digits
    // start at 5. Text that does not end in "]" is taken whole as a name.
    const int32_t bracket = text.EndsWith("]") ? text.Find('[') : -1;
    if (bracket < 0)
        return sAddress{text, std::nullopt};

    // Read wide and saturating, so that a huge index cannot wrap round into range.
    const long long index = std::strtoll(text.CString() + bracket + 1, nullptr, 10);
    // 65535 is the last index let through; -1 and 65536 give nothing, and SetProperty then leaves
    // the object unchanged.
    if (index < 0 || index > FcObject::kMaxPropertyIndex)
        return std::nullopt;
    return sAddress{text.Left(bracket), static_cast<uint32_t>(index)};
}

const char* TypeLabel(FeType type) {
    switch (type) {
        case FeType::Int: return "FtInt";
        case FeType::Float: return "FtFloat";
        case FeType::Bool: return "FtBool";
        case FeType::ObjectID: return "FcOID";
        case FeType::String: return "FcString";
        case FeType::Vector: return "FcVector";
        case FeType::DoubleVector: return "FcDoubleVector";
        default: return "unknown";
    }
}

FcString ValueText(const FcValue& value) {
    const auto components = [](const auto& v) { return FcString::Formatted("%f %f %f", v.x, v.y, v.z); };
    switch (value.Type()) {
        case FeType::Int:
        case FeType::Bool:
        case FeType::ObjectID: return FcString::Formatted("%d", value.Int());
        case FeType::Float: return FcString::Formatted("%f", value.Float());
        case FeType::String: return value.String();
        case FeType::Vector: return components(value.Vector());
        case FeType::DoubleVector: return components(value.DoubleVector());
        // Reached for a value of type None, which Property gives for arrays and quaternions.
        default: return "?";
    }
}

char InverseOperation(char operation) {
    switch (operation) {
        case '*': return '/';
        case '/': return '*';
        case '+': return '-';
        case '-': return '+';
        // An unknown sign passes through unchanged, and Calculate then refuses it.
        default: return operation;
    }
}

/// Nothing for an unknown operation or a division by zero.
template <typename Number>
std::optional<Number> Calculate(Number current, char operation, Number operand) {
    switch (operation) {
        case '*': return current * operand;
        case '/': return operand != 0 ? std::optional(current / operand) : std::nullopt;
        case '+': return current + operand;
        case '-': return current - operand;
        default: return std::nullopt;
    }
}

/// Nothing when the modifier does not apply.
std::optional<FcValue> Modified(const FcValue& current, const FcString& modifier, bool undo) {
    // The modifier must not be empty, since its first character is read here; ApplyModifiers skips
    // empty ones.
    const char operation = undo ? InverseOperation(modifier[0]) : modifier[0];
    const FcString operand = modifier.Mid(1);

    // The sum is done in 64 bits and narrowed at the end: 2000000000 with "*2" gives 4000000000,
    // which is stored as -294967296.
    if (current.Type() == FeType::Int) {
        // Sums and products wrap; the one quotient that does not fit wraps back to where it started.
        if (const auto result = Calculate<int64_t>(current.Int(), operation, operand.ToInt()))
            return static_cast<int32_t>(*result);
    } else if (current.Type() == FeType::Float) {
        if (const auto result = Calculate(current.Float(), operation, operand.ToFloat()))
            return *result;
    } else if (current.Type() == FeType::Bool && (modifier == "0" || modifier == "1")) {
        // The current value plays no part: "1" gives true, or false on undo, and "0" gives the
        // reverse.
        return FcValue((modifier == "1") != undo);
    }
    // Strings, vectors and object identifiers end up here, so modifiers leave them alone.
    return std::nullopt;
}

}  // namespace

FcValue FcObject::Property(const FcString& name) const {
    // PropertyMap() is not null even for a class without properties, because such a class hands on
    // its base's table and FcObject's own table has entries.
    if (const auto* property = PropertyMap()->FindProperty(name))
        return FcPropertyField(*property, this).ReadProperty();
    return m_p_user_properties ? m_p_user_properties->Get(name) : FcValue();
}

void FcObject::SetProperty(const FcString& name, const FcValue& value) {
    const std::optional<sAddress> address = ParseAddress(name);
    if (!address)
        return;

    if (const auto* property = PropertyMap()->FindProperty(address->name)) {
        // A refused write returns before the notification at the end, as does an unknown name.
        if (!property->IsWritable()) {
            FDebugSignalError(FoundationError::kReadOnlyProperty);
            return;
        }
        // Cast changes the value in place, so it works on a copy. User properties below take the
        // value without conversion.
        FcValue converted = value;
        converted.Cast(property->type);
        FcPropertyField(*property, this).WriteProperty(converted, address->element);
    } else if (FcValue* user_value = m_p_user_properties ? m_p_user_properties->Find(address->name) : nullptr) {
        *user_value = value;
    } else {
        return;
    }

    if (!cBatch::IsOpen())
        OnPropertiesChanged();
}

void FcObject::SetProperties(const FtValueMap& values) {
    const cBatch batch;
    for (const auto& [name, value] : values)
        SetProperty(name, value);
    // Called once, even for an empty map. The batch is still open, so a handler that sets a single
    // property does not set off another call.
    OnPropertiesChanged();
}

bool FcObject::IsProperty(const FcString& name) const {
    return PropertyMap()->FindProperty(name) || (m_p_user_properties && m_p_user_properties->Contains(name));
}

void FcObject::AddUserProperty(const FcString& name, const FcValue& value) {
    // The check covers registered names too, so a user property cannot hide a field of the class.
    if (IsProperty(name))
        return;
    if (!m_p_user_properties)
        m_p_user_properties = std::make_unique<FtValueMap>();
    (*m_p_user_properties)[name] = value;
}

void FcObject::RemoveUserProperty(const FcString& name) {
    if (m_p_user_properties)
        m_p_user_properties->Remove(name);
}

FcList<FcObject::sPropertyInfo> FcObject::PropertyDescriptions() const {
    FcList<sPropertyInfo> descriptions;
    // The walk runs from the object's own class up to FcObject, so a name declared at two levels
    // is listed twice.
    for (const auto* map = PropertyMap(); map; map = map->base) {
        for (const auto& property : map->entries)
            descriptions.AddTail({property.name, property.type, property.flags});
    }
    if (m_p_user_properties) {
        for (const auto& [name, value] : *m_p_user_properties)
            descriptions.AddTail({name, value.Type(), FcClass::kReadable | FcClass::kWritable | FcClass::kUser});
    }
    return descriptions;
}

void FcObject::DumpProperties(FcString& listing) const {
    listing.Format("Instance with ID %d of class \"%s\" (Class ID %d)\n", ID(), ClassName(), ClassID());
    listing += "\nRegistered properties:\n\n";
    for (const auto& [name, type, flags] : PropertyDescriptions()) {
        // A writable float named speed with the value 2.5 prints as "speed (FtFloat, RW) =
        // 2.500000". A read-only property shows R alone, and a user property RWU.
        listing += name + " (" + TypeLabel(type) + ", " + "R" + (flags & FcClass::kWritable ? "W" : "") +
                   (flags & FcClass::kUser ? "U" : "") + ") = " + ValueText(Property(name)) + "\n";
    }
}

void FcObject::ReadProperties(const FcINIFile& file, const FcString& section) {
    if (!file.ContainsSection(section))
        return;

    const cBatch batch;
    for (const auto* map = PropertyMap(); map; map = map->base) {
        for (const auto& property : map->entries) {
            // Static properties belong to the whole class, so one object's section must not set
            // them. User properties are not in these tables and are not loaded either.
            if (property.IsWritable() && !property.IsStatic())
                FcPropertyField(property, this).Load(file, section);
        }
    }
    OnPropertiesChanged();
}

void FcObject::ReadModifiers(const FcINIFile& file, const FcString& section) {
    ApplyModifiers(file, section, false);
}

void FcObject::RemoveModifiers(const FcINIFile& file, const FcString& section) {
    ApplyModifiers(file, section, true);
}

// With "speed = *2", a speed of 10 becomes 20; on undo the sign turns into "/" and 20 becomes 10
// again.
void FcObject::ApplyModifiers(const FcINIFile& file, const FcString& section, bool undo) {
    if (!file.ContainsSection(section))
        return;

    // Keeps SetProperty from notifying for each value; no call follows the loop, so a caller that
    // needs OnPropertiesChanged must make it.
    const cBatch batch;
    // The list is built before the first write and includes the user properties, so these can be
    // modified too.
    for (const sPropertyInfo& property : PropertyDescriptions()) {
        const FcString modifier = file.String(section, property.name);
        if (!(property.flags & FcClass::kWritable) || modifier.IsEmpty())
            continue;
        // An empty result, as for "/0" or an unknown sign, leaves the property as it was.
        if (const auto value = Modified(Property(property.name), modifier, undo))
            SetProperty(property.name, *value);
    }
}
