#include "engine/utils/object/PropertyField.h"

#include <cstring>

#include "engine/utils/streams/INIFile.h"

namespace {

bool IsNumber(FeType type) {
    return type == FeType::Int || type == FeType::Float || type == FeType::Bool || type == FeType::ObjectID;
}

/// Unlike a plain cast, this also takes an identifier for the number that it is.
FcValue AsNumber(const FcValue& value, FeType type) {
    FcValue number = value.Type() == FeType::ObjectID ? FcValue(value.Int()) : value;
    number.Cast(type);
    return number;
}

/// The type of an array's elements; any other type is its own.
FeType ElementType(FeType type) {
    switch (type) {
        case FeType::IntArray: return FeType::Int;
        case FeType::FloatArray: return FeType::Float;
        case FeType::BoolArray: return FeType::Bool;
        case FeType::ObjectIDArray: return FeType::ObjectID;
        case FeType::StringArray: return FeType::String;
        case FeType::VectorArray: return FeType::Vector;
        case FeType::ColourArray: return FeType::Colour;
        case FeType::DoubleVectorArray: return FeType::DoubleVector;
        default: return type;
    }
}

/// The types that INI files can hold, read from one of a key's texts; for the others, a value of type None. Text
/// that is no vector gives the zero vector, and for a colour white.
FcValue ValueFromText(FeType type, const FcString& text) {
    FcVector vector;
    switch (type) {
        case FeType::Int:
        case FeType::IntArray: return text.ToInt();
        case FeType::Float:
        case FeType::FloatArray: return text.ToFloat();
        case FeType::Bool: return text.ToInt() != 0;
        case FeType::String:
        case FeType::StringArray: return text;
        case FeType::Vector:
        case FeType::VectorArray: return FcINIFile::StringToVector(text, vector) ? vector : FcVector{};
        case FeType::Colour:
        case FeType::ColourArray:
            return FcINIFile::StringToVector(text, vector) ? FcColour(vector.x, vector.y, vector.z) : FcColour(1, 1, 1);
        default: return {};
    }
}

}  // namespace

FcPropertyField::FcPropertyField(const FcClass::sPrivatePropertyInfo& property, const FcObject* object)
    : m_property(property), m_p_variable(property.locate(const_cast<FcObject*>(object))) {}

FcValue FcPropertyField::ReadProperty() const {
    switch (m_property.type) {
        case FeType::Int: {
            int32_t number = 0;
            std::memcpy(&number, m_p_variable, sizeof number);  // The variable may be an enumeration.
            return number;
        }
        case FeType::Float: return As<float>();
        case FeType::Bool: return As<bool>();
        case FeType::ObjectID: return As<uint32_t>();
        case FeType::String: return As<FcString>();
        case FeType::Vector: return As<FcVector>();
        case FeType::Colour: return As<FcColour>();
        case FeType::DoubleVector: return As<FcDoubleVector>();
        default: return {};
    }
}

template <typename T>
void FcPropertyField::WriteElement(const FcValue& value, uint32_t element) const {
    value.Assign(As<FcArray<T>>()[element]);
}

void FcPropertyField::WriteProperty(const FcValue& value, std::optional<uint32_t> element) const {
    const FeType wanted = ElementType(m_property.type);
    const FcValue converted = IsNumber(wanted) ? AsNumber(value, wanted) : value;
    const bool is_array = wanted != m_property.type;
    if (converted.Type() != wanted || (is_array && !element))
        return;

    switch (m_property.type) {
        case FeType::Int:
        case FeType::ObjectID: {
            const uint32_t bits = converted.OID();
            std::memcpy(m_p_variable, &bits, sizeof bits);
            break;
        }
        case FeType::Float: converted.Assign(As<float>()); break;
        case FeType::Bool: converted.Assign(As<bool>()); break;
        case FeType::String: converted.Assign(As<FcString>()); break;
        case FeType::Vector: converted.Assign(As<FcVector>()); break;
        case FeType::Colour: converted.Assign(As<FcColour>()); break;
        case FeType::DoubleVector: converted.Assign(As<FcDoubleVector>()); break;
        case FeType::IntArray: WriteElement<int32_t>(converted, *element); break;
        case FeType::FloatArray: WriteElement<float>(converted, *element); break;
        case FeType::BoolArray: WriteElement<bool>(converted, *element); break;
        case FeType::ObjectIDArray: As<FcArray<uint32_t>>()[*element] = converted.OID(); break;
        case FeType::StringArray: WriteElement<FcString>(converted, *element); break;
        case FeType::VectorArray: WriteElement<FcVector>(converted, *element); break;
        case FeType::ColourArray: WriteElement<FcColour>(converted, *element); break;
        case FeType::DoubleVectorArray: WriteElement<FcDoubleVector>(converted, *element); break;
        default: break;
    }
}

namespace {

/// A key without values leaves no line in a file, so an empty array is kept as one empty value.
bool IsEmptyArray(const FcINIFile::Values& texts) {
    return texts.Count() == 0 || (texts.Count() == 1 && texts[0].IsEmpty());
}

}  // namespace

template <typename T>
void FcPropertyField::ShortenArray(uint32_t count) const {
    if (FcArray<T>& array = As<FcArray<T>>(); array.Count() > count)
        array.SetSize(count);
}

void FcPropertyField::ShortenTo(uint32_t count) const {
    switch (m_property.type) {
        case FeType::IntArray: ShortenArray<int32_t>(count); break;
        case FeType::FloatArray: ShortenArray<float>(count); break;
        case FeType::StringArray: ShortenArray<FcString>(count); break;
        case FeType::VectorArray: ShortenArray<FcVector>(count); break;
        case FeType::ColourArray: ShortenArray<FcColour>(count); break;
        default: break;  // Not kept in INI files.
    }
}

void FcPropertyField::Load(const FcINIFile& file, const FcString& section) const {
    const FeType type = m_property.type;
    // The key is looked up once; writing a property leaves the document as it is, so its texts stay valid.
    const FcINIFile::Values& texts = file.StringKeys(section, m_property.name);
    const uint32_t given = texts.Count();
    const bool is_array = ElementType(type) != type;
    if (is_array && file.ContainsKey(section, m_property.name) && IsEmptyArray(texts)) {
        ShortenTo(0);
        return;
    }
    const uint32_t count = is_array ? given : std::min(given, 1u);
    for (uint32_t n = 0; n < count; ++n) {
        const FcValue value = ValueFromText(type, texts[n]);
        if (value.Type() != FeType::None)
            WriteProperty(value, n);
    }
    // An array holds what the file lists and no more, so that going back to fewer elements drops the others. A
    // key that is not there leaves the array as it was.
    if (is_array && given > 0)
        ShortenTo(given);
}

void FcPropertyField::Save(FcINIFile& file, const FcString& section) const {
    const auto save = [&](const auto& value) {
        if constexpr (requires { value.Count(); }) {
            if (value.Count() == 0)
                return file.SetValue(section, m_property.name, FcString());
        }
        file.SetValue(section, m_property.name, value);
    };
    switch (m_property.type) {
        case FeType::Int: save(ReadProperty().Int()); break;
        case FeType::Float: save(As<float>()); break;
        case FeType::Bool: save(As<bool>()); break;
        case FeType::String: save(As<FcString>()); break;
        case FeType::Vector: save(As<FcVector>()); break;
        case FeType::Colour: save(As<FcColour>()); break;
        case FeType::IntArray: save(As<FcArray<int32_t>>()); break;
        case FeType::FloatArray: save(As<FcArray<float>>()); break;
        case FeType::StringArray: save(As<FcArray<FcString>>()); break;
        case FeType::VectorArray: save(As<FcArray<FcVector>>()); break;
        case FeType::ColourArray: save(As<FcArray<FcColour>>()); break;
        default: break;
    }
}
