/*
 * Gives a passive sim its physical body from a box. Load lets the base class read the template,
 * replaces the box with the size of the collision hull when there is one, and derives radius, mass
 * and moment of inertia from the result, so the collider has to be attached before the sizes are
 * checked.
 */
#include "game/sims/base/InertSim.h"

#include <cmath>

#include "engine/sim/body/Subsim.h"
#include "engine/sim/collision/Collider.h"
#include "game/sims/systems/DockPort.h"

ZELK_REGISTER(icInertSim, Property("width", &icInertSim::m_width), Property("height", &icInertSim::m_height),
              Property("length", &icInertSim::m_length), Property("immobile", &icInertSim::m_immobile));

namespace {

constexpr float kOneTwelfth = 1.0f / 12;

}  // namespace

icInertSim::icInertSim() {
    SetSensorType(eSensorType(2));
    // The base constructor has already set this flag, so single play has to clear it.
    if (IsInSession())
        SetSimFlag(FcFlags{kKeepWhenUninteresting});
    else
        ClearSimFlag(FcFlags{kKeepWhenUninteresting});
    ClearSimFlag(FcFlags{kCreateOnServer, kSendUpdates});
}

icInertSim::icInertSim(const icInertSim& other)
    : iiSim(other),
      m_width(other.m_width),
      m_height(other.m_height),
      m_length(other.m_length),
      m_immobile(other.m_immobile) {}

icInertSim::~icInertSim() = default;

std::unique_ptr<FcObject> icInertSim::Clone() const {
    return std::make_unique<icInertSim>(*this);
}

bool icInertSim::Load(const FcINIFile& file) {
    if (!iiSim::Load(file))
        return false;
    SetRadius(CalculateRadius(m_length, m_width, m_height));
    AttachCollider(FiCollider::Create(this, file, 1.0f));
    CheckDimensions(m_length, m_width, m_height);
    // Repeated because CheckDimensions may have replaced the box with the hull's size.
    SetRadius(CalculateRadius(m_length, m_width, m_height));
    m_width = std::fabs(m_width);
    m_height = std::fabs(m_height);
    m_length = std::fabs(m_length);

    // The sizes have lost their signs by now, so the mass cannot come out negative: a box of 10 by
    // 10 by 10 metres gives 1000 * 0.001 = 1.
    const float mass = m_immobile ? 0 : m_length * m_height * m_width * Density();
    SetMass(mass);
    // A solid box.
    FcMatrix3x3 inertia = FcMatrix3x3() * 0;
    inertia(0, 0) = mass * kOneTwelfth * (m_height * m_height + m_length * m_length);
    inertia(1, 1) = mass * kOneTwelfth * (m_width * m_width + m_length * m_length);
    inertia(2, 2) = mass * kOneTwelfth * (m_width * m_width + m_height * m_height);
    SetMomentOfInertia(inertia);
    return true;
}

void icInertSim::Simulate(float seconds) {
    for (FcSubsim* subsim : Subsims()) {
        if (auto* port = FCast<icDockPort>(subsim))
            port->Simulate(seconds);
    }
    iiSim::Simulate(seconds);
}
