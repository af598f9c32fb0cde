#pragma once

#include <memory>

#include "engine/utils/maths/Vector.h"
#include "engine/utils/memory/CacheLine.h"
#include "engine/utils/object/Object.h"

class FiSim;

/// The shape with which a sim collides: a sphere, a line or a hull, placed and turned as the sim is. It also
/// remembers how far the sim moved in its last step, so that a fast one can be swept along its path.
class FiCollider : public FcObject {
    ZELK_CLASS(FiCollider, FcObject)

public:
    /// The hull of that resource name or, for an empty name, a sphere of the sim's radius. The caller attaches it.
    /// The scale is ignored.
    static std::unique_ptr<FiCollider> Create(FiSim* sim, const FcString& hull_name, float scale = 1);
    /// The same for the hull that a sim's template names.
    static std::unique_ptr<FiCollider> Create(FiSim* sim, const FcINIFile& file, float scale = 1);

    virtual float Radius() const = 0;
    /// Called when the sim's radius changes.
    virtual void SetRadius(float) {}
    virtual void DebugRender() {}

    FiSim* Sim() const { return m_p_sim; }
    /// Counts as an Update.
    virtual void SetSim(FiSim* sim);

    /// Notes how far the sim has moved since the last call. Does nothing for a child sim.
    void Update(float seconds = 0);
    const FcDoubleVector& PreviousPosition() const { return m_previous_position; }
    /// Gives the last movement, which for a child is that of its root, and tells whether it exceeds the sim's radius.
    bool FastMoving(FcVector& displacement) const;

    /// The normal points from the sim with the higher identifier to the one with the lower. A miss leaves the point
    /// and the normal alone.
    bool CheckCollision(const FiCollider& other, FcDoubleVector& point, FcVector& normal) const;

protected:
    FiCollider() = default;
    /// The copy has no sim.
    FiCollider(const FiCollider& other) : FcObject(other) {}
    FiCollider& operator=(const FiCollider&) = delete;

private:
    // Every step of a moving sim updates these, and reads nothing else of its collider but what a subclass puts
    // after them: so they start a cache line of their own, and a shot's collider costs its step one line.
    alignas(kCacheLineSize) FiSim* m_p_sim = nullptr;
    FcDoubleVector m_previous_position;
    FcVector m_displacement;
};
