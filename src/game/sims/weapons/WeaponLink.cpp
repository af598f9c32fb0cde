#include "game/sims/weapons/WeaponLink.h"

#include <algorithm>

#include "engine/utils/native/Time.h"
#include "game/app/screens/SpaceFlightScreen.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/weapons/Gun.h"

ZELK_REGISTER(icWeaponLink);

icWeaponLink::icWeaponLink() {
    Flags().Set(NotSubTarget);
    Flags().Clear(DestroyBelowZero);
}

icWeaponLink::icWeaponLink(eLinkType type) : icWeaponLink() {
    m_link_type = type;
    m_fire_channel = type == LT_Guns ? iiWeapon::FC_Primary : iiWeapon::FC_Secondary;
}

icWeaponLink::icWeaponLink(const icWeaponLink& other)
    : iiShipSystem(other), m_fire_channel(other.m_fire_channel), m_link_type(other.m_link_type) {}

icWeaponLink::~icWeaponLink() {
    RemoveAllWeapons();
}

std::unique_ptr<FcObject> icWeaponLink::Clone() const {
    return std::make_unique<icWeaponLink>(*this);
}

void icWeaponLink::AddWeapon(iiWeapon* weapon) {
    if (!weapon)
        return;
    if (m_weapons.Count() == 0) {
        m_fire_channel = weapon->FireChannel();
        SetName(weapon->Name());
    }
    m_weapons.Add(weapon->ID());
    weapon->SetLink(this);
    if (weapon->IsLDSI())
        SetLDSi(true);
}

void icWeaponLink::RemoveAllWeapons() {
    for (const uint32_t id : m_weapons)
        if (iiWeapon* weapon = FFind<iiWeapon>(id); weapon && weapon->Link() == this)
            weapon->SetLink(nullptr);
    m_weapons = {};
}

iiWeapon* icWeaponLink::LeadWeapon() const {
    return m_weapons.Count() != 0 ? Weapon(0) : nullptr;
}

void icWeaponLink::Simulate(float seconds) {
    m_sent_this_tick = false;
    iiShipSystem::Simulate(seconds);
    if (m_weapons.Count() == 0)
        return;
    for (uint32_t index = 0; index < m_weapons.Count(); ++index)
        if (iiWeapon* weapon = Weapon(index))
            weapon->SwitchOffFireChannel();
    const iiWeapon* lead = LeadWeapon();
    if (!lead)
        return;
    const bool networked =
        icSpaceFlightScreenOverlay::GameType() == icSpaceFlightScreenOverlay::GAME_NETWORK || iiSim::IsServerSession();
    if (lead->Mode() == iiWeapon::M_Automatic || networked) {
        FireAllWeapons(seconds);
        return;
    }
    const icPlayerPilot* pilot = icPlayerPilot::Instance();
    icShip* ship = Ship();
    if (!pilot || !pilot->Ship() || pilot->Ship() != ship)
        return;
    const uint32_t mode = ship ? uint32_t(ship->WeaponLinkingMode()) : 1;
    const bool triggered = pilot->CurrentWeaponFire() && pilot->CurrentWeapon() == ID();
    const bool hardware = ship && ship->WeaponLinkingHardware();
    eFireResult result = iiWeapon::FR_Fired;
    if (m_link_type == LT_Guns)
        result = FireGunLink(seconds, mode, triggered, hardware);
    iiWeapon::LogFireResult(this, result);
    SetTriedAndFailedToFire(result != iiWeapon::FR_Fired && result != iiWeapon::FR_NotTriggered);
}

void icWeaponLink::FireAllWeapons(float seconds) {
    bool fired = false;
    eFireResult last = iiWeapon::FR_Fired;
    for (uint32_t index = 0; index < m_weapons.Count(); ++index) {
        iiWeapon* weapon = Weapon(index);
        if (!weapon)
            continue;
        const eFireResult result = weapon->AttemptToActivateWeapon(seconds);
        if (result == iiWeapon::FR_Fired)
            fired = true;
        else
            last = result;
    }
    if (fired) {
        iiWeapon::LogFireResult(this, last);
        SetTriedAndFailedToFire(false);
    } else {
        SetTriedAndFailedToFire(last != iiWeapon::FR_NotTriggered);
    }
}

float icWeaponLink::ChainInterval(float single, bool hardware) const {
    float interval = single / float(m_weapons.Count());
    if (!hardware)
        interval += (single - interval) * kNoHardwareShare;
    return interval;
}

bool icWeaponLink::FireChain(float seconds, eFireResult& failure) {
    const uint32_t count = m_weapons.Count();
    for (uint32_t tried = 0; tried < count; ++tried) {
        const uint32_t index = (m_chain_index + 1 + tried) % count;
        iiWeapon* weapon = Weapon(index);
        if (!weapon)
            continue;
        const eFireResult result = weapon->AttemptToActivateWeapon(seconds);
        if (result == iiWeapon::FR_Fired) {
            m_chain_index = index;
            return true;
        }
        failure = result;
    }
    return false;
}

bool icWeaponLink::FireSalvo(float seconds, eFireResult& failure) {
    bool fired = false;
    for (uint32_t index = 0; index < m_weapons.Count(); ++index) {
        iiWeapon* weapon = Weapon(index);
        if (!weapon)
            continue;
        const eFireResult result = weapon->AttemptToActivateWeapon(seconds);
        if (result == iiWeapon::FR_Fired)
            fired = true;
        else
            failure = result;
    }
    return fired;
}

iiWeapon::eFireResult icWeaponLink::FireTimed(float seconds, float interval, bool salvo, bool triggered) {
    interval = interval * kIntervalMargin / TRIWeight();
    const uint32_t now = FnTimeWin32::GameTime();
    if (now <= m_next_fire_time)
        return iiWeapon::FR_Fired;
    // A step under a millisecond would owe volleys for ever: such a link fires one volley a tick.
    const float milliseconds = std::clamp(interval * kMillisecondsPerSecond, 0.0f, float(UINT32_MAX));
    const uint32_t step = uint32_t(milliseconds);
    bool any_fired = false;
    eFireResult failure = iiWeapon::FR_Fired;
    do {
        const bool fired = triggered && (salvo ? FireSalvo(seconds, failure) : FireChain(seconds, failure));
        if (!fired || step == 0) {
            any_fired = any_fired || fired;
            m_next_fire_time = now;
            break;
        }
        any_fired = true;
        m_next_fire_time += step;
    } while (now > m_next_fire_time);
    return any_fired ? iiWeapon::FR_Fired : failure;
}

iiWeapon::eFireResult icWeaponLink::FireGunLink(float seconds, uint32_t mode, bool triggered, bool hardware) {
    const auto* lead = FCast<iiGun>(LeadWeapon());
    if (!lead)
        return iiWeapon::FR_Fired;
    const bool chain = mode == icShip::eLinkingMode(0);
    const float interval = chain ? ChainInterval(lead->RefireDelay(), hardware) : lead->RefireDelay();
    return FireTimed(seconds, interval, !chain, triggered);
}
