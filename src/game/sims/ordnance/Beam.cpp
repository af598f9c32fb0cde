/*
 * Runs the line of a beam weapon in two steps: contacts are only recorded as they come in, and
 * Think then burns the nearest one. Think also grows the line, cuts it back to the contact and
 * clears the record for the next round. One length fraction ties this together, since both the
 * collider and the drawn beam take their length from it.
 */
#include "game/sims/ordnance/Beam.h"

#include <algorithm>

#include "engine/graphics/scene/SceneNode.h"
#include "engine/sim/collision/LineCollider.h"
#include "engine/sim/world/World.h"
#include "game/world/effects/VisualEffects.h"

ZELK_REGISTER(icBeam, Property("length", &icBeam::m_length), Property("penetration", &icBeam::m_penetration),
              Property("damage_rate", &icBeam::m_damage_rate),
              Property("antimatter_based", &icBeam::m_antimatter_based));

icBeam::icBeam() {
    SetSensorType(eSensorType(0));
    SetType(T_Weapon);
    SetCollisionMask(kOrdnanceMask);
    SetIndestructible(true);
    ClearSimFlag(FcFlags{kKeepWhenUninteresting, kCreateOnServer, kSendUpdates});
    // Its projector owns it between shots, when it is in no world.
    SetSimFlag(FcFlags{kNeverStatic, kNoContactResponse, kOwnedOutsideWorld});
}

// Aggressor, target, recorded hit and length fraction are not copied, so the copy starts as a
// fresh shot at its shortest.
icBeam::icBeam(const icBeam& other)
    : iiSim(other),
      m_length(other.m_length),
      m_penetration(other.m_penetration),
      m_damage_rate(other.m_damage_rate),
      m_antimatter_based(other.m_antimatter_based),
      m_base_damage_rate(other.m_base_damage_rate) {
    SetSimFlag(FcFlags{kOwnedOutsideWorld});
    if (FcLineCollider* line = LineCollider())
        line->SetLength(m_length * kMinLengthFraction);
    SetRadius(m_length);
}

std::unique_ptr<FcObject> icBeam::Clone() const {
    return std::make_unique<icBeam>(*this);
}

FcLineCollider* icBeam::LineCollider() const {
    return FCast<FcLineCollider>(Collider());
}

bool icBeam::Load(const FcINIFile& file) {
    if (!iiSim::Load(file))
        return false;
    AttachCollider(std::make_unique<FcLineCollider>(m_length_fraction * m_length));
    // SetDamageRate may change the working rate later; this keeps the loaded one to go back to.
    m_base_damage_rate = m_damage_rate;
    SetRadius(m_length);
    return true;
}

bool icBeam::CanCollideWith(const FiSim& other) const {
    return FiSim::CanCollideWith(other) && !BelongsToAggressor(other, m_aggressor);
}

void icBeam::OnCollision(FiSim& other, const FcDoubleVector& point, const FcVector& normal) {
    // Measured along the beam's own z axis, not as a straight distance. A contact no nearer than
    // the recorded one is dropped, so on a tie the first stays.
    const float distance = FDotProduct(FPositionSubtract(point, Position()), DirectionToWorld({0, 0, 1}));
    if (distance >= m_hit_distance)
        return;
    m_hit_sim = other.ID();
    m_hit_distance = distance;
    m_hit_point = point;
    m_hit_normal = other.ID() < ID() ? -normal : normal;
}

void icBeam::ClearHit() {
    m_hit_sim = 0;
    m_hit_distance = FLT_MAX;
}

void icBeam::Think(float seconds) {
    // The line regrows from where the last hit cut it. With length 1000 and a hit at 400 the
    // fraction is 0.4; a tick of 0.075 s makes it 0.5, so the line reaches past the sim and can
    // touch it again.
    if (m_length_fraction < 1)
        m_length_fraction = std::min(1.0f, m_length_fraction + seconds / kGrowthTime);
    if (FcLineCollider* line = LineCollider())
        line->SetLength(m_length * m_length_fraction);
    // The hit is kept as an ID and looked up here, so a sim that has gone since the contact is
    // passed over.
    if (auto* hit = FFind<iiSim>(m_hit_sim)) {
        iiSim::OnCollision(*hit, m_hit_point, m_hit_normal);
        if (m_length > 0)
            m_length_fraction = std::clamp(m_hit_distance / m_length, kMinLengthFraction, 1.0f);
        hit->ApplyWeaponDamage(seconds * m_damage_rate, m_penetration * kPenetrationScale, m_hit_point, m_hit_normal,
                               *this, m_aggressor, DS_WeaponHit);
        if (!IsServerSession())
            ShowImpact(*hit);
    }
    // An old, nearer distance left standing would turn away the contacts of the next tick.
    ClearHit();
}

void icBeam::ShowImpact(iiSim& sim) const {
    icVisualEffects* effects = icVisualEffects::Instance();
    if (!effects)
        return;
    FcVector normal = sim.DirectionToLocal(m_hit_normal);
    // A normal of almost no length is left as it is, as scaling it to one would divide by nearly
    // zero.
    if (normal.Length() >= kTolerance)
        normal = normal.Normalised();
    effects->CreateEffect(icVisualEffects::BeamImpact, sim, sim.PointToLocal(m_hit_point),
                          FRotationBetween(FcVector(0, 0, 1), normal), 1.0f);
}

void icBeam::UpdateAvatar() {
    FiSceneNode* avatar = Avatar();
    if (!avatar)
        return;
    avatar->SetPosition(FPositionSubtract(Position(), World() ? World()->GraphicsFocus() : FcDoubleVector()));
    avatar->SetOrientation(OrientationMatrix());
    avatar->SetScale({1, 1, m_length_fraction * m_length});
}
