#pragma once

#include "engine/utils/archive/Archive.h"
#include "engine/utils/maths/Colour.h"
#include "engine/utils/maths/Matrix3x3.h"

// Maths values are archived as their elements, in storage order.

template <typename T>
FcArchive& operator<<(FcArchive& archive, FcGenericVector<T>& v) {
    return archive << v.x << v.y << v.z;
}

template <typename T>
FcArchive& operator<<(FcArchive& archive, FcGenericQuaternion<T>& q) {
    return archive << q.w << q.x << q.y << q.z;
}

template <typename T>
FcArchive& operator<<(FcArchive& archive, FcGenericMatrix3x3<T>& matrix) {
    for (T& element : matrix.elements)
        archive << element;
    return archive;
}

inline FcArchive& operator<<(FcArchive& archive, FcColour& colour) {
    return archive << colour.r << colour.g << colour.b;
}
