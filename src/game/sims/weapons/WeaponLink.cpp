/*
 * Fires a group of weapons as one, since linked weapons make no attempts from their own Simulate.
 * Each tick the link clears its members' flashes and then either asks them all at once, for
 * automatic or networked play, or handles the player's trigger by the kind of link. Guns and
 * magazines go by the clock in m_next_fire_time and fire as a chain or a salvo; beams are asked on
 * each triggered tick, and those that did not fire are stopped. Members are kept as identifiers
 * and looked up at each use, so a lookup can come back null.
 */
#include "game/sims/weapons/WeaponLink.h"

#include <vector>

#include "engine/utils/maths/Truncate.h"
#include "engine/utils/native/Time.h"
#include "game/app/screens/SpaceFlightScreen.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/weapons/BeamProjector.h"
#include "game/sims/weapons/Gun.h"
#include "game/sims/weapons/Magazine.h"

ZELK_REGISTER(icWeaponLink);

icWeaponLink::icWeaponLink() {
    Flags().Set(NotSubTarget);
    Flags().Clear(DestroyBelowZero);
}

icWeaponLink::icWeaponLink(eLinkType type) : icWeaponLink() {
    m_link_type = type;
    m_fire_channel = type == LT_Guns ? iiWeapon::FC_Primary : iiWeapon::FC_Secondary;
}

// The members are not copied: each weapon points back to one link, so a copy starts empty and has
// to be filled through AddWeapon.
icWeaponLink::icWeaponLink(const icWeaponLink& other)
    : iiShipSystem(other), m_fire_channel(other.m_fire_channel), m_link_type(other.m_link_type) {}

// The members hold a plain pointer to this link, which would dangle if it were not cleared here.
icWeaponLink::~icWeaponLink() {
    RemoveAllWeapons();
}

std::unique_ptr<FcObject> icWeaponLink::Clone() const {
    return std::make_unique<icWeaponLink>(*this);
}

void icWeaponLink::AddWeapon(iiWeapon* weapon) {
    if (!weapon)
        return;
    // The first member gives the link its name and channel, replacing the channel chosen from the
    // link type, so this must run before the list grows.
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
    // A weapon that has since joined another link keeps that one.
    for (const uint32_t id : m_weapons)
        if (iiWeapon* weapon = FFind<iiWeapon>(id); weapon && weapon->Link() == this)
            weapon->SetLink(nullptr);
    m_weapons = {};
}

iiWeapon* icWeaponLink::LeadWeapon() const {
    return m_weapons.Count() != 0 ? Weapon(0) : nullptr;
}

// A member that can no longer be found counts as empty, while a link not led by a magazine answers
// false.
bool icWeaponLink::AllMagazinesEmpty() const {
    if (!FCast<icMagazine>(LeadWeapon()))
        return false;
    for (uint32_t index = 0; index < m_weapons.Count(); ++index)
        if (const auto* magazine = FCast<icMagazine>(Weapon(index)); magazine && magazine->HasAmmo())
            return false;
    return true;
}

void icWeaponLink::Simulate(float seconds) {
    // Lowered before any attempt, so the first shot of this tick is reported to the peers and the
    // later ones are not.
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
    // Asking the members outside the link's clock lets a shot reported by another machine, which
    // is flagged on a single weapon, go through without the local trigger.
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
    switch (m_link_type) {
        case LT_Guns: result = FireGunLink(seconds, mode, triggered, hardware); break;
        case LT_Beams: result = FireBeamLink(seconds, mode, triggered); break;
        case LT_Magazines: result = FireMagazineLink(seconds, mode, triggered, hardware); break;
    }
    iiWeapon::LogFireResult(this, result);
    SetTriedAndFailedToFire(result != iiWeapon::FR_Fired && result != iiWeapon::FR_NotTriggered);
}

void icWeaponLink::FireAllWeapons(float seconds) {
    eFireResult last = iiWeapon::FR_Fired;
    if (FireSalvo(seconds, last)) {
        iiWeapon::LogFireResult(this, last);
        SetTriedAndFailedToFire(false);
    } else {
        SetTriedAndFailedToFire(last != iiWeapon::FR_NotTriggered);
    }
}

float icWeaponLink::ChainInterval(float single, bool hardware) const {
    // Spreads the members evenly over one refire delay: four weapons with a delay of 1 s fire 0.25
    // s apart. Without linking hardware a share of the remaining 0.75 s is added back. The list
    // must not be empty.
    float interval = single / float(m_weapons.Count());
    if (!hardware)
        interval += (single - interval) * kNoHardwareShare;
    return interval;
}

bool icWeaponLink::FireChain(float seconds, eFireResult& failure) {
    const uint32_t count = m_weapons.Count();
    for (uint32_t tried = 0; tried < count; ++tried) {
        // Starts after the last weapon that fired and ends with it: with three weapons and
        // m_chain_index at 2 the order is 0, 1, 2. A weapon that fails is passed over in the same
        // tick.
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

// One shot is enough for the salvo to count as fired, so failure may be set on a true answer as
// well.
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

iiWeapon::eFireResult icWeaponLink::FireTimed(float seconds, float interval, bool salvo, bool triggered,
                                              bool ldsi_launch) {
    const uint32_t now = FnTimeWin32::GameTime();
    // Waiting for the clock is no failure, so it answers FR_Fired and nothing is logged.
    if (now <= m_next_fire_time)
        return iiWeapon::FR_Fired;
    // A step under a millisecond would owe volleys for ever: such a link fires one volley a tick. A delay that
    // comes to no number at all counts as such a step.
    const uint32_t step = FTruncate<uint32_t>(interval * kMillisecondsPerSecond);
    bool any_fired = false;
    eFireResult failure = iiWeapon::FR_Fired;
    // Makes up for long ticks: with m_next_fire_time at 1000, a step of 20 and now at 1050,
    // volleys go out for 1000, 1020 and 1040, and the clock ends at 1060.
    do {
        if (!triggered && ldsi_launch)
            LaunchLDSI(seconds);
        const bool fired = triggered && (salvo ? FireSalvo(seconds, failure) : FireChain(seconds, failure));
        if (!fired || step == 0) {
            any_fired = any_fired || fired;
            // Setting the clock to now writes off idle time; otherwise a trigger pulled after a
            // pause would release the volleys missed meanwhile.
            m_next_fire_time = now;
            break;
        }
        any_fired = true;
        m_next_fire_time += step;
    } while (now > m_next_fire_time);
    return any_fired ? iiWeapon::FR_Fired : failure;
}

void icWeaponLink::LaunchLDSI(float seconds) {
    // A single launch answers the request, so the loop ends at the first success.
    for (uint32_t index = 0; index < m_weapons.Count(); ++index)
        if (iiWeapon* weapon = Weapon(index); weapon && weapon->AttemptToActivateWeapon(seconds) == iiWeapon::FR_Fired)
            return;
}

iiWeapon::eFireResult icWeaponLink::FireGunLink(float seconds, uint32_t mode, bool triggered, bool hardware) {
    const auto* lead = FCast<iiGun>(LeadWeapon());
    if (!lead)
        return iiWeapon::FR_Fired;
    const bool chain = mode == icShip::eLinkingMode(0);
    const float interval = chain ? ChainInterval(lead->RefireDelay(), hardware) : lead->RefireDelay();
    // Dividing by the weight shortens the wait: a weight of 2 halves it.
    return FireTimed(seconds, interval * kIntervalMargin / TRIWeight(), !chain, triggered, false);
}

iiWeapon::eFireResult icWeaponLink::FireMagazineLink(float seconds, uint32_t mode, bool triggered, bool hardware) {
    const auto* lead = FCast<icMagazine>(LeadWeapon());
    if (!lead)
        return iiWeapon::FR_Fired;
    // An untriggered link still lets the player's LDSI launch through, within the link's timing: it takes the
    // first magazine that will go, and counts as no volley.
    const icPlayerPilot* pilot = icPlayerPilot::Instance();
    const bool ldsi_launch = !triggered && pilot && pilot->LDSIFire() && pilot->Ship() == Ship() && lead->IsLDSI();
    // A magazine that cannot fire salvos is chained whatever the mode, at the chain's interval.
    const bool salvo = mode != 0 && lead->CanSalvoFire();
    const float interval = salvo ? lead->RefireDelay() : ChainInterval(lead->RefireDelay(), hardware);
    return FireTimed(seconds, interval * kIntervalMargin, salvo, triggered, ldsi_launch);
}

iiWeapon::eFireResult icWeaponLink::FireBeamLink(float seconds, uint32_t mode, bool triggered) {
    const uint32_t count = m_weapons.Count();
    std::vector<bool> marked(count, false);
    bool fired = false;
    eFireResult failure = iiWeapon::FR_Fired;
    // Any mode but 1 chains the beams, whereas a gun link chains in mode 0 alone.
    if (triggered && mode != 1) {
        // The burning projector keeps the chain while it can; otherwise the next one that fires takes over.
        const uint32_t current = m_chain_index % count;
        auto* burning = FCast<icBeamProjector>(Weapon(current));
        const bool burning_tried = burning && burning->WasFiring();
        if (burning_tried) {
            const eFireResult result = burning->AttemptToActivateWeapon(seconds);
            if (result == iiWeapon::FR_Fired) {
                marked[current] = fired = true;
            } else {
                failure = result;
            }
        }
        // A burning projector that has just failed is not asked again in the same tick: the others are.
        for (uint32_t tried = 1; !fired && tried <= count; ++tried) {
            const uint32_t index = (m_chain_index + tried) % count;
            iiWeapon* weapon = Weapon(index);
            if (!weapon || (burning_tried && index == current))
                continue;
            const eFireResult result = weapon->AttemptToActivateWeapon(seconds);
            if (result == iiWeapon::FR_Fired) {
                marked[index] = fired = true;
                m_chain_index = index;
            } else {
                failure = result;
            }
        }
    } else if (triggered) {
        for (uint32_t index = 0; index < count; ++index)
            if (iiWeapon* weapon = Weapon(index)) {
                const eFireResult result = weapon->AttemptToActivateWeapon(seconds);
                marked[index] = result == iiWeapon::FR_Fired;
                fired = fired || marked[index];
                if (!marked[index])
                    failure = result;
            }
    }
    // Runs without a trigger too, which is how letting go puts the beams out. It has to follow the
    // attempts, since they fill marked.
    for (uint32_t index = 0; index < count; ++index)
        if (auto* projector = FCast<icBeamProjector>(Weapon(index)); projector && !marked[index])
            projector->StopBeam();
    return fired ? iiWeapon::FR_Fired : failure;
}
