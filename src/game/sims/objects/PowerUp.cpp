/*
 * Runs two clocks in turn, with the collector's identifier as the switch between them. While it is
 * 0 the life time counts down and ends in a kill; once a collision or a shot has set it, the
 * feature life time counts down and ends in the reset script and destruction. Both ways of
 * collecting call ApplyPowerUp first and Collect second. Subclasses replace the two effect methods
 * and keep this timing.
 */
#include "game/sims/objects/PowerUp.h"

#include <cmath>

#include "engine/frame/script/Args.h"
#include "engine/frame/script/ScriptEngine.h"
#include "engine/sim/client/Client.h"
#include "engine/sim/collision/Collider.h"
#include "engine/sim/server/Server.h"
#include "engine/sim/server/ServerResolver.h"
#include "engine/utils/archive/BitArchive.h"
#include "game/sims/ship/Ship.h"

ZELK_REGISTER(icPowerUp, Property("life_time", &icPowerUp::m_life_time),
              Property("feature_life_time", &icPowerUp::m_feature_life_time),
              Property("power_up_factor", &icPowerUp::m_power_up_factor), Property("resource", &icPowerUp::m_resource),
              Property("apply_script", &icPowerUp::m_apply_script),
              Property("reset_script", &icPowerUp::m_reset_script), Property("fly_through", &icPowerUp::m_fly_through));

icPowerUp::icPowerUp() : m_server_bias(IsServerSession() ? 1.0f : 0.0f) {
    SetSimFlag(FcFlags{kAlwaysInteresting, kKeepWhenUninteresting, kCreateOnServer});
    ClearSimFlag(FcFlags{kSendUpdates});
    SetSensorVisibility(true);
    SetSensorType(eSensorType(2));
    SetType(T_PowerUp);
}

// The server bias is worked out afresh from the running session instead of being copied, while the
// remaining life times and the collector do carry over.
icPowerUp::icPowerUp(const icPowerUp& other)
    : icInertSim(other),
      m_life_time(other.m_life_time),
      m_feature_life_time(other.m_feature_life_time),
      m_power_up_factor(other.m_power_up_factor),
      m_resource(other.m_resource),
      m_apply_script(other.m_apply_script),
      m_reset_script(other.m_reset_script),
      m_fly_through(other.m_fly_through),
      m_server_bias(IsServerSession() ? 1.0f : 0.0f),
      m_applied_sim(other.m_applied_sim) {}

std::unique_ptr<FcObject> icPowerUp::Clone() const {
    return std::make_unique<icPowerUp>(*this);
}

void icPowerUp::Simulate(float seconds) {
    // With a life time of 0 and a tick of 0.1 s, a server sees 0 + 1 > 0, counts down to -0.1 and
    // kills it in this tick. Elsewhere 0 > 0 fails, the time stays 0 and the test below never sees
    // it negative, so it waits without limit.
    if (m_life_time + m_server_bias > 0)
        m_life_time -= seconds;
    if (m_life_time < 0 && m_applied_sim == 0) {
        ClearSimFlag(FcFlags{kKeepWhenUninteresting});
        // On a server the time put back to 0 below drops under 0 again on the next tick, so this
        // test keeps OnKilled from being called twice.
        if (!IsKilled())
            OnKilled();
        m_life_time = 0;
    }
    // The effect ends once, when its time reaches 0, also for one that had no time at all.
    if (m_applied_sim != 0 && !IsSimFlagSet(FcFlags{kDestroyed})) {
        m_feature_life_time -= seconds;
        if (m_feature_life_time <= 0) {
            // The reset comes before Destroy because its script is handed this sim's identifier as
            // well as the collector's.
            ResetPowerUp();
            ClearSimFlag(FcFlags{kKeepWhenUninteresting});
            Destroy();
            m_feature_life_time = 0;
        }
    }
    icInertSim::Simulate(seconds);
}

void icPowerUp::Collect(uint32_t collector) {
    // From here on Simulate runs the effect's clock, and neither a collision nor a shot can
    // collect it again.
    m_applied_sim = collector;
    SetSimFlag(FcFlags{kHidden});
    ClearSimFlag(FcFlags{kAlwaysInteresting});
    SetSensorVisibility(false);
    // DetachCollider hands over the collider, and the reset drops it, so the hidden sim has
    // nothing left to hit.
    DetachCollider().reset();
}

void icPowerUp::OnCollision(FiSim& other, const FcDoubleVector& point, const FcVector& normal) {
    // The first ship to touch it wins; later contacts and sims that are not ships only reach the
    // base.
    if (m_applied_sim == 0 && m_fly_through)
        if (const auto* ship = FCast<icShip>(&other)) {
            ApplyPowerUp(*ship);
            Collect(ship->ID());
        }
    icInertSim::OnCollision(other, point, normal);
}

float icPowerUp::ApplyWeaponDamage(float damage, float penetration, const FcGenericVector<double>& point,
                                   const FcGenericVector<float>& direction, const iiSim& weapon, uint32_t aggressor,
                                   eDamageSource source) {
    if (m_fly_through)
        return icInertSim::ApplyWeaponDamage(damage, penetration, point, direction, weapon, aggressor, source);
    // Armour above the penetration weakens the hit by powers of two. Armour 20 against penetration
    // 10 gives 2^(2 - 1) = 2, so half the damage; armour 30 gives a quarter. Armour at or below
    // the penetration changes nothing.
    if (Armour() > penetration)
        damage = damage / std::exp2(Armour() / penetration - 1);
    SetHitPoints(std::max(0.0f, HitPoints() - damage));
    if (HitPoints() < kTolerance && m_applied_sim == 0) {
        OnExplode();
        if (const auto* shooter = FFind<iiSim>(aggressor)) {
            ApplyPowerUp(*shooter);
            Collect(shooter->ID());
        }
    }
    // This is the damage after armour, not capped at the hit points that were left.
    return damage;
}

bool icPowerUp::RunScript(const FcString& function, uint32_t first, uint32_t second) {
    FcString package;
    if (IsServerSession()) {
        const FcServerResolver* resolver = FcServerResolver::Instance();
        if (const FcServer* server = resolver ? resolver->Server() : nullptr)
            package = server->PackageName();
    } else if (const FcClient* client = FcClient::Instance()) {
        package = client->PackageName();
    }
    return FcScriptEngine::Instance().StartTask(package + "." + function,
                                                FcArgs::Of(int32_t(first), int32_t(second))) != 0;
}

void icPowerUp::ApplyPowerUp(const iiSim& sim) {
    // The name is cleared only when a task really started: that makes the script run once, and
    // lets a later call try again after a failed start.
    if (!m_apply_script.IsEmpty() && RunScript(m_apply_script, ID(), sim.ID()))
        m_apply_script = FcString();
}

void icPowerUp::ResetPowerUp() {
    if (!m_reset_script.IsEmpty() && RunScript(m_reset_script, ID(), m_applied_sim))
        m_reset_script = FcString();
}

void icPowerUp::WriteCreatePacket(FcBitArchive& archive) {
    icInertSim::WriteCreatePacket(archive);
    // Only the life time and the way of collecting are added to the base's data; the reader must
    // take them in this order.
    archive << m_life_time << m_fly_through;
}

void icPowerUp::ReadCreatePacket(FcBitArchive& archive) {
    icInertSim::ReadCreatePacket(archive);
    if (archive.HasFailed())
        return;
    // Read into locals first, so that a packet cut short leaves both members as they were.
    float life_time = 0;
    bool fly_through = true;
    archive << life_time << fly_through;
    if (archive.HasFailed())
        return;
    // NaN fails every comparison in Simulate and infinity never runs down, so either would switch
    // off the expiry; 0 stands in for them.
    m_life_time = std::isfinite(life_time) ? life_time : 0;
    m_fly_through = fly_through;
}
