/*
 * Brings a ship to a docking port in stages: to an outer marker, onto the port's axis, down that
 * axis and into contact. Think first checks that the ship, the target and both ports still stand,
 * then runs the step for the current state. From the line-up on, the steps steer by
 * WorldTargetPositionOffset, which returns the goal and also refreshes the alignment and distances
 * that decide when to move on. A port pair that is lost sends the agent back to choose again, wait
 * or finish.
 */
#include "game/pilots/ai/AIDockAgent.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "game/career/Log.h"
#include "game/pilots/ai/AIOrder.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/pilots/ai/AIServices.h"
#include "game/presentation/director/Director.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/DockPort.h"

const FcString icAIDockAgent::m_name = "Dock";

namespace {

using cData = icAITarget::cData;

/// The flags that put a ship on a port's axis at the port's attitude for the last stretch.
constexpr cData::eFlags kFinalApproachFlags =
    cData::PositionComponent | cData::OrientationComponent | cData::ShipOrientationSet | cData::TargetOrientationSet |
    cData::RelativeTargetOrientation | cData::AngularVelocity | cData::NoAvoidance | cData::OrientForDirection |
    cData::OrientForNormal | cData::FlipForDirection | cData::FlipForNormal;

}  // namespace

icAIDockAgent::icAIDockAgent(const icAIOrder& order, icAIPilot* pilot) {
    // Docking switches collisions off, so the ship's own setting is remembered here for
    // ResetCollideFlag to restore.
    SetPilot(pilot);
    if (icShip* ship = Ship())
        m_collide = !ship->IsSimFlagSet(FiSim::kNoCollision);
    Controller().SetData(order.Data());
}

icAIDockAgent::~icAIDockAgent() {
    ResetCollideFlag();
    // A port that has docked is left alone, since the connection is meant to outlast this agent;
    // one merely reserved is released for others.
    if (m_p_own_port && !m_p_own_port->IsDocked())
        m_p_own_port->Free(false);
}

icDockPort* icAIDockAgent::ValidateAsFree(uint32_t id) const {
    icDockPort* port = FFind<icDockPort>(id);
    return port && port->IsAvailable() ? port : nullptr;
}

// Looks for the address among the sim's present subsims without dereferencing it, so a pointer to
// a port that has since been destroyed can be tested too.
bool icAIDockAgent::ValidDockPortPointer(const icDockPort* port, const iiSim& sim) const {
    if (!port)
        return false;
    for (FcSubsim* subsim : sim.Subsims())
        if (subsim == port)
            return true;
    return false;
}

// Checks one side of the pair; Think calls it for the ship and then, with the arguments swapped,
// for the target. The port references are updated in place, so the second call sees what the first
// one chose.
bool icAIDockAgent::ValidatePortInformation(cData::eFlags which, iiSim* a, icDockPort*& a_port, icDockPort*& b_port,
                                            iiSim* b) {
    if (!a || !b || a == b)
        return false;
    if (!ValidDockPortPointer(a_port, *a))
        a_port = nullptr;
    if (!ValidDockPortPointer(b_port, *b))
        b_port = nullptr;
    // A port that LineUpStep has reserved need not be free any more, so being partnered with the
    // other port of the pair also counts as valid.
    if (a_port && (a_port->IsFree() || a_port->Partner() == b_port))
        return true;

    const cData& data = Controller().Data();
    if (!(data.m_order_flags & PortsNamed)) {
        // Chosen automatically: choose again, and start over from the outer marker.
        if (b_port) {
            a_port = a->FindFreeDockPort(b_port);
        } else if (!a->FindFreeDockPorts(*b, a_port, b_port, m_compatible)) {
            // With m_compatible false no ports can fit, and Think finishes. Otherwise they are
            // merely busy: both pointers are cleared and a later think searches again.
            if (!m_compatible)
                return false;
            a_port = nullptr;
            b_port = nullptr;
        }
        SetState(HeadForOuterMarker);
        return a_port != nullptr;
    }
    // Named ports are looked up again by identifier, and both sides draw on the same count of
    // tries.
    if (m_tries >= m_max_port_tries)
        return false;
    ++m_tries;
    a_port = FFind<icDockPort>(which == cData::ShipGroupSet ? data.m_ship_group : data.m_target_group);
    return a_port != nullptr;
}

// Sets the height from which the goal comes down. A station of bounds radius 400 gives 800 before
// clamping; for other targets it is twice the distance left to the port, so the second call at the
// end of the descent can give a lower value. With nothing to measure, the minimum applies.
void icAIDockAgent::SetBeanstalkHeight() {
    const iiSim* target = m_p_target_port ? FCast<iiSim>(m_p_target_port->Sim()) : nullptr;
    const icShip* ship = Ship();
    float height = 0;
    if (target && target->Type() == iiSim::T_Station) {
        height = 2 * target->BoundsRadius();
    } else if (m_p_target_port && ship) {
        height = 2 * float((m_p_target_port->WorldPosition() - ship->Position()).Length());
        if (ship->Type() == iiSim::T_CargoPod)
            height = std::max(height, m_min_cargo_pod_beanstalk);
    }
    m_beanstalk_height = std::clamp(height, m_min_beanstalk_height, m_max_beanstalk_height);
}

// Returns where the ship's centre should be, in the target sim's own frame. Callers have to run it
// before they read m_alignment, m_offset_length or m_port_distance_squared; if a port or sim is
// missing it returns early and those fields keep their last values.
FcGenericVector<float> icAIDockAgent::WorldTargetPositionOffset() {
    const icShip* ship = Ship();
    const FiSim* target = m_p_target_port ? m_p_target_port->Sim() : nullptr;
    if (!ship || !m_p_own_port || !target)
        return {};

    const FcGenericVector<float> d = FPositionSubtract(m_p_own_port->WorldPosition(), m_p_target_port->WorldPosition());
    m_port_distance_squared = d.LengthSquared();
    // In the port's frame z runs along its axis, so after normalising, l.z is the cosine of the
    // angle off that axis: 1 in line with the port, 0 level with it and -1 behind it.
    FcGenericVector<float> l = FInverse(m_p_target_port->WorldOrientation()).Rotate(d);
    l.z += m_alignment_lift;
    l.Normalise();
    m_alignment = l.z > m_full_alignment ? 1.0f : l.z;

    // The goal climbs the beanstalk the further the own port is off the port's axis, but never below a floor
    // that keeps the two hulls apart until the ship is lined up.
    float floor = 0;
    float cap = FLT_MAX;
    switch (State()) {
        case LineUp:
        case Descend: floor = m_clearance; break;
        case FinalApproach:
        case Hold:
            floor = std::clamp(2 * ship->BoundsRadius(), m_final_floor_min, m_final_floor_max);
            if (State() == Hold)
                cap = m_hold_cap;
            break;
        default: break;
    }
    // With a height of 1000, an alignment of 0.6 puts the goal 200 up the axis, and full alignment
    // puts it at 0. The floor then lifts it, except in Docking, where the floor is 0 and the ports
    // can meet. The cap wins over the floor.
    float t = (1 - m_alignment) * 0.5f * m_beanstalk_height;
    t = std::max(t, std::min(floor, cap));
    t = std::min(t, cap);

    // The controller steers the ship's centre, not its port, so the port's mounting offset is
    // turned into the target's frame and subtracted.
    const FcGenericVector<float> own_mount_world = ship->Orientation().Rotate(m_p_own_port->Position());
    const FcGenericVector<float> own_mount = FInverse(target->Orientation()).Rotate(own_mount_world);
    const FcGenericVector<float> v =
        m_p_target_port->Orientation().Rotate({0, 0, t}) + m_p_target_port->Position() - own_mount;
    m_offset_length = v.Length();
    return v;
}

bool icAIDockAgent::IsAutopilot() const {
    const icShip* ship = Ship();
    return ship && icAIPilot::IsPlayersPilot(ship->Pilot());
}

void icAIDockAgent::LogNoCompatiblePorts() const {
    if (IsAutopilot() && icLog::Instance())
        icLog::Instance()->LogEvent(icLog::E_NoCompatiblePorts, FcString());
}

void icAIDockAgent::ResetCollideFlag() {
    icShip* ship = Ship();
    if (!ship)
        return;
    if (m_collide)
        ship->ClearSimFlag(FiSim::kNoCollision);
    else
        ship->SetSimFlag(FiSim::kNoCollision);
}

bool icAIDockAgent::TolerableAngle(float angle) {
    return std::fabs(angle) < m_tolerable_angle;
}

// Also the way out after a successful dock: it restores the collision setting and ends the agent.
icAIAgent::eAgentReturnCode icAIDockAgent::GiveUp() {
    ResetCollideFlag();
    return Finished;
}

icAIAgent::eAgentReturnCode icAIDockAgent::Think(float) {
    if (IsOnAuxiliaryTarget())
        return Continue;
    if (IsAbortionRequested())
        return GiveUp();
    icShip* ship = Ship();
    icAITarget& controller = Controller();
    const bool autopilot = IsAutopilot();
    const uint32_t state_at_entry = State();
    if (!ship || !controller.ValidateTargetSim(false))
        return GiveUp();

    iiSim* target = controller.TargetSim();
    if (!ValidatePortInformation(cData::ShipGroupSet, ship, m_p_own_port, m_p_target_port, target) ||
        !ValidatePortInformation(cData::TargetGroupSet, target, m_p_target_port, m_p_own_port, ship)) {
        if (!m_compatible) {
            if (autopilot) {
                LogNoCompatiblePorts();
                ResetCollideFlag();
            }
            return Finished;
        }
        // The ports exist but are busy. An AI waits its turn; the player is told once the approach is far on.
        if (!autopilot)
            return Continue;
        // The state at entry is tested because the validation above may already have set the state
        // back to HeadForOuterMarker.
        if (state_at_entry >= LineUp) {
            LogNoCompatiblePorts();
            return GiveUp();
        }
        // Undoes that restart, so the player's ship keeps flying its approach while the ports are
        // busy.
        if (state_at_entry > State())
            SetState(state_at_entry);
    }

    // From the line-up on, both ports are needed; a pair that is gone is chosen again above.
    if (State() >= LineUp && (!m_p_own_port || !m_p_target_port))
        return Continue;
    switch (State()) {
        case ChoosePorts: return ChoosePortsStep();
        case HeadForOuterMarker: HeadForOuterMarkerStep(); return Continue;
        case ApproachOuterMarker:
            if (controller.IsPositionComplete())
                SetState(LineUp);
            return Continue;
        case LineUp: LineUpStep(); return Continue;
        case Descend: return DescendStep();
        case FinalApproach: FinalApproachStep(); return Continue;
        case Docking: return DockingStep();
        default: return Continue;
    }
}

icAIAgent::eAgentReturnCode icAIDockAgent::ChoosePortsStep() {
    icShip* ship = Ship();
    icAITarget& controller = Controller();
    const cData& data = controller.Data();
    if (!data.IsFlagSet(cData::TargetSimSet))
        return GiveUp();
    if (data.m_order_flags & PortsNamed) {
        // The assignment inside the condition is intended: a named port that is not available ends
        // the docking at once.
        if (data.IsFlagSet(cData::ShipGroupSet) && !(m_p_own_port = ValidateAsFree(data.m_ship_group)))
            return GiveUp();
        if (data.IsFlagSet(cData::TargetGroupSet) && !(m_p_target_port = ValidateAsFree(data.m_target_group)))
            return GiveUp();
        if (m_p_own_port && m_p_target_port)
            m_p_own_port->Reserve(m_p_target_port);
    } else {
        iiSim* target = controller.TargetSim();
        if (!target || !ship->FindFreeDockPorts(*target, m_p_own_port, m_p_target_port, m_compatible) ||
            !m_p_own_port || !m_p_target_port)
            return GiveUp();
        if (data.m_order_flags & ReserveAtOnce)
            m_p_target_port->Reserve(m_p_own_port);
    }
    SetState(HeadForOuterMarker);
    return Continue;
}

void icAIDockAgent::HeadForOuterMarkerStep() {
    icAITarget& controller = Controller();
    const iiSim* target = controller.TargetSim();
    cData data;
    data.SetTargetSim(controller.Data().m_target_sim);
    const float radius = target ? icAIServices::OuterMarkerRadius(*Ship(), *target) : 0.0f;
    data.SetRadius(radius);
    // The marker counts as reached within a tenth of its radius, for example 200 for a radius of
    // 2000.
    data.m_completion_radius = 0.1f * radius;
    data.m_completion_velocity = 1;
    data.SetFlag(cData::CombinedTarget | cData::CompleteWithinRadius);
    controller.SetData(data);
    SetState(ApproachOuterMarker);
}

// Relies on Think having checked both ports. The height and the clearance have to be set before
// WorldTargetPositionOffset, which uses them, and the state changes last so that the offset is
// worked out with the line-up's floor.
void icAIDockAgent::LineUpStep() {
    m_p_own_port->Reserve(m_p_target_port);
    SetBeanstalkHeight();
    const FiSim* port_sim = m_p_target_port->Sim();
    m_clearance = m_clearance_factor * icAITarget::AvoidanceFunction(port_sim->StrongRoot()->BoundsRadius(),
                                                                     Ship()->StrongRoot()->BoundsRadius());
    cData data;
    data.SetTargetSim(port_sim->ID());
    data.m_target_vector = WorldTargetPositionOffset();
    data.m_completion_velocity = 1;
    data.m_completion_radius = 0.05f * m_offset_length;
    data.SetFlag(cData::CombinedTarget | cData::TargetVectorSet | cData::LocalTargetVector);
    Controller().SetData(data);
    SetState(Descend);
}

icAIAgent::eAgentReturnCode icAIDockAgent::DescendStep() {
    icAITarget& controller = Controller();
    // The goal is worked out afresh on each think because both sims may move and turn.
    controller.Data().m_target_vector = WorldTargetPositionOffset();
    // Down the beanstalk until the own port is on the axis and the goal has come down to the ports.
    if (m_alignment < m_descent_alignment || 3 * m_offset_length * m_offset_length < m_port_distance_squared)
        return Continue;
    SetBeanstalkHeight();
    cData& data = controller.Data();
    const FiSim* port_sim = m_p_target_port->Sim();
    data.ClearFlag(cData::CombinedTarget);
    data.m_target_orientation = m_p_target_port->Orientation();
    data.m_ship_orientation = m_p_own_port->Orientation();
    data.SetFlag(kFinalApproachFlags);
    // Computed again because SetBeanstalkHeight may have changed the height since the call above.
    data.m_target_vector = WorldTargetPositionOffset();
    data.m_completion_velocity = 1;
    data.m_avoidance_exception = port_sim->ID();
    data.m_completion_radius = 2;
    data.SetTargetSim(port_sim->ID());
    // The last metres of a dock are worth watching.
    if (icDirector* director = icDirector::Instance(); director && Ship())
        director->Cue(icDirector::EV_DOCK, *Ship(), FCast<iiSim>(port_sim));
    SetState(FinalApproach);
    return Continue;
}

void icAIDockAgent::FinalApproachStep() {
    icAITarget& controller = Controller();
    controller.Data().m_target_vector = WorldTargetPositionOffset();
    // Drifting too far off the axis starts over from the line-up, which gives the controller new
    // data without the final approach flags.
    if (m_alignment < m_lost_alignment) {
        SetState(LineUp);
        return;
    }
    // Only the attitude is awaited: the floor still holds the ports apart in this state, so they
    // cannot be expected to meet until Docking removes it.
    if (!controller.IsOrientationComplete())
        return;
    SetState(Docking);
    cData& data = controller.Data();
    data.m_completion_radius = 0;
    data.m_completion_velocity = 0.05f;
    data.SetFlag(cData::NoAvoidance);
}

icAIAgent::eAgentReturnCode icAIDockAgent::DockingStep() {
    // The hulls have to come into contact for the ports to meet, so collisions stay off until
    // GiveUp or the destructor restores the setting.
    Ship()->SetSimFlag(FiSim::kNoCollision);
    Controller().Data().m_target_vector = WorldTargetPositionOffset();
    if (m_p_target_port->TryToDock())
        return GiveUp();
    return Continue;
}
