#pragma once

#include "engine/utils/maths/Vector.h"

class FiSim;

/// Where two colliders touch. A test either fills in the point and the normal and marks them valid, or leaves a
/// callback that works them out if anyone asks.
class FcCollisionResults {
public:
    using Callback = void (*)(FcCollisionResults& results, const void* data);

    bool IsValid() const { return m_valid; }
    void SetValid() { m_valid = true; }

    const FcDoubleVector& Point() const { return m_point; }
    const FcVector& Normal() const { return m_normal; }
    /// The world position that a callback's data is measured from.
    const FcDoubleVector& Origin() const { return m_origin; }

    void SetPoint(const FcDoubleVector& point) { m_point = point; }
    void SetNormal(const FcVector& normal) { m_normal = normal; }
    template <std::same_as<double> Double>
    void SetNormal(const FcGenericVector<Double>& normal) {
        m_normal = FcVector(normal);
    }
    void SetOrigin(const FcDoubleVector& origin) { m_origin = origin; }
    void SetColliderData(Callback callback, const void* data);
    /// Sets both, and marks them valid.
    void SetContact(const FcDoubleVector& point, const FcVector& normal);

    /// Runs the callback, unless the results are valid already.
    void Calculate();
    /// Calculates, and turns the normal round.
    void Negate();
    /// Takes a normal that points from the first sim to the second, and has it point to the lower identifier.
    void Normalise(const FiSim& first, const FiSim& second);

private:
    bool m_valid = false;
    FcDoubleVector m_point;
    FcVector m_normal;
    FcDoubleVector m_origin;
    Callback m_p_callback = nullptr;
    const void* m_p_data = nullptr;
};
