/*
 * Flies and fuses an LDS-inhibitor missile on top of the common missile code. Think settles
 * whether the target is in range, and the base Simulate reads that answer through TargetInRange to
 * set off the burst. Both do their own part only after the arm time.
 */
#include "game/sims/ordnance/LDSIMissile.h"

#include "engine/graphics/scene/SceneNode.h"
#include "game/sims/systems/LDSDrive.h"

ZELK_REGISTER(icLDSIMissile, Property("conventional_explode_radius", &icLDSIMissile::m_conventional_explode_radius));

icLDSIMissile::icLDSIMissile() {
    // This flag sends the base class down its field branch when the missile goes off.
    SetLDSI(true);
    SetSimFlag(FcFlags{kKeepWhenUninteresting, kIgnoreRenderingRange});
    ClearSimFlag(FcFlags{kCreateOnServer, kSendUpdates});
}

icLDSIMissile::icLDSIMissile(const icLDSIMissile& other)
    : icMissile(other), m_conventional_explode_radius(other.m_conventional_explode_radius) {}

std::unique_ptr<FcObject> icLDSIMissile::Clone() const {
    return std::make_unique<icLDSIMissile>(*this);
}

void icLDSIMissile::Think(float seconds) {
    if (!(Time() > ArmTime()))
        return;
    icAITarget& brain = Brain();
    // The missile flies on its own drive straight at the target, never on a leader's trolley.
    brain.Data().SetFlag(icAITarget::cData::DoNotUseLDSTrolley | icAITarget::cData::IgnoreLDSDotCheck);
    // Read before the base Think runs the brain, so it is the heading error from before this
    // tick's steering.
    const bool facing = brain.DirectionError() > kFuseAlignment;
    icMissile::Think(seconds);
    if (!IsTargetMeasured())
        m_in_range = false;
    else if (IsLDSEngaged())
        m_in_range = brain.VectorToTarget().z >= 0 && facing;
    else
        m_in_range = brain.ScalarDistance() < kFuseDistance;
}

void icLDSIMissile::Simulate(float seconds) {
    // Here only the drive waits for arming; the base step below runs regardless, since it also
    // counts the time.
    if (Time() > ArmTime()) {
        if (icLDSDrive* drive = LDSDrive()) {
            if (drive->IsEngaged())
                drive->SetTargetSpeed(drive->MaximumSpeed());
            // Nobody else runs a missile's systems.
            drive->Simulate(seconds);
            if (FiSceneNode* avatar = Avatar())
                avatar->SetChannelValue(m_engine_channel_name, 1.0f);
        }
    }
    icMissile::Simulate(seconds);
}
