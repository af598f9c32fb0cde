/*
 * Surrounds the player with a fixed stock of drifting sims, which are moved about rather than made
 * anew. OnPropertiesChanged fills the free list from the templates; Tick sends sims left too far
 * behind back to it through Recycle, and PlaceSims sets free ones down near the player, in a cone
 * that narrows with speed. The field owns the free sims, while placed ones belong to their world,
 * so Reset must gather them in before the field is deleted or its properties are read again.
 * Activate and Deactivate count the field's users, and new sims are placed only while there are
 * some.
 */
#include "game/world/system/SimField.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/scene/SceneNode.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/sim/world/World.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/maths/Quaternion.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/maths/Scalar.h"
#include "engine/utils/native/Time.h"
#include "engine/utils/streams/File.h"
#include "engine/utils/streams/INIFile.h"
#include "game/RandomIndex.h"
#include "game/world/system/SolarSystem.h"

ZELK_REGISTER_ABSTRACT(iiSimField, Property("sim_templates", &iiSimField::m_sim_templates),
                       Property("particle_field", &iiSimField::m_particle_field),
                       Property("count", &iiSimField::m_count), Property("min_radius", &iiSimField::m_min_radius),
                       Property("max_radius", &iiSimField::m_max_radius),
                       Property("min_rotation_rate", &iiSimField::m_min_rotation_rate),
                       Property("max_rotation_rate", &iiSimField::m_max_rotation_rate),
                       Property("min_speed", &iiSimField::m_min_speed), Property("max_speed", &iiSimField::m_max_speed),
                       Property("max_clump_size", &iiSimField::m_max_clump_size));
ZELK_REGISTER(icAsteroidField);
ZELK_REGISTER(icDebrisField);
ZELK_REGISTER(icFieldSim);

namespace {

constexpr float kNearestShare = 0.1f;  ///< A still player's sims lie at least this share of a field radius away.
// Together with kSpinSpread this maps a random fraction onto a share: 0 gives 0.1 and 1 gives 1.
constexpr float kLeastSpinShare = 0.1f;
constexpr float kSpinSpread = 0.9f;

/// Uniformly between the two, in either order. Unlike FnRandom::Uniform it draws even when they are equal, as a sim
/// of no size still takes its draw where the field places it.
float Between(float a, float b) {
    return FLerp(std::min(a, b), std::max(a, b), FnRandom::Fraction());
}

icSolarSystem* ActiveSystem() {
    return FCast<icSolarSystem>(FcWorld::ActiveWorld());
}

}  // namespace

iiSimField::iiSimField() = default;

iiSimField::~iiSimField() {
    DeleteSims();
}

void iiSimField::ReadDescription(const FcString& request) {
    std::unique_ptr<FiFile> file = FcResourceManager::Instance().FindFile(request);
    if (!file)
        return;
    const FcINIFile description(file.get());
    file->Close();
    ReadProperties(description, "Properties");
}

// May run more than once, so it first drops the node and the free sims of the earlier settings.
void iiSimField::OnPropertiesChanged() {
    DeleteSims();
    if (!m_particle_field.IsEmpty())
        m_p_particle_node = FCast<FiSceneNode>(FcObject::Create(m_particle_field));
    for (int32_t i = 0; i < m_count; ++i) {
        std::unique_ptr<FiSim> sim = CreateSim();
        // One failure ends the filling, so the field makes do with the sims it has, which may be
        // fewer than m_count.
        if (!sim)
            break;
        m_free.Add(sim.release());
    }
    // The distance at which a sim of the largest radius is placed: a longer move in one tick
    // counts as a jump.
    m_jump_distance = kFieldRadiusPerRadius * m_max_radius;
}

void iiSimField::DeleteSims() {
    m_p_particle_node.reset();
    for (FiSim* sim : m_free)
        delete sim;
    m_free.Clear();
    // Placed sims belong to their worlds; the owner resets the field before this.
    m_active.Clear();
}

std::unique_ptr<FiSim> iiSimField::CreateSim() {
    const uint32_t templates = m_sim_templates.Count();
    if (templates == 0)
        return nullptr;
    // A single template needs no random draw.
    const uint32_t index = templates == 1 ? 0 : FRandomIndex(templates);
    std::unique_ptr<FiSim> sim = FiSim::Create(m_sim_templates[index]);
    auto* rock = FCast<icFieldSim>(sim.get());
    if (!rock)
        return nullptr;
    // A rock is kept within a hundred of its own radii of the player: one of no size would be recycled every
    // frame and placed again onto the player.
    if (!(rock->Radius() > 0)) {
        FDebugTraceEngine(kTraceWarning, "Field sim \"%s\" has no size: the field keeps none of it\n",
                          m_sim_templates[index].CString());
        return nullptr;
    }
    // From here on, destroying the rock returns it to this field instead of deleting it.
    rock->SetField(this);
    return sim;
}

void iiSimField::Activate() {
    // Users may overlap, so only the first one adds the particle node, and only the last to leave
    // takes it away.
    if (++m_activation_count == 1 && m_p_particle_node) {
        if (icSolarSystem* system = ActiveSystem())
            system->AddParticleField(m_p_particle_node.get());
    }
}

void iiSimField::Deactivate() {
    // Keeps an unmatched call from taking the count below zero.
    if (m_activation_count == 0)
        return;
    if (--m_activation_count == 0 && m_p_particle_node) {
        if (icSolarSystem* system = ActiveSystem())
            system->RemoveParticleField(m_p_particle_node.get());
    }
}

void iiSimField::Reset() {
    if (m_p_particle_node) {
        if (icSolarSystem* system = ActiveSystem())
            system->RemoveParticleField(m_p_particle_node.get());
    }
    while (m_active.Count() > 0)
        Recycle(*m_active.Last(), int32_t(m_active.Count() - 1));
    m_activation_count = 0;
}

void iiSimField::RecycleSim(FiSim* sim) {
    // A sim that is not on the active list gives a negative index, and Recycle then leaves that
    // list alone.
    if (sim)
        Recycle(*sim, m_active.Find(sim));
}

// The index must be the sim's own place in m_active, or negative; another one would drop the wrong
// sim from the list.
void iiSimField::Recycle(FiSim& sim, int32_t active_index) {
    // A sim hit twice in one frame comes back only once.
    if (m_free.Contains(&sim))
        return;
    // A free sim must be in no world, since the field may delete it at any later time.
    if (FcWorld* world = sim.World())
        world->RemoveSim(&sim);
    if (active_index >= 0)
        m_active.Remove(uint32_t(active_index));
    if (auto* rock = FCast<icFieldSim>(&sim))
        rock->Revive();
    m_free.Add(&sim);
}

// The caller must place the sim or give it back, as no list holds it meanwhile. Remove fills the
// gap with the last sim, so from A, B, C the next after A is C: sims do not return in the order
// they were recycled.
FiSim* iiSimField::TakeFreeSim() {
    if (m_free.Count() == 0)
        return nullptr;
    FiSim* sim = m_free[0];
    m_free.Remove(0);
    return sim;
}

// The range grows with the sim's own radius, so small rocks are dropped nearby and large ones far
// off: at a hundred radii, a rock of radius 5 goes beyond 500 and one of radius 50 beyond 5000.
bool iiSimField::IsOutOfRange(const FiSim& sim, const FcDoubleVector& reference) const {
    const FcVector d = FPositionSubtract(sim.Position(), reference);
    const float range = kKeepRange * kFieldRadiusPerRadius * sim.Radius();
    return std::fabs(d.x) > range || std::fabs(d.y) > range || std::fabs(d.z) > range ||
           d.x * d.x + d.y * d.y + d.z * d.z > range * range;
}

void iiSimField::Tick() {
    FcWorld* world = FcWorld::ActiveWorld();
    if (!world)
        return;
    const FcDoubleVector reference = world->PlayerFocus();
    for (uint32_t i = 0; i < m_active.Count();) {
        if (IsOutOfRange(*m_active[i], reference))
            Recycle(*m_active[i], int32_t(i));  // the last sim now stands at i
        else
            ++i;
    }
    // Recycling has already run, so after the last user leaves, the sims still out there stay
    // until the player moves away from them.
    if (m_activation_count == 0)
        return;

    const float seconds = FnTimeWin32::GameDeltaTimeSeconds();
    const FcVector shift = world->PlayerDeltaFocus();
    float speed = 0;
    FcVector direction{0, 0, 1};
    // With no time passed there is no speed to work out; the zero speed and default direction
    // stand, and nothing is divided by zero.
    if (std::fabs(seconds) >= kTolerance) {
        const FcVector velocity = shift * (1 / seconds);
        speed = velocity.Length();
        if (speed > 0)
            direction = velocity * (1 / speed);
    }
    // A jump: nothing near the old place is near the new one.
    if (shift.LengthSquared() > m_jump_distance * m_jump_distance) {
        while (m_active.Count() > 0)
            Recycle(*m_active.Last(), int32_t(m_active.Count() - 1));
        // The jump's shift would otherwise pass for an enormous speed and squeeze the new sims
        // into the narrowest cone; at zero they are spread all round.
        speed = 0;
    }
    // The count is only an upper bound: placing stops when the free list is empty, so this refills
    // just what was recycled.
    PlaceSims(speed, direction, m_count);
}

void iiSimField::PlaceSims(float speed, const FcVector& direction, int32_t count) {
    FcWorld* world = FcWorld::ActiveWorld();
    if (!world)
        return;
    for (int32_t i = 0; i < count; ++i) {
        FiSim* sim = TakeFreeSim();
        if (!sim)
            return;
        PlaceSim(speed, direction, *world, *sim);
    }
}

float iiSimField::ConeAngle(float speed) {
    // The slope is 1/499, so the ramp that starts at speed 1 reaches 1 at 500. Halfway, at 250.5,
    // the angle is the mean of pi and kNarrowestCone.
    const float t = speed <= 1 ? 0 : speed > kFullSpeed ? 1 : (speed - 1) * 0.00200400804f;
    return (1 - t) * kPi + t * kNarrowestCone;
}

void iiSimField::PlaceSim(float speed, const FcVector& direction, FcWorld& world, FiSim& sim) {
    const float range = kFieldRadiusPerRadius * sim.Radius();
    FcVector offset;
    if (std::fabs(speed) < kTolerance) {
        // A still player is surrounded.
        offset = FnRandom::UnitVector() * Between(kNearestShare * range, range);
    } else {
        // A moving one meets new sims ahead, on the sphere's surface.
        const FcVector c = FnRandom::ConeVector(ConeAngle(speed));
        const FcVector b = direction * -1.0f;
        // Finds some direction at right angles to b. The product is zero when b lies along the
        // axis tried, so the next axis takes over: b = (-1, 0, 0) gives nothing with x, but (0, 0,
        // -1) with y.
        FcVector p = FCrossProduct(b, FcVector(1, 0, 0));
        if (p.LengthSquared() < kTolerance)
            p = FCrossProduct(b, FcVector(0, 1, 0));
        if (p.LengthSquared() < kTolerance)
            p = FCrossProduct(b, FcVector(0, 0, 1));
        p.Normalise();
        // With p and b this completes three axes at right angles, in which the cone vector is then
        // laid out.
        FcVector q = FCrossProduct(p, b);
        q.Normalise();
        FcVector r = p * c.x + q * c.y + b * c.z;
        // The magnitude is approximate, so the sim ends up at about the range rather than exactly
        // on it.
        const float magnitude = r.ApproxMagnitude();
        if (magnitude >= kTolerance)
            r = r * (1 / magnitude);
        offset = r * range;
    }
    RandomiseMotion(sim);
    FcDoubleVector position = world.PlayerFocus();
    position += FcDoubleVector(offset.x, offset.y, offset.z);
    world.PlaceSim(&sim, position);
    world.MakeSimPositionSafe(sim);
    // Listed only once it is in the world, so that Tick can later find it and recycle it.
    m_active.Add(&sim);
}

void iiSimField::RandomiseMotion(FiSim& sim) const {
    // Without a positive maximum the sim keeps the spin it has, as recycling does not reset it
    // either.
    if (m_max_rotation_rate > 0) {
        const float radius = sim.Radius();
        // Where the size lies between the limits, from 0 to 1. Equal limits never reach the
        // division, since a radius is then either at most the minimum or above the maximum.
        const float t = radius <= m_min_radius  ? 0
                        : radius > m_max_radius ? 1
                                                : (radius - m_min_radius) / (m_max_radius - m_min_radius);
        // Larger rocks spin more slowly. For radii of 10 to 110 and rates of 0 to 20 degrees, a
        // rock of radius 60 has t = 0.5; a random fraction of 0.5 gives k = 0.55 * 0.5 = 0.275, a
        // rate of 5.5 degrees. At t = 1 the rate is the minimum.
        const float k = (FnRandom::Fraction() * kSpinSpread + kLeastSpinShare) * (1 - t);
        const float rate = FDegreesToRadians((1 - k) * m_min_rotation_rate + k * m_max_rotation_rate);
        sim.SetAngularVelocity(FnRandom::UnitVector() * rate);
    }
    sim.SetOrientation(FRotationBetween(FcVector(0, 0, 1), FnRandom::UnitVector()));
    if (m_max_speed > 0) {
        const FcVector heading = FnRandom::UnitVector();
        // Equal limits are taken as they are, since Between would use up a random draw for
        // nothing.
        const float drift = m_min_speed == m_max_speed ? m_min_speed : Between(m_min_speed, m_max_speed);
        sim.SetVelocity(heading * drift);
    }
}

icAsteroidField::icAsteroidField() {
    ReadDescription(kDescription);
}

icDebrisField::icDebrisField() {
    ReadDescription(kDescription);
    // Must follow ReadDescription, as the settings name the particle node; a field without one has
    // nothing to scale.
    if (FiSceneNode* node = ParticleNode())
        node->SetScale({kDustScale, kDustScale, kDustScale});
}

icFieldSim::icFieldSim() {
    SetSensorType(eSensorType{2});
    SetSensorVisibility(false);
    SetSimFlag(kAlwaysInteresting);
}

// The field pointer is deliberately not copied: a clone belongs to no field until CreateSim gives
// it one.
icFieldSim::icFieldSim(const icFieldSim& other) : icInertSim(other) {}

icFieldSim::~icFieldSim() = default;

std::unique_ptr<FcObject> icFieldSim::Clone() const {
    return std::make_unique<icFieldSim>(*this);
}

// A rock with a field survives this call: it leaves the world and waits on the free list, to be
// placed again later.
void icFieldSim::Destroy() {
    if (m_p_field)
        m_p_field->RecycleSim(this);
    else
        iiSim::Destroy();
}

bool icFieldSim::CanCollideWith(const FiSim& other) const {
    // Fast sims fly through a field's rocks, unless their mask marks them as ordnance. It is the
    // other sim's own speed that counts, not the speed relative to the rock, and a rock without a
    // field gets no such exemption.
    if (m_p_field && other.CollisionMask() != kOrdnanceMask && other.Velocity().ApproxMagnitude() > kPassThroughSpeed)
        return false;
    return CanCollide();
}

// Undoes what a hit may have left behind, so that the next placing starts with a whole rock.
// Recycle calls it for rocks that merely drifted out of range too.
void icFieldSim::Revive() {
    SetKilled(false);
    StopExplosion(eExplosion{0}, false);
    SetHitPoints(MaxHitPoints());
}
