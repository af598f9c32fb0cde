// The player's autopilot: one order at a time for the pilot's own AI pilot, from the autopilot commands.

#include "game/pilots/ai/AIOrder.h"
#include "game/pilots/ai/AIServices.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/CPU.h"
#include "game/sims/systems/CapsuleDrive.h"
#include "game/world/system/LagrangePoint.h"

namespace {

/// Whether the two have a pair of ports of one kind, free or not: busy ports are waited for, others never fit.
bool CanDockWith(const icShip& ship, const iiSim& target) {
    icDockPort* own = nullptr;
    icDockPort* theirs = nullptr;
    bool compatible = false;
    ship.FindFreeDockPorts(target, own, theirs, compatible);
    return compatible;
}

}  // namespace

void icPlayerPilot::SetAutopilot(eAutopilot mode) {
    icShip* ship = Ship();
    if (!ship || !ship->ContactList())
        return;
    icLog* log = Log();
    const icContact* contact = ship->ContactList()->Target();
    const iiSim* target = mode != AP_Off && contact ? FFind<iiSim>(contact->sim) : nullptr;
    if (mode != AP_Off && (!target || target->IsSimFlagSet(FiSim::kDestroyed))) {
        if (log)
            log->LogEvent(icLog::E_NoTargetForAutopilot);
        return;
    }
    // Sent to an L-point that leads somewhere, a ship that can jump flies on through it to where it leads.
    uint32_t route_point = 0;
    if (const auto* point = FCast<icLagrangePointWaypoint>(target)) {
        const icCapsuleDrive* drive = ship->CapsuleDrive();
        if (const icLagrangePointWaypoint* destination = point->Destination();
            destination && drive && !drive->IsDestroyed()) {
            route_point = point->ID();
            target = destination;
        }
    }
    // A ship without a port that fits one of ours is refused at once, before anything is engaged or let go.
    if (mode == AP_Dock && !CanDockWith(*ship, *target)) {
        if (log)
            log->LogEvent(icLog::E_NoCompatiblePorts);
        return;
    }
    if (!DisengageAutopilot(mode, target))
        return;
    if (mode == AP_Dock && target && ship->Parent() == target && !ship->IsWeaklyParented()) {
        if (log)
            log->LogEvent(icLog::E_AlreadyDocked);
        return;
    }
    if (mode == AP_Formate && !FCast<iiThrusterSim>(target))
        mode = AP_Approach;
    ship->EnableAIThrusters(false);
    m_autopilot_command_initiated = true;
    // Each engaged message ends with whom the autopilot flies to ("AUTOPILOT: DOCKING WITH" a station's name).
    const icCPU* cpu = ship->CPU();
    switch (mode) {
        case AP_Off:
            if (log)
                log->LogEvent(icLog::E_AutopilotDisengaged);
            return;
        case AP_Formate:
            if (log)
                log->LogEvent(icLog::E_AutopilotFormateEngaged, *target, 0);
            EngageAutopilotFormate(target, route_point);
            break;
        case AP_Approach:
            if (log)
                log->LogEvent(icLog::E_AutopilotApproachEngaged, *target, 0);
            EngageAutopilotApproach(target, route_point);
            break;
        case AP_Dock:
            if (log)
                log->LogEvent(icLog::E_AutopilotDockEngaged, *target, 0);
            EngageAutopilotDock(target, route_point);
            break;
        case AP_MatchVelocity:
            if (!cpu || !cpu->HasProgram(icCPU::P_Pursuit)) {
                if (log)
                    log->LogEvent(icLog::E_NoPursuitProgram);
                return;
            }
            if (log)
                log->LogEvent(icLog::E_AutopilotPursuitEngaged, *target, 0);
            EngageAutopilotMatchVelocity(target, route_point);
            break;
        default:
            // The orbiting test gives no order, so the next frame switches it off again.
            break;
    }
    m_autopilot = mode;
    m_yoke.mode = sYoke::Throttle;
    m_autopilot_message_timer = m_ai_inform_update_time;
    ship->EnableAIThrusters(true);
}

bool icPlayerPilot::DisengageAutopilot(eAutopilot mode, const iiSim* target) {
    if (!AutopilotEngaged())
        return true;
    icAITarget& steering = m_autopilot_ai.Target();
    if (mode == m_autopilot && target && steering.TargetSim() == target)
        return false;
    if (m_autopilot_ai.CurrentOrder())
        m_autopilot_ai.RemoveCurrentOrder();
    m_lds_request = false;
    steering.ClearFlag(icAITarget::LDS);
    if (icShip* ship = Ship())
        ship->EnableAIThrusters(false);
    m_yoke.mode = sYoke::Throttle;
    m_autopilot = AP_Off;
    ResetThrottle();
    return true;
}

bool icPlayerPilot::IsAutopilotLDSTarget(const iiSim* sim) const {
    const icShip* ship = Ship();
    return ship && sim && ship->IsLDSEngaged() && AutopilotEngaged() && m_autopilot_ai.Target().TargetSim() == sim;
}

namespace {

void GiveAutopilotOrder(icAIPilot& autopilot, const char* name, icAITarget::cData data, icAIOrder::eAgent agent,
                        uint32_t route_point) {
    // The autopilot jumps through the point that stands in the group.
    if (route_point != 0)
        data.m_target_group = route_point;
    autopilot.AddOrder(icAIOrder(name, data, agent, icAIOrder::NoFlags));
}

}  // namespace

void icPlayerPilot::EngageAutopilotApproach(const iiSim* target, uint32_t route_point) {
    GiveAutopilotOrder(m_autopilot_ai, "AutopilotApproach", icAIServices::DefaultApproach(Ship(), target),
                       icAIOrder::Approach, route_point);
}

void icPlayerPilot::EngageAutopilotFormate(const iiSim* target, uint32_t route_point) {
    GiveAutopilotOrder(m_autopilot_ai, "AutopilotFormate", icAIServices::DefaultFormate(Ship(), target),
                       icAIOrder::Formate, route_point);
}

void icPlayerPilot::EngageAutopilotDock(const iiSim* target, uint32_t route_point) {
    icAITarget::cData data;
    data.SetTargetSim(target ? target->ID() : 0);
    GiveAutopilotOrder(m_autopilot_ai, "AutopilotDock", data, icAIOrder::Dock, route_point);
}

void icPlayerPilot::EngageAutopilotMatchVelocity(const iiSim* target, uint32_t route_point) {
    icAITarget::cData data;
    data.SetTargetSim(target ? target->ID() : 0);
    data.SetFlag(icAITarget::cData::PositionComponent);
    data.SetFlag(icAITarget::cData::NeverCompletePosition);
    data.SetFlag(icAITarget::cData::DoNotUseLDS);
    const icShip* ship = Ship();
    data.m_completion_radius = ship && target ? ship->DistanceBetweenCentres(target) : 0;
    GiveAutopilotOrder(m_autopilot_ai, "AutopilotMatchVelocity", data, icAIOrder::Approach, route_point);
}
