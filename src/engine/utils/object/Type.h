#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/utils/containers/Array.h"
#include "engine/utils/maths/Colour.h"
#include "engine/utils/maths/Quaternion.h"
#include "engine/utils/maths/Vector.h"
#include "engine/utils/text/String.h"

/// The type of an FcValue or of a property. The numbers are stored in archives.
enum class FeType : uint32_t {
    None = 0,
    Int = 1,
    Float = 2,
    Bool = 3,
    ObjectID = 4,
    String = 5,
    Vector = 6,
    Colour = 7,
    DoubleVector = 8,
    Quaternion = 9,
    IntArray = 10,
    FloatArray = 11,
    BoolArray = 12,
    ObjectIDArray = 13,  ///< The one array that an FcValue can hold, as a list.
    StringArray = 14,
    VectorArray = 15,
    ColourArray = 16,
    DoubleVectorArray = 17,
};

/// The type code of a field that a property can name; None for any other. Enumerations and unsigned numbers of
/// 32 bits count as integers.
template <typename T>
constexpr FeType kTypeOf = (std::is_enum_v<T> || std::is_integral_v<T>)&&sizeof(T) == 4 ? FeType::Int : FeType::None;

// clang-format off
template <> inline constexpr FeType kTypeOf<float> = FeType::Float;
template <> inline constexpr FeType kTypeOf<bool> = FeType::Bool;
template <> inline constexpr FeType kTypeOf<FcString> = FeType::String;
template <> inline constexpr FeType kTypeOf<FcVector> = FeType::Vector;
template <> inline constexpr FeType kTypeOf<FcColour> = FeType::Colour;
template <> inline constexpr FeType kTypeOf<FcDoubleVector> = FeType::DoubleVector;
template <> inline constexpr FeType kTypeOf<FcQuaternion> = FeType::Quaternion;
template <> inline constexpr FeType kTypeOf<FcUnitQuaternion> = FeType::Quaternion;
template <> inline constexpr FeType kTypeOf<FcArray<int32_t>> = FeType::IntArray;
template <> inline constexpr FeType kTypeOf<FcArray<float>> = FeType::FloatArray;
template <> inline constexpr FeType kTypeOf<FcArray<bool>> = FeType::BoolArray;
template <> inline constexpr FeType kTypeOf<FcArray<uint32_t>> = FeType::ObjectIDArray;
template <> inline constexpr FeType kTypeOf<FcArray<FcString>> = FeType::StringArray;
template <> inline constexpr FeType kTypeOf<FcArray<FcVector>> = FeType::VectorArray;
template <> inline constexpr FeType kTypeOf<FcArray<FcColour>> = FeType::ColourArray;
template <> inline constexpr FeType kTypeOf<FcArray<FcDoubleVector>> = FeType::DoubleVectorArray;
// clang-format on
