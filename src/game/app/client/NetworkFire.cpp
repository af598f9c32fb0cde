/*
 * Turns a shot described by identifiers and names into an order to a local weapon. Apply finds the
 * shooter and its weapon, resolves the aim point once, then gives that one target to the weapon or
 * to the members of its link.
 */
#include "game/app/client/NetworkFire.h"

#include "engine/sim/body/Subsim.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/weapons/Weapon.h"
#include "game/sims/weapons/WeaponLink.h"

namespace {

void FireAt(iiWeapon& weapon, uint32_t target) {
    weapon.SetTarget(target);
    weapon.SetExplicitNetworkFiring();
}

}  // namespace

uint32_t icNetworkFire::ResolveTargetSubsystem(uint32_t target_id, const FcString& target_subsystem) {
    if (target_subsystem.IsEmpty())
        return target_id;
    const icShip* target = FFind<icShip>(target_id);
    if (!target)
        return target_id;
    // A name that matches no subsim falls back to the whole target, so it does not stop the shot.
    const auto subsim = target->Subsim(target_subsystem);
    return subsim.IsDone() ? target_id : subsim.Current()->ID();
}

bool icNetworkFire::Apply(uint32_t shooter_id, const FcString& weapon_name, uint32_t target_id,
                          const FcString& target_subsystem) {
    const iiSim* shooter = FFind<iiSim>(shooter_id);
    if (!shooter || shooter->SubsimArray().Count() == 0)
        return false;
    const auto named = shooter->Subsim(weapon_name);
    iiWeapon* weapon = named.IsDone() ? nullptr : FCast<iiWeapon>(named.Current());
    if (!weapon)
        return false;
    const uint32_t target = ResolveTargetSubsystem(target_id, target_subsystem);
    // Only the named weapon is asked whether it is ready; its answer decides for the whole link.
    if (weapon->IsReadyToFire() != iiWeapon::FR_Fired)
        return false;
    const icWeaponLink* link = weapon->Link();
    if (!link) {
        FireAt(*weapon, target);
        return true;
    }
    for (uint32_t index = 0; index < link->WeaponCount(); ++index)
        if (iiWeapon* member = link->Weapon(index))
            FireAt(*member, target);
    return true;
}
