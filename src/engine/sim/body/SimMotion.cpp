// The sim as a rigid body: its mass, its motion and its response to contacts.

#include "engine/sim/body/Sim.h"
#include "engine/sim/body/SimSession.h"
#include "engine/sim/collision/Collider.h"
#include "engine/utils/native/Time.h"

namespace {

/// Sims that part faster than this at the point of contact are left to it.
constexpr float kPartingSpeed = 0.1f;
/// One plus the share of the closing speed that the sims bounce back with.
constexpr float kBounce = 1.5f;
/// How many frames' worth of its own motion a sim backs away from a contact.
constexpr float kBackAwayFrames = 1.1f;
/// A sim more than this many times as heavy as the other holds its ground.
constexpr float kDominantMassRatio = 2;

/// The determinant of a body a few kilometres across is beyond a float.
using FcDoubleMatrix = FcGenericMatrix3x3<double>;

bool IsSingular(const FcMatrix3x3& tensor) {
    return std::abs(FcDoubleMatrix(tensor).Determinant()) < kTolerance;
}

FcMatrix3x3 Sum(const FcMatrix3x3& a, const FcMatrix3x3& b) {
    return {a.Row(0) + b.Row(0), a.Row(1) + b.Row(1), a.Row(2) + b.Row(2)};
}

/// What the offset itself adds: it counts as a unit mass there, whatever the real mass is.
FcMatrix3x3 OffsetInertia(const FcVector& offset) {
    const FcMatrix3x3 outer_product(offset * offset.x, offset * offset.y, offset * offset.z);
    return Sum(FcMatrix3x3() * offset.LengthSquared(), outer_product * -1);
}

}  // namespace

void FiSim::SetMass(float mass) {
    const bool immovable = std::abs(mass) < kTolerance;
    m_mass = immovable ? 0 : mass;
    m_mass_inverse = immovable ? 0 : 1 / mass;
}

void FiSim::SetMomentOfInertia(const FcMatrix3x3& tensor) {
    const bool singular = IsSingular(tensor);
    m_inertia_inverse = singular ? kNoInertia : FcMatrix3x3(FcDoubleMatrix(tensor).Inverse());
    m_moment_of_inertia = singular ? kNoInertia : tensor;
}

void FiSim::SetRadius(float radius) {
    m_radius = radius;
    UpdateBoundsRadius();
    if (m_p_collider)
        m_p_collider->SetRadius(radius);
}

// Each of these two takes the sim's old share out of its strong ancestors, and puts the new share in.

void FiSim::AddMass(float mass) {
    FiSim* parent = StrongParent();
    if (parent)
        parent->SubtractMass(m_mass);
    if (m_mass != 0)
        SetMass(m_mass + mass);
    if (parent)
        parent->AddMass(m_mass);
}

// The tensor goes in before its offset's share, in that order, so that the sums round alike on every machine.
void FiSim::ChangeMomentOfInertia(const FcMatrix3x3& tensor, const FcMatrix3x3& offset_inertia) {
    FiSim* parent = StrongParent();
    if (parent)
        parent->SubtractMomentOfInertia(m_child_position, m_moment_of_inertia);
    if (!IsSingular(m_moment_of_inertia))
        SetMomentOfInertia(Sum(Sum(m_moment_of_inertia, tensor), offset_inertia));
    if (parent)
        parent->AddMomentOfInertia(m_child_position, m_moment_of_inertia);
}

void FiSim::AddMomentOfInertia(const FcVector& offset, const FcMatrix3x3& tensor) {
    ChangeMomentOfInertia(tensor, OffsetInertia(offset));
}

void FiSim::SubtractMomentOfInertia(const FcVector& offset, const FcMatrix3x3& tensor) {
    ChangeMomentOfInertia(tensor * -1, OffsetInertia(offset) * -1);
}

void FiSim::SetPosition(const FcDoubleVector& position) {
    if (m_p_parent && IsWeaklyParented())
        m_child_position = m_p_parent->PointToLocal(position);
    if (position == m_position)
        return;
    m_position = position;
    NotePlacementChange();
    if (HasSweptCollider())
        m_p_collider->Update();
    UpdateChildren();
}

void FiSim::SetOrientation(const FcUnitQuaternion& orientation) {
    if (m_p_parent && IsWeaklyParented())
        m_child_orientation = FInverse(m_p_parent->m_orientation) * orientation;
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    m_orientation_matrix.Set(orientation);
    UpdateChildren();
}

void FiSim::SetVelocity(const FcVector& velocity) {
    m_velocity = velocity;
    m_momentum = velocity * m_mass;
}

void FiSim::SetAngularVelocity(const FcVector& angular_velocity) {
    m_angular_velocity = angular_velocity;
    m_angular_momentum = DirectionToWorld(DirectionToLocal(angular_velocity) * m_moment_of_inertia);
}

void FiSim::ApplyForce(const FcVector& force) {
    m_force += DirectionToWorld(force);
    m_flags.Set(kForcesApplied);
}

void FiSim::ApplyForce(const FcVector& force, const FcVector& point) {
    ApplyForce(force);
    if (std::max({std::abs(point.x), std::abs(point.y), std::abs(point.z)}) >= kTolerance)
        m_torque += FCrossProduct(DirectionToWorld(point), DirectionToWorld(force));
}

void FiSim::ApplyTorque(const FcVector& torque) {
    m_torque += DirectionToWorld(torque);
    m_flags.Set(kForcesApplied);
}

float FiSim::DistanceBetweenCentres(const FiSim* other) const {
    if (!other || other->m_p_world != m_p_world)
        return kLargestFloat;
    return static_cast<float>(FDistance(m_position, other->m_position));
}

float FiSim::DistanceBetween(const FiSim* other) const {
    if (!other || other->m_p_world != m_p_world)
        return kLargestFloat;
    return std::max(DistanceBetweenCentres(other) - (m_radius + other->m_radius), 0.f);
}

void FiSim::Simulate(float seconds) {
    if (!m_p_parent) {
        Integrate(seconds);
        UpdateChildren();
    }
    // Most shots are never pushed, and their forces lie on a line that their step need not read.
    if (m_flags.IsSet(kForcesApplied)) {
        m_force = {};
        m_torque = {};
        m_flags.Clear(kForcesApplied);
    }
}

void FiSim::Integrate(float seconds) {
    m_momentum += m_force * seconds;
    m_angular_momentum += m_torque * seconds;
    m_world_inertia_inverse = m_orientation_matrix.Transposed() * m_inertia_inverse * m_orientation_matrix;
    UpdateVelocities();

    FPositionAdd(m_position, m_velocity * seconds);
    NotePlacementChange();
    if (HasSweptCollider())
        m_p_collider->Update();
    m_orientation = FSpun(m_orientation, m_angular_velocity, seconds);

    if (m_net_role != eNetRole::Local)
        SteerTowardsPeer(seconds);
    m_orientation.Normalise();
    m_orientation_matrix.Set(m_orientation);
}

void FiSim::UpdateVelocities() {
    m_velocity = m_momentum * m_mass_inverse;
    m_angular_velocity = m_angular_momentum * m_world_inertia_inverse;
}

FcVector FiSim::VelocityAt(const FcVector& offset) const {
    return m_velocity + FCrossProduct(m_angular_velocity, offset);
}

bool FiSim::IsCollidingWith(const FiSim& other, FcDoubleVector& point, FcVector& normal) const {
    return m_p_collider && other.m_p_collider && m_p_collider->CheckCollision(*other.m_p_collider, point, normal);
}

void FiSim::OnCollision(FiSim& other, const FcDoubleVector& point, const FcVector& normal) {
    SetSimFlag(kCollided);
    if (FiSimReplicator* replicator = FtSimSession::Current().Replicator())
        replicator->OnCollision(*this, other, point, normal);
}

bool FiSim::ProcessContact(FiSim& other, const FcDoubleVector& point, const FcVector& normal) {
    if (m_mass == 0 && other.m_mass == 0)
        return false;
    if (m_p_parent || other.m_p_parent) {
        FiSim& own_side = m_p_parent ? *m_p_parent : *this;
        return own_side.ProcessContact(other.m_p_parent ? *other.m_p_parent : other, point, normal);
    }
    // The two may have docked on hearing of the collision.
    if (&other == this)
        return false;

    const FcVector offset = FPositionSubtract(point, m_position);
    const FcVector other_offset = FPositionSubtract(point, other.m_position);
    const float parting_speed = FDotProduct(VelocityAt(offset) - other.VelocityAt(other_offset), normal);
    if (parting_speed > kPartingSpeed)
        return false;

    // The inverse masses first, then the leverage of each, in this order.
    const float give = m_mass_inverse + other.m_mass_inverse + LeverageAlong(offset, normal) +
                       other.LeverageAlong(other_offset, normal);
    const float strength = -kBounce * parting_speed / give;
    // A peer chooses its sims' motion. What overflows there must not spread to the sims that they touch.
    const bool is_sound = std::abs(strength) * std::max(m_mass_inverse, other.m_mass_inverse) < kAbsurdSpeed;
    if (!is_sound)
        return false;

    SetSimFlag(kCollided);
    other.SetSimFlag(kCollided);
    if (!IsSimFlagSet(kDestroyed) && !other.IsSimFlagSet(kDestroyed))
        Separate(other, normal);

    const FcVector impulse = normal * strength;
    ApplyImpulse(impulse, offset);
    other.ApplyImpulse(-impulse, other_offset);
    return true;
}

void FiSim::Separate(FiSim& other, const FcVector& normal) {
    const float seconds = kBackAwayFrames * FnTimeWin32::GameDeltaTimeSeconds();
    const bool holds = kDominantMassRatio * m_mass_inverse < other.m_mass_inverse;
    const bool other_holds = !holds && kDominantMassRatio * other.m_mass_inverse < m_mass_inverse;
    if (!holds)
        BackAway(normal, seconds);
    if (!other_holds)
        other.BackAway(-normal, seconds);
}

/// Goes as far in that direction as the sim travels in that time, and undoes as much of its turning.
void FiSim::BackAway(const FcVector& direction, float seconds) {
    SetPosition(m_position + FcDoubleVector(direction * (seconds * m_velocity.Length())));
    FcUnitQuaternion orientation = FSpun(m_orientation, m_angular_velocity, -seconds);
    orientation.Normalise();
    SetOrientation(orientation);
}

/// The speed along the normal that a unit impulse there gives a point of the sim by turning it.
float FiSim::LeverageAlong(const FcVector& offset, const FcVector& normal) const {
    const FcVector spin = FCrossProduct(offset, normal) * m_world_inertia_inverse;
    return FDotProduct(normal, FCrossProduct(spin, offset));
}

void FiSim::ApplyImpulse(const FcVector& impulse, const FcVector& offset) {
    m_momentum += impulse;
    m_angular_momentum += FCrossProduct(offset, impulse);
    UpdateVelocities();
}
