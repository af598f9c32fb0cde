/*
 * Binds a ship's systems, pilot, contact list, weapons and power together. SetupSystems scans the
 * subsims and caches the first system of each kind, and the propulsion, brightness and program
 * queries read those caches. AttachPilot lets go of the old pilot through DetachPilot before it
 * takes the new one, so the pilot, the contact list and the AI thrusters change as a set; the
 * destructor leaves by the same way. Power and repair are pools that the Add methods fill and the
 * Use methods drain. Weapon links are subsims themselves, so linking and unlinking change the
 * array that the other methods walk.
 */
#include "game/sims/ship/Ship.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/graphics/scene/SceneNode.h"
#include "engine/sim/body/Subsim.h"
#include "engine/utils/config/DeveloperMode.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/maths/Scalar.h"
#include "engine/utils/object/Value.h"
#include "engine/utils/streams/INIFile.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/pilots/contacts/AIContactList.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/sims/ordnance/Missile.h"
#include "game/sims/systems/ActiveSensor.h"
#include "game/sims/systems/Autorepair.h"
#include "game/sims/systems/CPU.h"
#include "game/sims/systems/CapsuleDrive.h"
#include "game/sims/systems/Drive.h"
#include "game/sims/systems/Reactor.h"
#include "game/sims/systems/Sensor.h"
#include "game/sims/systems/SensorDisruptor.h"
#include "game/sims/systems/Thrusters.h"
#include "game/sims/weapons/BeamProjector.h"
#include "game/sims/weapons/Gun.h"
#include "game/sims/weapons/MissileMagazine.h"
#include "game/sims/weapons/WeaponLink.h"
#include "game/world/factions/Faction.h"
#include "game/world/factions/Factions.h"

ZELK_REGISTER(icShip, Property("threat", &icShip::m_threat), Property("min_brightness", &icShip::m_min_brightness),
              Property("drifting", &icShip::m_drifting), Property("remote_protocols", &icShip::m_remote_protocols),
              Property("cargo_space", &icShip::m_cargo_space),
              Property("max_player_shots_before_aggressive", &icShip::m_max_player_shots_before_aggressive),
              StaticProperty("heat_gain_factor", &icShip::m_heat_gain_factor),
              StaticProperty("heat_loss_factor", &icShip::m_heat_loss_factor),
              StaticProperty("heat_damage_threshold", &icShip::m_heat_damage_threshold),
              StaticProperty("heat_damage_rate", &icShip::m_heat_damage_rate),
              StaticProperty("critical_chance_scale", &icShip::m_critical_chance_scale),
              StaticProperty("critical_damage_scale", &icShip::m_critical_damage_scale),
              StaticProperty("criticals_per_impact", &icShip::m_criticals_per_impact));

// Indexed by sim type. The loop relies on the order of the enum: whatever lies from T_Asteroid to
// T_Alien, both included, is avoided, and a type added between them would be too.
const std::array<bool, iiSim::T_Count> icShip::m_should_avoid = [] {
    std::array<bool, T_Count> avoid{};
    for (uint32_t type = T_Asteroid; type <= T_Alien; ++type)
        avoid[type] = true;
    return avoid;
}();

namespace {

/// The avatar's animation channels that the flight drives.
constexpr std::array<const char*, 8> kChannels = {"lx", "ly", "lz", "ry", "rp", "rr", "burn", "v"};

/// In a network game friendly fire is never forgiven, since every hit there is meant.
constexpr int32_t kSessionPlayerShots = 65535;

// A default thruster system for AI ships that have none: a share of the ship's hull, at its tail.
constexpr const char* kDefaultThrustersName = "system_thrusters";
constexpr float kDefaultThrustersHealth = 0.1f;
constexpr float kDefaultThrustersRepair = 0.01f;
constexpr float kDefaultThrustersPosition = -0.45f;

/// The HUD's display mode on a change of pilot.
constexpr uint32_t kHUDFlightMode = 1;

/// Half the draw of the shared generator seeds the ship's own.
constexpr uint32_t kSeedModulus = 65538;

/// At the heat that starts doing damage, the ship is this much brighter.
constexpr float kHeatBrightness = 0.4f;
/// A ship docked at a station is hidden this much by it.
constexpr float kDockedBrightness = 0.1f;

/// Where the developers' grid of feelings starts on the screen.
constexpr float kFactionGridLeft = 10;
constexpr float kFactionGridTop = 300;

// Keeps the first match. The cast gives null for a subsim of another kind, which leaves the slot
// open for a later one.
template <typename System>
void Fill(System*& slot, FcSubsim* subsim) {
    if (!slot)
        slot = FCast<System>(subsim);
}

}  // namespace

icShip::icShip() {
    SetSensorType(eSensorType(2));
    if (IsInSession()) {
        SetSimFlag(kKeepWhenUninteresting);
        m_max_player_shots_before_aggressive = kSessionPlayerShots;
    }
    // The remainder is at most 65537, so the seed lies between 0 and 32768: a draw of 70000 leaves
    // 4462 and seeds with 2231.
    m_random.SetSeed(uint32_t(FnRandom::Draw()) % kSeedModulus / 2);
}

icShip::icShip(const icShip& other)
    : iiThrusterSim(other),
      m_drifting(other.m_drifting),
      m_threat(other.m_threat),
      m_min_brightness(other.m_min_brightness),
      m_remote_protocols(other.m_remote_protocols),
      m_cargo_space(other.m_cargo_space),
      m_max_player_shots_before_aggressive(other.m_max_player_shots_before_aggressive),
      m_weapon_linking_mode(other.m_weapon_linking_mode),
      m_weapon_linking_hardware(other.m_weapon_linking_hardware) {
    // The cached system pointers are not copied, since they would point into the other ship; this
    // scan finds this ship's own. The pilot, the contact list and the pools are not taken over
    // either.
    icShip::SetupSystems();
}

icShip::~icShip() {
    // Without this an AI pilot and its contact list would leak, and a player's pilot would keep
    // pointing at a ship that is gone.
    DetachPilot();
}

std::unique_ptr<FcObject> icShip::Clone() const {
    return std::make_unique<icShip>(*this);
}

void icShip::Serialise(FcArchive& archive) {
    iiThrusterSim::Serialise(archive);
}

bool icShip::Load(const FcINIFile& file) {
    if (!iiThrusterSim::Load(file))
        return false;
    // The floor may not lie above the full brightness, or thrusting would dim the ship: a floor of
    // 0.6 with a brightness of 0.4 becomes 0.4. The base class is asked by name because the ship's
    // own Brightness already reads the floor.
    m_min_brightness = std::clamp(std::min(m_min_brightness, iiSim::Brightness()), 0.0f, 1.0f);
    if (FiSceneNode* avatar = Avatar())
        for (const char* channel : kChannels)
            avatar->AddChannel(channel, 0);
    return true;
}

void icShip::SetupSystems() {
    iiThrusterSim::SetupSystems();
    // Cleared before the scan because Fill never replaces a filled slot; a system that has been
    // removed would otherwise stay cached.
    m_p_thrusters = nullptr;
    m_p_drive = nullptr;
    m_p_capsule_drive = nullptr;
    m_p_cpu = nullptr;
    m_p_reactor = nullptr;
    m_p_active_sensor = nullptr;
    m_p_sensor_disruptor = nullptr;
    m_p_autorepair = nullptr;
    m_p_sensor = nullptr;
    bool only_systems = true;
    for (FcSubsim* subsim : SubsimArray()) {
        auto* system = FCast<iiShipSystem>(subsim);
        if (!system) {
            only_systems = false;
            continue;
        }
        system->Connect(this);
        Fill(m_p_capsule_drive, subsim);
        Fill(m_p_thrusters, subsim);
        Fill(m_p_drive, subsim);
        Fill(m_p_reactor, subsim);
        Fill(m_p_cpu, subsim);
        Fill(m_p_autorepair, subsim);
        Fill(m_p_sensor, subsim);
        Fill(m_p_sensor_disruptor, subsim);
        Fill(m_p_active_sensor, subsim);
    }
    // Done before the early return, so that the efficiencies are also right for a ship whose
    // subsims keep their order.
    RecordPropulsionEfficiency();
    // Anything else among the subsims keeps the order as loaded.
    if (!only_systems || m_ban_subsim_reordering)
        return;
    RecachePlayerWeapons();
    // SortSystems casts each subsim to iiShipSystem without a check, which holds only because a
    // mixed array has returned above.
    SortSystems();
}

void icShip::RecordPropulsionEfficiency() {
    // A missing system counts as fully efficient, so a ship without thrusters or drive is not
    // slowed for it.
    SetPropulsionEfficiency(m_p_thrusters ? m_p_thrusters->Efficiency() : 1, m_p_drive ? m_p_drive->Efficiency() : 1);
}

void icShip::OnSystemEfficiencyChange(const iiShipSystem& system) {
    // The comparison is by address, so only the cached thrusters and drive matter; a second drive
    // on the same ship changes nothing here.
    if (&system == m_p_thrusters || &system == m_p_drive)
        RecordPropulsionEfficiency();
}

void icShip::RecachePlayerWeapons() const {
    if (icPlayerPilot* player = icPlayerPilot::Instance(); player && m_p_pilot == player)
        player->RecacheWeapons();
}

void icShip::SortSystems() {
    // For gun, reactor, drive, autorepair the first swap gives autorepair, reactor, drive, gun.
    // The reactor already stands second and swaps with itself, and only drive and gun are left to
    // sort.
    FcCompactArray<FcSubsim*>& subsims = SubsimArray();
    uint32_t first = 0;
    const auto bring_forward = [&](FcSubsim* system) {
        if (!system)
            return;
        const int32_t index = subsims.Find(system);
        if (index < 0)
            return;
        std::swap(subsims[first], subsims[uint32_t(index)]);
        ++first;
    };
    // The autorepair and the reactor tick first, so that the others find the hull mended and the power made.
    bring_forward(m_p_autorepair);
    bring_forward(m_p_reactor);
    // Higher priorities come first. Equal ones keep the order the swaps left them in, which need
    // not be the order as loaded.
    std::stable_sort(subsims.begin() + first, subsims.end(), [](const FcSubsim* a, const FcSubsim* b) {
        return static_cast<const iiShipSystem*>(a)->Priority() > static_cast<const iiShipSystem*>(b)->Priority();
    });
}

void icShip::OnAttachSubsim(FcSubsim& subsim) {
    iiThrusterSim::OnAttachSubsim(subsim);
    RecachePlayerWeapons();
}

void icShip::OnDetachSubsim(FcSubsim& subsim) {
    iiThrusterSim::OnDetachSubsim(subsim);
    RecachePlayerWeapons();
}

// The pilot.

void icShip::AttachPilot(iiPilot* pilot) {
    // Attaching the same pilot again must do nothing: DetachPilot would delete an AI pilot that is
    // about to be used.
    if (pilot == m_p_pilot)
        return;
    DetachPilot();
    m_p_pilot = pilot;
    // A pilot's class never changes, so the cast is done once here rather than on every call of AIPilot.
    m_p_ai_pilot = FCast<icAIPilot>(pilot);
    if (!pilot)
        return;
    if (pilot != PlayerPilot()) {
        ConfigureWeaponsForAI(nullptr);
        if (NetRole() != eNetRole::Proxy) {
            EnableAIThrusters(true);
            // The class must be icShip itself, so a derived one, such as icRemoteMissile, gets no
            // default thrusters.
            if (!m_p_thrusters && DynamicClass() == StaticClass())
                AddDefaultThrusters();
        } else {
            EnableAIThrusters(false);
        }
        // This list belongs to the ship and DetachPilot deletes it, unlike the player's list
        // below, which is shared and outlives the ship's use of it.
        m_p_contact_list = new icAIContactList(this);
    } else {
        if (icHUD* hud = icHUD::Instance())
            hud->SetMode(kHUDFlightMode);
        ConfigureWeaponsForPlayer();
        EnableAIThrusters(false);
        m_p_contact_list = icPlayerContactList::Instance();
        SetSimFlag(kHeldInteresting);
    }
    pilot->SetShip(this);
    if (m_p_contact_list)
        m_p_contact_list->SetShip(this);
}

void icShip::AddDefaultThrusters() {
    auto thrusters = std::make_unique<icThrusters>();
    thrusters->SetName(kDefaultThrustersName);
    // A hull of 1000 points and a length of 100 give thrusters of 100 points with a repair rate of
    // 10, placed 45 behind the centre.
    const float health = kDefaultThrustersHealth * MaxHitPoints();
    thrusters->SetProperty("max_hit_points", health);
    thrusters->SetProperty("hit_points", health);
    thrusters->SetProperty("repair_rate", kDefaultThrustersRepair * MaxHitPoints());
    thrusters->SetPosition({0, 0, kDefaultThrustersPosition * Length()});
    AddSubsim(thrusters.release());
}

void icShip::DetachPilot() {
    if (!m_p_pilot)
        return;
    // The steering is reached through the pilot, so a trolley ride has to be broken off before the
    // pilot's pointers are cleared.
    if (icAITarget* steering = AITarget(); steering && steering->IsOnTrolley())
        steering->AbortLDS();
    // The member is emptied before the pilot is told, so a call back into the ship finds no pilot
    // and a nested DetachPilot returns at once.
    iiPilot* pilot = std::exchange(m_p_pilot, nullptr);
    m_p_ai_pilot = nullptr;
    pilot->SetShip(nullptr);
    pilot->ClearLDSFlag();
    // An AI pilot is owned by its ship and ends here; the player's pilot is shared and goes on to
    // other ships.
    if (pilot != PlayerPilot()) {
        delete pilot;
    } else if (icHUD* hud = icHUD::Instance()) {
        hud->SetMode(kHUDFlightMode);
    }
    if (m_p_contact_list) {
        // The player's list may already serve another ship, and then its link must stay as it is.
        if (m_p_contact_list->Ship() == this)
            m_p_contact_list->SetShip(nullptr);
        if (m_p_contact_list != icPlayerContactList::Instance())
            delete m_p_contact_list;
        m_p_contact_list = nullptr;
    }
    EnableAIThrusters(false);
    ConfigureWeaponsForAI(nullptr);
    ClearSimFlag(kHeldInteresting);
}

icAIPilot* icShip::PlayerAutopilot() const {
    // The player flies by hand unless the autopilot, an AI pilot of its own, has the controls.
    auto* player = FCast<icPlayerPilot>(m_p_pilot);
    return player && player->AutopilotEngaged() ? &player->AutopilotAI() : nullptr;
}

icAITarget* icShip::AITarget() {
    // Without an AI pilot there is no steering and the result is null, so callers check it first,
    // as IsOnTrolley does.
    icAIPilot* pilot = AIPilot();
    return pilot ? &pilot->Target() : nullptr;
}

const icAITarget* icShip::AITarget() const {
    const icAIPilot* pilot = AIPilot();
    return pilot ? &pilot->Target() : nullptr;
}

bool icShip::IsOnTrolley() const {
    const icAITarget* steering = AITarget();
    return steering && steering->IsOnTrolley();
}

// The pools.

void icShip::AddPower(float power) {
    // Whatever goes beyond the maximum is lost, and a negative amount cannot take the pool below
    // 0.
    m_power = std::clamp(m_power + power, 0.0f, kMaxPower);
}

float icShip::UsePower(float power) const {
    // Grants what there is, so callers must go by the result and not by what they asked. From a
    // pool of 30 a request for 20 gets 20, and a second one gets the remaining 10 and empties it.
    if (m_power >= power) {
        m_power -= power;
        return power;
    }
    return std::exchange(m_power, 0.0f);
}

void icShip::AddRepairRate(float rate) {
    m_repair_rate = std::clamp(m_repair_rate + rate, 0.0f, kMaxPower);
}

float icShip::UseRepairRate(float rate) const {
    // Shares the repair out as UsePower does the power: first come, first served, with the last
    // taker getting the remainder.
    if (m_repair_rate >= rate) {
        m_repair_rate -= rate;
        return rate;
    }
    return std::exchange(m_repair_rate, 0.0f);
}

// What others see and read of the ship.

float icShip::Brightness() const {
    // A replica or proxy reports the base class's value and skips the sums below, which draw on
    // the ship's own systems and heat.
    if (NetRole() == eNetRole::Replica || NetRole() == eNetRole::Proxy)
        return iiSim::Brightness();
    float base = m_min_brightness;
    // A reactor with no maximum output gives no scale to the brightness.
    if (m_p_reactor && std::fabs(m_p_reactor->MaximumOutput()) >= kTolerance)
        base *= m_p_reactor->OutputPower() / m_p_reactor->MaximumOutput();
    // Thrust moves the brightness from the floor to the full value. A floor of 0.2 with the
    // reactor at half output gives a base of 0.1; at a thruster ratio of 0.5 and a full brightness
    // of 1 that makes 0.1 + 0.5 * 0.9 = 0.55.
    float b = base + ThrusterRatio() * (iiSim::Brightness() - base);
    if (TotalHeat() > 0)
        b += TotalHeat() * kHeatBrightness / m_heat_damage_threshold;
    if (m_p_sensor_disruptor && m_p_sensor_disruptor->IsOn())
        b += m_p_sensor_disruptor->BrightnessMod();
    if (m_p_active_sensor)
        b += m_p_active_sensor->Efficiency() * m_p_active_sensor->BrightnessMod();
    if (m_p_cpu && m_p_cpu->IsWorking() && m_p_cpu->HoldsProgram(icCPU::P_Stealth))
        b -= m_p_cpu->StealthBrightnessModifier();
    // The station dims the whole sum before it is clamped: 1.5 becomes 0.15, not 0.1.
    if (NetRole() == eNetRole::Owned && IsDocked() && Parent() && Parent()->IsKindOf(StationClass()))
        b *= kDockedBrightness;
    // Heat and sensors can push the sum above 1 and stealth can pull it below 0.
    return std::clamp(b, 0.0f, 1.0f);
}

const FcClass* icShip::StationClass() {
    return FcRegistry::Instance().FindClass("icStation");
}

float icShip::Threat() const {
    // A template without a maximum counts as whole.
    const float health = MaxHitPoints() > 0 ? HitPoints() / MaxHitPoints() : 1;
    // Damage lowers the threat in proportion: a threat of 10 with 250 of 1000 hit points left
    // counts as 2.5.
    return m_threat * health;
}

bool icShip::HasProgram(uint32_t programs) const {
    // One matching bit is enough when several programs are asked for, and a mask of 0 never
    // matches. Unlike the stealth test in Brightness, this does not ask whether the CPU is
    // working.
    return m_p_cpu && (m_p_cpu->Programs() & programs) != 0;
}

void icShip::SetWeaponLinkMode(eLinkingMode mode) {
    // Without the linking hardware the request is dropped and the old mode stays, so a caller
    // cannot assume that it took.
    if (m_weapon_linking_hardware)
        m_weapon_linking_mode = mode;
}

// Weapons.

uint32_t icShip::LastFireTarget(bool clear) const {
    const uint32_t target = m_last_fire_target;
    if (clear)
        m_last_fire_target = 0;
    return target;
}

bool icShip::HasFired(bool clear) const {
    const bool fired = m_has_fired;
    if (clear)
        m_has_fired = false;
    return fired;
}

void icShip::SetLastFireTarget(uint32_t id) {
    m_last_fire_target = id;
    // Kept apart from the target, so that a shot at nothing, with an id of 0, still shows up in
    // HasFired. Each of the two is cleared on its own.
    m_has_fired = true;
}

void icShip::OnNetworkCollision(FiSim& other, const FcDoubleVector& point, const FcVector& normal) {
    // Only a power-up cares that a peer saw the ship touch it: it gives itself to the ship.
    const FcClass* power_up = FcRegistry::Instance().FindClass("icPowerUp");
    // The roles are turned round: the power-up receives the call and the ship is passed as the
    // body that touched it.
    if (power_up && other.IsKindOf(power_up))
        other.OnNetworkCollision(*this, point, normal);
}

void icShip::LinkWeapons() {
    // Like-named guns and beam projectors fire as one; the groups keep the order of their first weapons.
    std::vector<std::pair<FcString, std::vector<iiWeapon*>>> groups;
    for (FcSubsim* subsim : SubsimArray()) {
        auto* weapon = FCast<iiWeapon>(subsim);
        // Tested before the weapon is used below, because the cast above gives null for a subsim
        // that is no weapon.
        const bool linkable = FCast<icCannon>(subsim) || FCast<icSlugThrower>(subsim) || FCast<icBeamProjector>(subsim);
        // A weapon already in a link stays there: in two links it would fire twice.
        if (!linkable || weapon->IsLinked())
            continue;
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto& entry) { return entry.first == subsim->Name(); });
        if (group == groups.end())
            group = groups.insert(groups.end(), {subsim->Name(), {}});
        group->second.push_back(weapon);
    }
    // Links are added only after the scan, since AddSubsim changes the array it walks. Two guns of
    // one name and a third of another make a single link of two; the third stays on its own.
    for (const auto& [name, weapons] : groups) {
        if (weapons.size() < 2)
            continue;
        auto* link = new icWeaponLink;
        for (iiWeapon* weapon : weapons)
            link->AddWeapon(weapon);
        AddSubsim(link);
    }
}

void icShip::UnlinkWeapons() {
    std::vector<icWeaponLink*> links;
    // Gathered first, because RemoveSubsim would change the array under the loop.
    for (FcSubsim* subsim : SubsimArray())
        if (auto* link = FCast<icWeaponLink>(subsim))
            links.push_back(link);
    for (icWeaponLink* link : links) {
        // The weapons are free again before the player's selection is rebuilt without the link.
        link->RemoveAllWeapons();
        RemoveSubsim(link);
        delete link;
    }
}

void icShip::OnIncomingMissile(icMissile& missile) {
    if (icPlayerPilot* player = icPlayerPilot::Instance(); player && IsPlayerShip())
        player->OnIncomingMissile(missile);
    // The first counter-measure launcher that is ready takes the missile for its target on its next tick.
    for (FcSubsim* subsim : SubsimArray()) {
        auto* magazine = FCast<icCounterMeasureMagazine>(subsim);
        if (magazine && magazine->IsReadyToFire() == iiWeapon::FR_Fired) {
            magazine->SetTarget(missile.ID());
            // Stopping at the first launcher spends one on each missile and leaves the other ready
            // ones for the next.
            return;
        }
    }
}

void icShip::CountWeapons(uint32_t& missiles, uint32_t& guns) const {
    // Missiles are the rounds left in the missile magazines, leaving out the LDSI ones, which are no weapon of
    // battle; every other weapon that is not a magazine is a gun.
    missiles = 0;
    guns = 0;
    for (const FcSubsim* subsim : SubsimArray()) {
        // Magazines are sorted out before the guns. Two missile magazines with 4 and 6 rounds, an
        // LDSI one with 2 and three cannons give 10 missiles and 3 guns.
        if (const auto* magazine = FCast<icMissileMagazine>(subsim)) {
            if (!magazine->IsLDSI())
                missiles += magazine->AmmoCount();
        } else if (FCast<iiWeapon>(subsim) && !FCast<icMagazine>(subsim)) {
            ++guns;
        }
    }
}

// The developers' page.

void icShip::DrawDebugInfo(FcFont* font, FcPoint<float>& position, uint32_t page) const {
    iiSim::DrawDebugInfo(font, position, page);
    if (page != 0 || !FcDeveloperMode::IsEnabled())
        return;
    DisplayDownwardString(font, position, "Ship Properties");
    FcString line =
        FcString::Formatted("Threat %.1f   Maneuverability %.1f   ", double(Threat()), double(ManeuverabilityRating()));
    if (m_drifting)
        line += "DRIFTING  ";
    if (m_remote_protocols)
        line += "REMABLE  ";
    if (IsSpeedLimited())
        line += "SPEED L. ";
    if (IsCapsuleJumping())
        line += "CAP. JUMP  ";
    DisplayDownwardString(font, position, line.CString());
    DrawOID(font, position, LastAggressor(false));
}

void icShip::DisplayDownwardString(FcFont* font, FcPoint<float>& position, const char* text) const {
    icAITarget::DisplayTitle(FcGraphicsEngine::Instance(), font, position, text);
}

void icShip::DrawOID(FcFont* font, FcPoint<float>& position, uint32_t id) const {
    const FcObject* object = FFind<FcObject>(id);
    // The formatted string is a temporary that lives until the whole call is over, so its
    // characters stay valid while they are drawn; a pointer stored beforehand would dangle.
    DisplayDownwardString(
        font, position,
        object ? FcString::Formatted("%s - %s (%d)", object->ClassName(), object->Name().CString(), int(id)).CString()
               : "None (0)");
}

void icShip::DrawFactionInfo(FcFont* font) const {
    icFactions* factions = icFactions::Instance();
    if (!factions || !FcDeveloperMode::IsEnabled())
        return;
    // Indexed by the feeling type, so the marks must stay in its order and there must be one for
    // each type.
    static constexpr std::array<char, 5> kFeelingMarks = {'X', 'x', 'o', '+', '#'};
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    FcPoint<float> cursor(kFactionGridLeft, kFactionGridTop);
    icAITarget::DisplayTitle(engine, font, cursor, "Us   ->   Them");
    const FcList<icFaction*> all = factions->Factions();
    for (const icFaction* us : all) {
        if (!us)
            continue;
        // One mark per faction felt about, from hate to love.
        FcString row = us->Name() + "  ";
        // Rows and columns walk the same list and both skip null entries, so the nth mark in every
        // row is about the nth faction, and the diagonal shows what a faction feels about itself.
        for (const icFaction* them : all)
            if (them)
                row += FcString(kFeelingMarks[icFactions::FeelingType(us->Feeling(them->FactionID()))]);
        icAITarget::DisplayTitle(engine, font, cursor, row);
    }
}
