// The player's weapon selection, per fire channel with a history across ships, and the aim assist and zoom that
// the CPU or a sniper gun make possible.

#include <cmath>

#include "engine/utils/native/Time.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/CPU.h"
#include "game/sims/weapons/Gun.h"
#include "game/sims/weapons/Magazine.h"
#include "game/sims/weapons/MissileMagazine.h"
#include "game/sims/weapons/WeaponLink.h"

// Anything that is not a weapon the player can choose comes back with selectable unset, so callers
// may pass any subsim. A link is described as one weapon: its own channel, its lead weapon for the
// gun test, and empty only when all its magazines are.
icPlayerPilot::sWeaponInfo icPlayerPilot::DescribeWeapon(const FcObject& object) const {
    sWeaponInfo info;
    if (const auto* link = FCast<icWeaponLink>(&object)) {
        info.selectable = link->WeaponCount() > 0;
        info.channel = link->FireChannel();
        info.gun = FCast<iiGun>(link->LeadWeapon()) != nullptr;
        info.empty = link->AllMagazinesEmpty();
        // Any working sniper gun in the link will do.
        for (uint32_t index = 0; index < link->WeaponCount(); ++index) {
            const auto* gun = FCast<iiGun>(link->Weapon(index));
            if (gun && gun->SniperZoom()) {
                // The two flags are gathered over the whole link: with one broken sniper gun and
                // one working, both end up true; with only the broken one, sniper is true and
                // sniper_working false.
                info.sniper = true;
                info.sniper_working = info.sniper_working || gun->IsWorking();
            }
        }
        return info;
    }
    const auto* weapon = FCast<iiWeapon>(&object);
    // Launchers only carry magazines, and a linked weapon is chosen through its link.
    if (!weapon || FCast<icMissileLauncher>(weapon))
        return info;
    info.selectable = weapon->Mode() == iiWeapon::M_Player && !weapon->IsLinked();
    info.channel = weapon->FireChannel();
    const auto* magazine = FCast<icMagazine>(weapon);
    // A weapon that is not a magazine is never reported empty.
    info.empty = magazine && magazine->AmmoCount() == 0;
    if (const auto* gun = FCast<iiGun>(weapon)) {
        info.gun = true;
        info.sniper = gun->SniperZoom();
        info.sniper_working = info.sniper && gun->IsWorking();
    }
    return info;
}

// An index out of range, -1 included, or an ID whose object is gone gives the default description,
// so callers need not check the selection first.
icPlayerPilot::sWeaponInfo icPlayerPilot::Describe(int32_t index) const {
    if (index < 0 || uint32_t(index) >= m_weapons.Count())
        return {};
    const FcObject* object = FFind<FcObject>(m_weapons[uint32_t(index)]);
    return object ? DescribeWeapon(*object) : sWeaponInfo{};
}

uint32_t icPlayerPilot::CurrentWeapon() const {
    return m_current_weapon < 0 || uint32_t(m_current_weapon) >= m_weapons.Count()
               ? 0
               : m_weapons[uint32_t(m_current_weapon)];
}

// For a link this is the lead weapon, and null if that is not a gun.
const iiGun* icPlayerPilot::CurrentGun() const {
    const FcObject* selected = FFind<FcObject>(CurrentWeapon());
    if (const auto* link = FCast<icWeaponLink>(selected))
        return FCast<iiGun>(link->LeadWeapon());
    return FCast<iiGun>(selected);
}

// Primary weapons are listed first and secondary ones after them, and each channel's selection
// starts at its last entry. Two primaries and one secondary give m_primary_weapon 1 and
// m_secondary_weapon 2.
void icPlayerPilot::RecacheWeapons() {
    m_weapons.Clear();
    m_current_weapon = m_primary_weapon = m_secondary_weapon = -1;
    const icShip* ship = Ship();
    if (!ship)
        return;
    // The most recently used weapon wins: an entry found later has to be more recent to take over.
    uint32_t best = kWeaponHistorySize;
    for (const uint32_t channel : {kPrimaryChannel, kSecondaryChannel}) {
        for (const FcSubsim* subsim : ship->Subsims()) {
            const sWeaponInfo info = DescribeWeapon(*subsim);
            const bool secondary = info.channel == kSecondaryChannel;
            // A channel other than the secondary one counts as primary here.
            if (!info.selectable || secondary != (channel == kSecondaryChannel))
                continue;
            m_weapons.Add(subsim->ID());
            uint32_t slot = m_weapon_history_index;
            // Walks back from the newest entry, and best shortens the walk for later weapons:
            // after a match at step 3, only steps 0 to 2 are searched, so an older match cannot
            // win.
            for (uint32_t steps = 0; steps < best; ++steps) {
                // The size is added before 1 is taken off because the slot is unsigned: 0 - 1
                // would wrap to a huge number instead of leading to the last slot.
                slot = (slot + kWeaponHistorySize - 1) % kWeaponHistorySize;
                if (m_weapon_history[slot] == subsim->ID()) {
                    m_current_weapon = int32_t(m_weapons.Count() - 1);
                    best = steps;
                    break;
                }
            }
        }
        const int32_t last = int32_t(m_weapons.Count()) - 1;
        if (channel == kPrimaryChannel)
            m_primary_weapon = last;
        else if (last > m_primary_weapon)
            m_secondary_weapon = last;
    }
    // No listed weapon is in the history, so the primary selection is taken, or the secondary one
    // on a ship without primaries.
    if (m_current_weapon == -1)
        m_current_weapon = m_primary_weapon != -1 ? m_primary_weapon : m_secondary_weapon;
}

// The index names the slot to be written next, so the history is a ring in which a new entry
// replaces the oldest. RecacheWeapons finds the entry written here at step 0.
void icPlayerPilot::StoreWeapon() {
    if (!HasSelectedWeapon())
        return;
    m_weapon_history[m_weapon_history_index] = CurrentWeapon();
    m_weapon_history_index = (m_weapon_history_index + 1) % kWeaponHistorySize;
}

// Only weapons of the secondary channel can count as empty, so a primary weapon is not skipped for
// lack of ammunition.
bool icPlayerPilot::IsEmptyMagazine(const FcObject* object) const {
    if (!object)
        return false;
    const sWeaponInfo info = DescribeWeapon(*object);
    return info.channel == kSecondaryChannel && info.empty;
}

// Moves the selection to the next weapon of the channel, or of either channel with any set,
// passing over empty magazines. If nothing else qualifies the selection stays, so callers have to
// check it if they need a loaded weapon.
void icPlayerPilot::GetNextWeapon(uint32_t channel, bool any) {
    const uint32_t count = m_weapons.Count();
    if (count == 0) {
        m_current_weapon = -1;
        return;
    }
    if (m_current_weapon < 0)
        return;
    const uint32_t start = uint32_t(m_current_weapon) % count;
    // Goes round once and stops before the start: with four weapons and start 2 it tries 3, 0 and
    // 1. With a single weapon the body does not run.
    for (uint32_t index = (start + 1) % count; index != start; index = (index + 1) % count) {
        const bool secondary = IsSecondary(int32_t(index));
        const bool qualifies = any || (channel == kSecondaryChannel) == secondary;
        if (qualifies && !IsEmptyMagazine(FFind<FcObject>(m_weapons[index]))) {
            m_current_weapon = int32_t(index);
            return;
        }
    }
    m_current_weapon = int32_t(start);
}

void icPlayerPilot::CyclePrimaryWeapon() {
    if (m_primary_weapon == -1)
        return;
    const int32_t previous = m_current_weapon;
    m_current_weapon = m_primary_weapon;
    // The first press after the secondary weapon goes back to the primary selection as it was.
    if (previous != m_secondary_weapon || m_secondary_weapon == -1) {
        GetNextWeapon(kPrimaryChannel, false);
        m_primary_weapon = m_current_weapon;
    }
}

void icPlayerPilot::CycleSecondaryWeapon() {
    if (m_secondary_weapon == -1)
        return;
    const int32_t previous = m_current_weapon;
    m_current_weapon = m_secondary_weapon;
    if (previous != m_primary_weapon) {
        GetNextWeapon(kSecondaryChannel, false);
        m_secondary_weapon = m_current_weapon;
        return;
    }
    // Over from the primary channel: an emptied selection gives way to the next loaded one, if any.
    if (IsEmptyMagazine(FFind<FcObject>(CurrentWeapon()))) {
        GetNextWeapon(kSecondaryChannel, false);
        // GetNextWeapon leaves the selection alone when it finds nothing loaded, so a second look
        // is needed to tell whether it succeeded.
        if (IsEmptyMagazine(FFind<FcObject>(CurrentWeapon())))
            m_current_weapon = m_primary_weapon;
    }
}

void icPlayerPilot::CycleWeapon() {
    GetNextWeapon(kPrimaryChannel, true);
}

void icPlayerPilot::CycleToBestWeapon() {
    if (m_current_weapon == -1)
        return;
    // Every entry is tried once at most: a ship with no gun among its primary weapons would go round for ever.
    const int32_t start = m_current_weapon;
    for (uint32_t tries = 0; tries <= m_weapons.Count(); ++tries) {
        if (Describe(m_current_weapon).gun)
            return;
        // On a ship without primary weapons this changes nothing, and the comparison with start
        // then ends the loop at once.
        CyclePrimaryWeapon();
        if (m_current_weapon == start)
            return;
    }
}

// The event is written only when the selected sniper gun is out of action. With no sniper gun it
// keeps what the caller put there, which lets EnableZoom report its own reason.
bool icPlayerPilot::GotSniperWeapon(std::optional<icLog::eEvent>& event) const {
    const sWeaponInfo info = Describe(m_current_weapon);
    if (!info.sniper)
        return false;
    if (!info.sniper_working)
        event = icLog::E_WeaponDamaged;
    return info.sniper_working;
}

void icPlayerPilot::EnableAimAssist(bool on) {
    const icShip* ship = Ship();
    if (on == m_aim_assist || !ship)
        return;
    icLog::eEvent event = icLog::E_AimAssistDisabled;
    if (!on) {
        m_aim_assist = false;
    } else if (m_remote_piloting) {
        // While linked to another ship the aim assist needs no CPU; UpdateAimAssistAndZoom makes
        // the same exception.
        m_aim_assist = true;
        event = icLog::E_AimAssistEnabled;
    } else if (const icCPU* cpu = ship->CPU(); !cpu) {
        event = icLog::E_NoCPU;
    } else if (cpu->IsWorking()) {
        m_aim_assist = true;
        event = icLog::E_AimAssistEnabled;
    } else {
        event = icLog::E_CPUOffline;
    }
    if (icLog* log = Log())
        log->LogEvent(event);
    // The wish follows the result, so a request refused for want of a working CPU is not
    // remembered.
    m_aim_assist_wanted = m_aim_assist;
}

// Switching off sets both factors to 1 at once. Switching on sets only the target factor, and
// UpdateAimAssistAndZoom brings the zoom up to it over the following frames.
void icPlayerPilot::EnableZoom(bool on) {
    const icShip* ship = Ship();
    if (on == IsZoomed() || !ship)
        return;
    icLog* log = Log();
    if (!on) {
        m_target_zoom_factor = m_zoom_factor = 1;
        if (log)
            log->LogEvent(icLog::E_ZoomDisabled);
        return;
    }
    std::optional<icLog::eEvent> event;
    const icCPU* cpu = ship->CPU();
    if (!cpu)
        event = icLog::E_NoCPU;
    else if (!cpu->HoldsProgram(icCPU::P_Zoom))
        event = icLog::E_NoZoomProgram;
    else if (!cpu->IsWorking())
        event = icLog::E_CPUOffline;
    // The sniper gun is consulted only when the CPU cannot provide the zoom. A working one
    // overrides the refusal; a damaged one replaces the CPU's reason with its own.
    if (!event || GotSniperWeapon(event)) {
        m_target_zoom_factor = m_max_zoom_factor;
        event = icLog::E_ZoomEnabled;
    }
    if (log && event)
        log->LogEvent(*event);
}

// To be called only while the player has a ship, since the pointer is used unchecked.
void icPlayerPilot::UpdateAimAssistAndZoom() {
    const icShip* ship = Ship();
    const icCPU* cpu = ship->CPU();
    const bool cpu_working = cpu && cpu->IsWorking();
    // A failed CPU takes the aim assist away for as long as it lasts; the player's own choice sticks.
    if (!m_remote_piloting && !cpu_working) {
        if (m_aim_assist) {
            EnableAimAssist(false);
            // This must come after the call, which has just cleared the wish; otherwise the aim
            // assist would not return with the CPU.
            m_aim_assist_wanted = true;
        }
    } else if (m_aim_assist_wanted && !m_aim_assist) {
        EnableAimAssist(true);
    }
    if (IsZoomed() && !(cpu && cpu->HasProgram(icCPU::P_Zoom))) {
        std::optional<icLog::eEvent> event;
        if (!GotSniperWeapon(event)) {
            EnableZoom(false);
            if (icLog* log = Log(); log && event)
                log->LogEvent(*event);
        }
    }
    if (std::fabs(m_zoom_factor - m_target_zoom_factor) >= kTolerance) {
        // The speed is constant: with a maximum of 4 and a zoom time of 2 seconds, a frame of 0.05
        // seconds moves the factor by 0.1. The min and max below stop it from overshooting the
        // target.
        const float step = m_max_zoom_factor / m_zoom_time * FnTimeWin32::GameDeltaTimeSeconds();
        m_zoom_factor = m_zoom_factor < m_target_zoom_factor ? std::min(m_zoom_factor + step, m_target_zoom_factor)
                                                             : std::max(m_zoom_factor - step, m_target_zoom_factor);
    }
}

// Fires one countermeasure, from the first magazine that is ready, and looks no further.
void icPlayerPilot::LaunchCounterMeasure() {
    icShip* ship = Ship();
    // A client's ship launches what the server says it does.
    if (!ship || iiSim::IsClientSession())
        return;
    icCounterMeasureMagazine* refused = nullptr;
    iiWeapon::eFireResult reason = iiWeapon::FR_Fired;
    for (FcSubsim* subsim : ship->SubsimArray()) {
        auto* decoys = FCast<icCounterMeasureMagazine>(subsim);
        if (!decoys)
            continue;
        const iiWeapon::eFireResult ready = decoys->IsReadyToFire();
        if (ready == iiWeapon::FR_Fired) {
            decoys->Fire({0, 0, 1}, 0);
            return;
        }
        // With several magazines refusing, the player is told about the first one only.
        if (!refused) {
            refused = decoys;
            reason = ready;
        }
    }
    // The player hears why nothing left: empty, reloading or out of action.
    if (refused)
        iiWeapon::LogFireResult(refused, reason);
}
