#include "game/pilots/ai/AIPilot.h"

#include <algorithm>
#include <cstddef>

#include "engine/sim/world/World.h"
#include "game/pilots/ai/AIApproachAgent.h"
#include "game/pilots/ai/AIAttackAgent.h"
#include "game/pilots/ai/AIDockAgent.h"
#include "game/pilots/ai/AIEscortAgent.h"
#include "game/pilots/ai/AIFleeAgent.h"
#include "game/pilots/ai/AIFormateAgent.h"
#include "game/pilots/ai/AIOrbitingTestAgent.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/sims/ship/Ship.h"
#include "game/world/system/LagrangePoint.h"

ZELK_REGISTER(icAIPilot);

icAIPilot::icAIPilot() {
    // The layout the think counts on (see the members): the yoke within the second line, the controller's state
    // from the start of the fourth. The members are not of standard layout, but the offsets are fixed all the same.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    static_assert(offsetof(icAIPilot, m_p_top_agent) / kCacheLineSize == 1);
    static_assert(offsetof(icAIPilot, m_yoke) + sizeof(sYoke) <= 2 * kCacheLineSize);
    static_assert(offsetof(icAIPilot, m_target) + sizeof(FcObject) == 3 * kCacheLineSize);
#pragma GCC diagnostic pop
}

icAIPilot::icAIPilot(const icAIPilot& other) : iiPilot(other) {
    m_autopilot_command_initiated = other.m_autopilot_command_initiated;
    m_autopilot_command_cancelled = other.m_autopilot_command_cancelled;
    m_target.SetSim(Ship());
    for (const auto& order : other.m_orders)
        if (order)
            AddOrder(*order);
}

icAIPilot::~icAIPilot() {
    ClearOrders();
    // Agents left without an order go now, top first as a pop takes them, so that the top held beside the stack
    // never names an agent already gone while their destructors run.
    DropAgents();
}

std::unique_ptr<FcObject> icAIPilot::Clone() const {
    return std::make_unique<icAIPilot>(*this);
}

void icAIPilot::SetShip(icShip* ship) {
    // Leaving a ship, the orders go first, while their agents can still give the ship back its speed limit
    // and its collisions.
    if (!ship && Ship())
        ClearOrders();
    iiPilot::SetShip(ship);
    m_target.SetSim(ship);
}

// Orders.

void icAIPilot::AddOrder(const icAIOrder& order) {
    if (!order.IsValid())
        return;
    if (order.IsReactive()) {
        // A reflex to fight never interrupts a reflex to run.
        const icAIOrder* reactive = m_orders[ReactiveSlot].get();
        if (order.Agent() == icAIOrder::Attack && reactive && reactive->Agent() == icAIOrder::Flee)
            return;
        AddOrder(ReactiveSlot, order);
    } else if (order.Agent() == icAIOrder::Escort) {
        ClearOrder(AttackSlot);
        AddOrder(MainSlot, order);
    } else if (order.Agent() == icAIOrder::Attack) {
        if (m_orders[MainSlot] && m_orders[MainSlot]->Agent() == icAIOrder::Escort)
            ClearOrder(MainSlot);
        AddOrder(AttackSlot, order);
    } else {
        AddOrder(MainSlot, order);
    }
}

void icAIPilot::AddOrder(eSlot slot, const icAIOrder& order) {
    ClearOrder(slot);
    m_orders[slot] = std::make_unique<icAIOrder>(order);
    ++m_order_count;
    // The newest order preempts the current one. The speed limit that the preempted agents lifted is given
    // back first, or the next ExecuteOrder would save the lifted value as the ship's own.
    if (m_current_slot != NoSlot)
        RestoreSpeedLimit();
    ClearAgentStack();
    m_current_slot = slot;
    ExecuteOrder(slot);
    m_autopilot_command_initiated = true;
}

void icAIPilot::ClearOrders() {
    ClearOrder(ReactiveSlot);
    ClearOrder(MainSlot);
    ClearOrder(AttackSlot);
}

void icAIPilot::ClearOrder(eSlot slot) {
    std::unique_ptr<icAIOrder> order = std::move(m_orders[slot]);
    NotifyConsole(order.get(), "removes");
    if (slot == m_current_slot) {
        RestoreSpeedLimit();
        ClearAgentStack();
        m_current_slot = NoSlot;
    }
    if (order)
        --m_order_count;
    m_target.Reset();
    m_target.ResetPositionInformation(true);
    m_target.ResetOrientationInformation(true);
}

void icAIPilot::RemoveCurrentOrder() {
    m_autopilot_command_cancelled = true;
    if (m_current_slot != NoSlot)
        ClearOrder(m_current_slot);
}

bool icAIPilot::IsOrderComplete() const {
    if (!CurrentOrder() || !m_p_top_agent)
        return true;
    return m_p_top_agent->IsComplete();
}

const icAIOrder* icAIPilot::CurrentOrder() const {
    return m_current_slot == NoSlot ? nullptr : m_orders[m_current_slot].get();
}

icAIOrder* icAIPilot::CurrentOrder() {
    return m_current_slot == NoSlot ? nullptr : m_orders[m_current_slot].get();
}

void icAIPilot::NewOrder() {
    m_current_slot = NoSlot;
    for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
        if (m_orders[slot]) {
            m_current_slot = eSlot(slot);
            ExecuteOrder(m_current_slot);
            return;
        }
    }
}

void icAIPilot::ExecuteOrder(eSlot slot) {
    icShip* ship = Ship();
    if (ship) {
        m_saved_ignore_speed_limit = ship->IgnoreSpeedLimit();
        if (ship->IsDocked())
            ship->Undock(false, true);
    }
    const icAIOrder& order = *m_orders[slot];
    if (std::unique_ptr<icAIAgent> agent = CreateAgent(order)) {
        NotifyConsole(&order, "activates");
        PushAgent(std::move(agent));
    }
}

std::unique_ptr<icAIAgent> icAIPilot::CreateAgent(const icAIOrder& order) {
    switch (order.Agent()) {
        case icAIOrder::Formate: return std::make_unique<icAIFormateAgent>(order, this);
        case icAIOrder::Approach: return std::make_unique<icAIApproachAgent>(order, this);
        case icAIOrder::Dock: return std::make_unique<icAIDockAgent>(order, this);
        case icAIOrder::Flee: return std::make_unique<icAIFleeAgent>(order, this);
        case icAIOrder::Attack: return std::make_unique<icAIAttackAgent>(order, this);
        case icAIOrder::Escort: return std::make_unique<icAIEscortAgent>(order, this);
        case icAIOrder::OrbitingTest: return std::make_unique<icAIOrbitingTestAgent>(order, this);
        default: return nullptr;
    }
}

void icAIPilot::RestoreSpeedLimit() {
    // A pilot being detached may have lost its ship already.
    if (icShip* ship = Ship())
        ship->SetIgnoreSpeedLimit(m_saved_ignore_speed_limit);
}

// The agent stack.

icAIAgent* icAIPilot::TopAgent() const {
    return m_p_top_agent;
}

void icAIPilot::PushAgent(std::unique_ptr<icAIAgent> agent) {
    m_agents.push_back(std::move(agent));
    NoteAgentStack();
}

void icAIPilot::PopAgent() {
    if (m_agents.empty())
        return;
    m_target.SetData(m_agents.back()->MemoryLoad());
    m_target.Reset();
    // Out of the stack before it goes, so that its destructor sees the pilot as it will be.
    std::unique_ptr<icAIAgent> top = std::move(m_agents.back());
    m_agents.pop_back();
    NoteAgentStack();
}

void icAIPilot::DropAgents() {
    // Each out of the stack before it goes, so that its destructor sees the pilot as it will be.
    while (!m_agents.empty()) {
        std::unique_ptr<icAIAgent> top = std::move(m_agents.back());
        m_agents.pop_back();
        NoteAgentStack();
    }
}

void icAIPilot::ClearAgentStack() {
    DropAgents();
    m_target.ResetPositionInformation(true);
    m_target.ResetOrientationInformation(true);
    m_target.Reset();
}

void icAIPilot::NoteAgentStack() {
    m_agent_count = uint32_t(m_agents.size());
    m_p_top_agent = m_agents.empty() ? nullptr : m_agents.back().get();
}

icAIAgent* icAIPilot::AgentAt(size_t index) const {
    return index + 1 == m_agent_count ? m_p_top_agent : m_agents[index].get();
}

void icAIPilot::UpdateObservers(float seconds) {
    // An observer may pop the agents above it or push new ones, so the walk holds places, not agents.
    for (size_t index = 0; index < m_agent_count; ++index) {
        if (!AgentAt(index)->IsFlagSet(icAIAgent::Observing))
            continue;
        if (AgentAt(index)->Think(seconds) != icAIAgent::TakeOver || index >= m_agent_count)
            continue;
        while (m_agent_count > index + 1)
            PopAgent();
        AgentAt(index)->ClearFlag(icAIAgent::Observing);
    }
}

// One frame.

void icAIPilot::Think(float seconds) {
    icShip* ship = Ship();
    if (!ship || !ship->World() || ship->IsCapsuleJumping())
        return;
    if (ship->IsAIDisabled()) {
        BringToRest();
        SetYoke();
        return;
    }
    if (m_current_slot == NoSlot) {
        if (m_order_count == 0) {
            // A ship steered from elsewhere on the network keeps the controls it was sent.
            const FiSim::eNetRole role = ship->NetRole();
            if ((role == FiSim::eNetRole::Replica || role == FiSim::eNetRole::Proxy) &&
                !m_autopilot_command_cancelled) {
                m_yoke = ship->Yoke();
                return;
            }
            IdleManoeuvre(seconds);
            return;
        }
        NewOrder();
    }
    m_target.ClearFlag(icAITarget::AssistedMode);
    UpdateObservers(seconds);
    if (m_p_top_agent && m_p_top_agent->Think(seconds) != icAIAgent::Continue) {
        PopAgent();
        if (!m_p_top_agent) {
            RemoveCurrentOrder();
            m_current_slot = NoSlot;
        }
    }
    if (m_current_slot == NoSlot) {
        IdleManoeuvre(seconds);
        return;
    }
    if (m_target.Think(seconds))
        BringToRest();
    UsePendingLagrangePoint(*ship);
    SetYoke();
}

void icAIPilot::UsePendingLagrangePoint(const icShip& ship) {
    // The player's autopilot commands leave the L-point to jump through in the target's group.
    const icPlayerPilot* player = icPlayerPilot::Instance();
    icAITarget::cData& data = m_target.Data();
    if (!player || ship.Pilot() != player || data.m_target_group == 0)
        return;
    m_target.ForceLPUse(FFind<icLagrangePointWaypoint>(data.m_target_group),
                        FFind<icLagrangePointWaypoint>(data.m_target_sim));
    data.m_target_group = 0;
}

void icAIPilot::IdleManoeuvre(float seconds) {
    m_target.Reset();
    if (!(m_target.IsAvoiding() && !m_target.Think(seconds)))
        BringToRest();
    SetYoke();
}

void icAIPilot::SetYoke() {
    m_yoke.lateral = m_target.IsFlagSet(icAITarget::LateralControl) ? m_target.LateralYoke() : FcGenericVector<float>();
    m_yoke.angular = m_target.IsFlagSet(icAITarget::AngularControl) ? m_target.AngularYoke() : icEuler();
    if (!m_target.IsFlagSet(icAITarget::AssistedMode) && !LDSEngaged()) {
        m_yoke.throttle = 0;
        m_yoke.mode = sYoke::Direct;
    } else {
        m_yoke.throttle = m_yoke.lateral.z;
        m_yoke.lateral.z = 0;
        m_yoke.mode = sYoke::Throttle;
    }
}

void icAIPilot::BringToRest() {
    if (m_target.IsFlagSet(icAITarget::LDS))
        m_target.AbortLDS();
    m_yoke.angular = {};
    m_yoke.lateral = {};
    m_yoke.throttle = 0;
    m_yoke.mode = sYoke::Throttle;
    m_target.SetFlag(icAITarget::AssistedMode);
}

void icAIPilot::OnLDSDriveInhibition() {
    if (!m_target.IsFlagSet(icAITarget::LDSTrolley))
        m_target.AbortLDS();
}

void icAIPilot::OnLDSDriveScrambled() {
    OnLDSDriveInhibition();
}

bool icAIPilot::LDSEngaged() const {
    return m_target.IsFlagSet(icAITarget::LDS);
}

void icAIPilot::SetSkillLevel(float level) {
    m_skill_level = std::clamp(level, 0.0f, 1.0f);
}
