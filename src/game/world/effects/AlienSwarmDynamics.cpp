/*
 * Moves points along the Lorenz attractor and keeps a mirrored twin of each. Spawn adds points to
 * both blocks at a rate that a channel may scale, Update advances the points and rewrites the
 * twins from them, and OnDisplay draws the two blocks in turn. The blocks share their indices, so
 * whatever adds to one must add to the other. The particle record's fields are reused: velocity
 * holds the attractor's state, previous_position.x the colour's phase, spin its speed, rotation
 * the axis order and life the size.
 */
#include "game/world/effects/AlienSwarmDynamics.h"

#include <cmath>

#include "engine/graphics/particles/ParticleDraw.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/native/Time.h"

ZELK_REGISTER(icAlienSwarmDynamics, Property("min_birth_rate", &icAlienSwarmDynamics::m_min_birth_rate),
              Property("max_birth_rate", &icAlienSwarmDynamics::m_max_birth_rate),
              Property("min_death_age", &icAlienSwarmDynamics::m_min_death_age),
              Property("max_death_age", &icAlienSwarmDynamics::m_max_death_age),
              Property("cone_angle", &icAlienSwarmDynamics::m_cone_angle),
              Property("speed", &icAlienSwarmDynamics::m_speed),
              Property("angular_velocity", &icAlienSwarmDynamics::m_angular_velocity),
              Property("max_particles", &icAlienSwarmDynamics::m_max_particles),
              Property("channel", &icAlienSwarmDynamics::m_channel), Property("time", &icAlienSwarmDynamics::m_time));

namespace {

// The Lorenz system.
constexpr float kSigma = 10;
constexpr float kRho = 28;
constexpr float kBeta = 2.6666667f;
constexpr float kStepPerSecond = 0.0253f;
constexpr float kLongestFrame = 5;
/// A run ends once its steps add up to this, each counting its squared length and a little more.
constexpr float kRunLength = 0.5f;
// Makes a run end even where the state hardly moves: 33 such steps add up to 0.495 and the 34th to
// 0.51, past the run length.
constexpr float kStepCost = 0.015f;
constexpr uint32_t kMostSteps = 34;
/// A state beyond this has run away.
constexpr float kBound = 60;
constexpr float kReseedSize = 0.7f;

bool HasRunAway(const FcVector& state) {
    // Not a number is no more inside the bounds than infinity is.
    return !(std::abs(state.x) <= kBound && std::abs(state.y) <= kBound && std::abs(state.z) <= kBound);
}

}  // namespace

icAlienSwarmDynamics::icAlienSwarmDynamics(const icAlienSwarmDynamics& other)
    : FiParticleDynamics(other),
      m_min_birth_rate(other.m_min_birth_rate),
      m_max_birth_rate(other.m_max_birth_rate),
      m_min_death_age(other.m_min_death_age),
      m_max_death_age(other.m_max_death_age),
      m_cone_angle(other.m_cone_angle),
      m_speed(other.m_speed),
      m_angular_velocity(other.m_angular_velocity),
      m_max_particles(other.m_max_particles),
      m_channel(other.m_channel),
      m_time(other.m_time),
      m_attractor_scale(other.m_attractor_scale),
      m_phase_speed_bound(other.m_phase_speed_bound),
      m_cone(other.m_cone) {
    // The evaluator is not among the members copied above, so it has to be given the channel here.
    m_evaluator.SetChannel(m_channel);
}

std::unique_ptr<FcObject> icAlienSwarmDynamics::Clone() const {
    return std::make_unique<icAlienSwarmDynamics>(*this);
}

void icAlienSwarmDynamics::OnPropertiesChanged() {
    m_evaluator.SetChannel(m_channel);
    m_phase_speed_bound = m_angular_velocity;
    m_cone = FDegreesToRadians(m_cone_angle);
}

FcParticleBasic icAlienSwarmDynamics::NewPoint() const {
    FcParticleBasic point;
    point.previous_position = {FnRandom::Fraction(), 0, 0};
    const float a = FnRandom::CentreWeighted(-m_cone, m_cone);
    const float b = FnRandom::CentreWeighted(-m_cone, m_cone);
    // The third row of the rotation is a direction within the cone round the z axis; it becomes
    // the starting state.
    FcVector state = FcMatrix3x3(FcUnitQuaternion::FromEulerAngles(a, b, 0)).Row(2);
    if (const float length = state.Length(); length >= kTolerance)
        state /= length;
    point.velocity = state;
    point.spin = FnRandom::Between(m_phase_speed_bound / 2, m_phase_speed_bound);
    const float order = FnRandom::Fraction();
    point.rotation = order < 0.33333334f ? 0.0f : order < 0.6666667f ? 1.0f : 2.0f;
    point.life = FnRandom::Between(m_min_death_age, m_max_death_age);
    return point;
}

void icAlienSwarmDynamics::Spawn() {
    if (!m_active)
        return;
    float k = 1;
    if (!m_channel.IsEmpty()) {
        k = m_evaluator.Evaluate(SceneNode());
        // A channel near zero stops births and clears the countdown, so that a new rate is drawn
        // once the channel comes back.
        if (std::abs(k) < kTolerance) {
            m_countdown = 0;
            return;
        }
    }
    // The countdown starts at the rate and drops by one a birth, so a rate of 3 holds for three
    // births before another is drawn.
    if (m_countdown <= 0) {
        m_rate = FnRandom::CentreWeighted(m_min_birth_rate, m_max_birth_rate);
        m_countdown = m_rate;
        m_accumulator = 0;
    }
    m_births = FnTimeWin32::GameDeltaTimeSeconds() * m_rate * k;
    m_accumulator += m_births;
    // Exactly 1 is not enough for a birth: an accumulator of 2 gives one point and carries 1 over
    // to the next frame.
    while (m_accumulator > 1 && m_points.Count() < kCap) {
        const FcParticleBasic point = NewPoint();
        m_points.Add(point);
        m_mirrors.Add(point);
        m_accumulator -= 1;
        m_countdown -= 1;
    }
}

FcVector icAlienSwarmDynamics::Integrate(FcVector state, float step, uint32_t& steps) {
    float travelled = 0;
    for (steps = 0; steps < kMostSteps && travelled < kRunLength; ++steps) {
        // All three components are worked out from the old state before any is changed, as an
        // Euler step requires.
        const FcVector change{kSigma * (state.y - state.x) * step, (state.x * (kRho - state.z) - state.y) * step,
                              (state.x * state.y - kBeta * state.z) * step};
        state += change;
        travelled += change.LengthSquared() + kStepCost;
    }
    return state;
}

void icAlienSwarmDynamics::MovePoint(FcParticleBasic& point, float step) const {
    // Checked before the run, so a state that went out of bounds in one frame is replaced in the
    // next.
    if (HasRunAway(point.velocity)) {
        const float x = FnRandom::Fraction() * kReseedSize;
        const float y = FnRandom::Fraction() * kReseedSize;
        const float z = FnRandom::Fraction() * kReseedSize;
        point.velocity = {x, y, z};
    }
    uint32_t steps = 0;
    point.velocity = Integrate(point.velocity, step, steps);

    // The colour's phase bounces between 0 and 1.
    const float phase = point.previous_position.x + point.spin;
    // A phase that would leave the range is not stored; only the direction turns. From 0.95 with a
    // speed of 0.1, 1.05 is refused, and the next frame gives 0.85.
    if (phase < 0 || phase > 1)
        point.spin = -point.spin;
    else
        point.previous_position.x = phase;

    const FcVector& s = point.velocity;
    // Swaps axes for drawing only. The stored state keeps its own order, which the next run needs.
    const FcVector drawn = point.rotation == 1   ? FcVector(s.x, s.z, s.y)
                           : point.rotation == 2 ? FcVector(s.z, s.y, s.x)
                                                 : s;
    point.position = drawn * m_attractor_scale;
}

void icAlienSwarmDynamics::Update(float seconds) {
    m_bounds = FcBounds();
    // A frame of 5 seconds or more is stepped like one of 1 second: 4 seconds give 0.1012, 6
    // seconds 0.0253.
    const float step = seconds >= kLongestFrame ? kStepPerSecond : kStepPerSecond * seconds;
    for (uint32_t i = 0; i < m_points.Count(); ++i) {
        FcParticleBasic& point = m_points[i];
        MovePoint(point, step);
        FcParticleBasic& mirror = m_mirrors[i];
        // The twin is never integrated itself. It takes the whole record, for the same size and
        // colour, and then the opposite position.
        mirror = point;
        mirror.position = -point.position;
        m_bounds.AddPoint(point.position);
    }
}

void icAlienSwarmDynamics::OnDisplay(FiParticleDraw& draw) const {
    draw.OnDisplay({m_points.begin(), m_points.end()});
    draw.OnDisplay({m_mirrors.begin(), m_mirrors.end()});
}
