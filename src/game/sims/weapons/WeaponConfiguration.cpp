// How a sim sets up its weapons when its pilot changes or its weapons are locked down.

#include "engine/utils/maths/Vector.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/sims/base/Sim.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/weapons/Turret.h"
#include "game/sims/weapons/Weapon.h"

namespace {

bool IsClass(const FcObject& object, const char* class_name) {
    const FcClass* type = FcRegistry::Instance().FindClass(class_name);
    return type && object.IsKindOf(type);
}

}  // namespace

void iiSim::ConfigureWeapons(bool for_ai, iiSim* target, bool lock_down) {
    const icPlayerPilot* pilot = icPlayerPilot::Instance();
    // True for the player's real ship while the player flies another by remote. Its magazines and
    // slug throwers are then shut off below, and its other weapons are set up as usual.
    const bool remote = pilot && pilot->IsRemotePiloting() && FCast<iiSim>(pilot->TrueShip()) == this;
    const FcVector forward = DirectionToWorld({0, 0, 1});
    for (FcSubsim* subsim : SubsimArray()) {
        auto* weapon = FCast<iiWeapon>(subsim);
        if (!weapon)
            continue;
        if (lock_down || (remote && (IsClass(*weapon, "icMagazine") || IsClass(*weapon, "icSlugThrower")))) {
            weapon->SetMode(iiWeapon::M_Inactive);
            continue;
        }
        FcDoubleVector muzzle;
        FcUnitQuaternion orientation;
        weapon->FindWorldMuzzle(muzzle, orientation);
        auto* turret = FCast<icTurret>(weapon);
        const bool self_aiming = turret || IsClass(*weapon, "icCounterMeasureMagazine");
        // Less than 90 degrees off the sim's forward axis counts as forward; a muzzle exactly
        // sideways gives 0 and goes to automatic.
        const bool facing_forward = FDotProduct(orientation.Rotate({0, 0, 1}), forward) > 0;
        weapon->SetMode(facing_forward && !self_aiming && !for_ai ? iiWeapon::M_Player : iiWeapon::M_Automatic);
        if (weapon->Mode() == iiWeapon::M_Player)
            continue;
        // With no target this stores 0, which makes CheckTrigger turn to the ship's contact
        // instead.
        weapon->SetTarget(target ? target->ID() : 0);
        // Without a target an anti-missile turret keeps its mode, and a turret that was tracking
        // drops back to free.
        if (turret)
            turret->SetTurretMode(target                                             ? icTurret::TM_Tracking
                                  : turret->TurretMode() == icTurret::TM_AntiMissile ? icTurret::TM_AntiMissile
                                                                                     : icTurret::TM_Free);
    }
}
