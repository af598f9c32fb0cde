#pragma once

#include "engine/utils/containers/List.h"

/// A list used from its head. Iteration runs from the top down.
template <typename T>
class FcStack : public FcList<T> {
public:
    T& Push(T value) { return this->AddHead(std::move(value)); }

    /// The stack must not be empty.
    T Pop() { return this->RemoveHead(); }
    T& Top() { return this->Head(); }
    const T& Top() const { return this->Head(); }
};
