// What is fitted to a ship: the CPU with its programs, and the places where systems are mounted.

#include "game/sims/systems/CPU.h"

#include <utility>

#include "engine/resources/text/LocalisedText.h"
#include "game/career/Log.h"
#include "game/sims/systems/MountPoint.h"
#include "game/sims/systems/Program.h"
#include "game/sims/systems/SystemDisplay.h"

ZELK_REGISTER(icCPU, Property("memory_slots", &icCPU::m_memory_slots), Property("programs", &icCPU::m_programs),
              Property("engine_management_power_multiplier", &icCPU::m_engine_management_power_multiplier),
              Property("military_tracking_accuracy_multiplier", &icCPU::m_military_tracking_accuracy_multiplier),
              Property("occlusion_monitoring_range_multiplier", &icCPU::m_occlusion_monitoring_range_multiplier),
              Property("occlusion_monitoring_brightness_multiplier",
                       &icCPU::m_occlusion_monitoring_brightness_multiplier),
              Property("repair_output_multiplier", &icCPU::m_repair_output_multiplier),
              Property("stealth_brightness_modifier", &icCPU::m_stealth_brightness_modifier));
ZELK_REGISTER(icProgram, Property("program_id", &icProgram::m_program_id));
ZELK_REGISTER(icMountPoint, Property("type", &icMountPoint::m_type), Property("hardpoint", &icMountPoint::m_hardpoint));

namespace {

// Each key is a single bit, but Lookup compares whole values: a type of 3, heatsink and reactor
// together, matches no row.
constexpr std::pair<int, const char*> kMountTypeNames[] = {
    {1, "heatsink"},
    {2, "reactor"},
    {4, "eps"},
    {8, "thrusters"},
    {16, "active_sensors"},
    {32, "passive_sensors"},
    {64, "lds"},
    {128, "lda"},
    {256, "drive"},
    {512, "capsule_drive"},
    {1024, "auto_repair"},
    {2048, "aggressor_shield"},
    {16384, "sensor_disruptor"},
    {32768, "cpu"},
    {65536, "point_defence_turret"},
    {131072, "dock_on_turret"},
};

// These keys combine several bits, such as 51 = 32 + 16 + 2 + 1, and again only the exact sum
// finds its name.
constexpr std::pair<int, const char*> kHardpointNames[] = {
    {1, "light_cannon_mount"},
    {3, "turret_fighter_cannon_mount"},
    {32, "internal_countermeasure_mount"},
    {48, "pylon_cannon_mount"},
    {51, "medium_internal_weapon_mount"},
    {55, "large_external_weapon_mount"},
    {56, "large_internal_weapon_mount"},
    {179, "pylon_mount"},
};

// The table is scanned from the top and the first equal key wins. The result is never null as long
// as the caller's fallback is not, so it can go straight into an FcString.
template <size_t N>
const char* Lookup(const std::pair<int, const char*> (&table)[N], int key, const char* otherwise) {
    for (const auto& [value, name] : table) {
        if (value == key)
            return name;
    }
    return otherwise;
}

}  // namespace

icCPU::icCPU() {
    SetType(TRI_None);
    SetPriority(1);
}

std::unique_ptr<FcObject> icCPU::Clone() const {
    return std::make_unique<icCPU>(*this);
}

void icCPU::Simulate(float seconds) {
    SetUsage(1);
    iiShipSystem::Simulate(seconds);
}

// Asking has a side effect, since a refusal can write to the log; code that only wants the mask
// should call HoldsProgram. The working test comes first, so a stopped CPU that also lacks the
// program reports only that it is offline.
bool icCPU::HasProgram(eProgram program) const {
    icLog* log = icLog::Instance();
    if (!IsWorking()) {
        if (log)
            log->LogEvent(icLog::E_CPUOffline);
        return false;
    }
    if (HoldsProgram(program))
        return true;
    // Only pursuit and zoom have an event for a missing program; for the others the answer is a
    // silent false.
    if (log && program == P_Pursuit)
        log->LogEvent(icLog::E_NoPursuitProgram);
    else if (log && program == P_Zoom)
        log->LogEvent(icLog::E_NoZoomProgram);
    return false;
}

void icCPU::DebugDisplay(FcFont* font, FcPoint<float>& cursor) {
    iiShipSystem::DebugDisplay(font, cursor);
    // The mask is shown in hex so that its bits can be read off: pursuit and repair together give
    // 0x104.
    nSystemDisplay::Text(font, cursor, FcString::Formatted("Programs : 0x%X", Programs()));
}

std::unique_ptr<FcObject> icProgram::Clone() const {
    return std::make_unique<icProgram>(*this);
}

std::unique_ptr<FcObject> icMountPoint::Clone() const {
    return std::make_unique<icMountPoint>(*this);
}

// A hardpoint is named by its hardpoint value and its mount type is ignored; the type counts only
// for the rest.
FcString icMountPoint::MountPointTypeName() const {
    if (IsHardPoint())
        return Lookup(kHardpointNames, m_hardpoint, "UNKNOWN HARDPOINT TYPE");
    return Lookup(kMountTypeNames, m_type, "UNKNOWN MOUNT POINT TYPE");
}

// The text key is built from the table name, so type 2 on a plain mount looks up
// "mountpoint_reactor". Renaming a table entry therefore needs the same change in the text data.
FcString icMountPoint::LocalisedMountPointName() const {
    return FcLocalisedText::Instance().Field("mountpoint_" + MountPointTypeName(), 1);
}
