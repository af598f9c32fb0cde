/*
 * Decides whether a weapon hit is stopped, and shows the stop on the hull. Loading turns the cone
 * angles into cosines, each tick runs down the raised field and refills the charges, and an
 * intercept attempt must pass every test before it spends a charge. The effect is then placed by
 * treating the hull as an ellipsoid in the ship's frame. The local directions passed between these
 * steps point towards where the weapon came from, the reverse of its travel.
 */
#include "game/sims/systems/LDA.h"

#include <algorithm>
#include <cmath>

#include "engine/utils/maths/Random.h"
#include "game/sims/base/ThrusterSim.h"
#include "game/sims/systems/AILDA.h"
#include "game/sims/systems/SystemDisplay.h"
#include "game/world/effects/VisualEffects.h"

ZELK_REGISTER_ABSTRACT(iiLDA, Property("coverage", &iiLDA::m_coverage),
                       Property("field_coverage", &iiLDA::m_field_coverage));
ZELK_REGISTER(icAILDA, Property("field_hold_time", &icAILDA::m_field_hold_time),
              Property("reliability", &icAILDA::m_reliability), Property("defend_count", &icAILDA::m_charges),
              Property("recharge_time", &icAILDA::m_recharge_time));

namespace {

/// The far meeting of a line with the unit sphere, along its direction; false when they do not meet.
bool MeetUnitSphere(const FcVector& point, const FcVector& direction, float& along) {
    // Solves |point + t * direction| = 1 for t and takes the larger root. From (0, 0, -2) along
    // (0, 0, 1), a = 1, b = -4 and c = 3 give roots 1 and 3, so `along` is 3.
    const float a = FDotProduct(direction, direction);
    const float b = 2 * FDotProduct(point, direction);
    const float c = FDotProduct(point, point) - 1;
    const float discriminant = b * b - 4 * a * c;
    if (a <= 0 || discriminant < 0)
        return false;
    along = (-b + std::sqrt(discriminant)) / (2 * a);
    return true;
}

FcVector Divided(const FcVector& v, const FcVector& by) {
    return {v.x / by.x, v.y / by.y, v.z / by.z};
}

}  // namespace

iiLDA::iiLDA() {
    SetType(TRI_None);
    SetPriority(2);
}

bool iiLDA::Load(const FcINIFile& file) {
    if (!iiShipSystem::Load(file))
        return false;
    // Half angles, because a cone is tested against its axis: a coverage of 90 degrees gives cos
    // 45, about 0.707.
    m_coverage_cosine = std::cos(FDegreesToRadians(m_coverage / 2));
    m_field_cosine = std::cos(FDegreesToRadians(m_field_coverage / 2));
    return true;
}

void iiLDA::Simulate(float seconds) {
    iiShipSystem::Simulate(seconds);
    SetUsage(1);
}

FcGenericVector<float> iiLDA::WorldToLocalDirection(const FcGenericVector<float>& direction) const {
    return FInverse(WorldOrientation()).Rotate(direction);
}

void iiLDA::ShowImpactEffect(const FcGenericVector<double>& point, const FcGenericVector<float>& local) const {
    icVisualEffects* effects = icVisualEffects::Instance();
    auto* ship = FCast<iiThrusterSim>(Sim());
    if (!effects || !ship || !ship->Avatar())
        return;
    // Work in the ship's frame, on the ellipsoid that stands for its hull.
    const FcVector direction = Orientation().Rotate(local);
    FcVector hit = ship->PointToLocal(point);
    const FcVector axes{ship->Width() * kHullWidthShare, ship->Height() * kHullHeightShare,
                        ship->Length() * kHullLengthShare};
    if (axes.x <= 0 || axes.y <= 0 || axes.z <= 0)
        return;
    float along = 0;
    // Dividing point and direction by the same axes turns the ellipsoid into the unit sphere but
    // leaves the parameter unchanged, so it also holds for the undivided vectors. On a miss the
    // effect stays at the point itself.
    if (MeetUnitSphere(Divided(hit, axes), Divided(direction, axes), along))
        hit += direction * along;
    const FcVector normal = Divided(hit, axes).Normalised();
    effects->CreateEffect(icVisualEffects::LDAImpact, *ship, hit, FRotationBetween(FcVector::AxisZ(), normal), 1);
}

icAILDA::icAILDA() = default;

icAILDA::icAILDA(const icAILDA& other)
    : iiLDA(other),
      m_field_hold_time(other.m_field_hold_time),
      m_reliability(other.m_reliability),
      m_charges(other.m_charges),
      m_recharge_time(other.m_recharge_time),
      m_maximum_charges(other.m_maximum_charges) {}

std::unique_ptr<FcObject> icAILDA::Clone() const {
    return std::make_unique<icAILDA>(*this);
}

bool icAILDA::Load(const FcINIFile& file) {
    if (!iiLDA::Load(file))
        return false;
    m_maximum_charges = m_charges;
    return true;
}

void icAILDA::Simulate(float seconds) {
    iiLDA::Simulate(seconds);
    // A system that stops working loses its charges and refills from zero. With a maximum of 4 and
    // a recharge time of 8 s it gains 0.5 a second, so it can stop nothing for the first 2 s.
    if (!IsWorking()) {
        m_charges = 0;
        return;
    }
    m_field_timer -= seconds;
    if (m_charges < m_maximum_charges) {
        const float refill = m_recharge_time > 0 ? seconds * m_maximum_charges / m_recharge_time : m_maximum_charges;
        m_charges = std::min(m_charges + refill, m_maximum_charges);
    }
}

bool icAILDA::AttemptIntercept(const FcGenericVector<double>& point, uint32_t,
                               const FcGenericVector<float>& direction) {
    if (!IsWorking())
        return false;
    // Efficiency 0.5 and reliability 0.8 need a draw of 0.4 or less. A failed attempt costs no
    // charge.
    const float draw = FnRandom::Fraction();
    if (Efficiency() * m_reliability < draw)
        return false;
    if (m_charges < 1)
        return false;
    // Where the weapon comes from, in the system's frame.
    const FcVector local = WorldToLocalDirection(-direction);
    if (local.z < CoverageCosine())
        return false;
    // The first stop fixes the field's direction. While the timer runs, a hit outside the field's
    // cone gets through even where the system covers it, and each further stop restarts the timer
    // without moving the field.
    if (m_field_timer <= 0)
        m_field_direction = local;
    else if (FDotProduct(local, m_field_direction) < FieldCosine())
        return false;
    m_field_timer = m_field_hold_time;
    m_charges -= 1;
    ShowImpactEffect(point, local);
    return true;
}

void icAILDA::DebugDisplay(FcFont* font, FcPoint<float>& cursor) {
    iiShipSystem::DebugDisplay(font, cursor);
    nSystemDisplay::Bar(font, cursor, "C", nSystemDisplay::kYellow,
                        m_maximum_charges > 0 ? m_charges * nSystemDisplay::kBarLength / m_maximum_charges : 0);
}
