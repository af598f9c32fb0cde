// The cargo pod spewer of a station: four handlers, each moving one pod between the station's depths and a cargo
// port.

#include "engine/sim/world/World.h"
#include "engine/utils/object/Registry.h"
#include "game/sims/objects/CargoPod.h"
#include "game/sims/systems/DockPort.h"
#include "game/world/system/Station.h"

namespace {

using cSpewHandler = icStation::cPodSpewer::cSpewHandler;

/// The pod's port that goes with the handler's: one already paired with it, or else a free one; the last match wins.
icDockPort* ChoosePodPort(const iiSim& pod, const icDockPort* handler_port) {
    icDockPort* chosen = nullptr;
    for (icDockPort* port : pod.DockPorts()) {
        if ((handler_port && port->Partner() == handler_port) || port->IsFree())
            chosen = port;
    }
    return chosen;
}

/// A half turn about the port's y axis, so that the pod faces out of the port.
constexpr FcUnitQuaternion kFacingOut{0, 0, 1, 0};

}  // namespace

bool cSpewHandler::PortClear() const {
    return m_p_port && m_p_port->IsFree();
}

icCargoPod* cSpewHandler::CargoPod() {
    if (auto* pod = FCast<icCargoPod>(FcRegistry::Instance().FindInstance(m_pod)))
        return pod;
    SetUnemployed();
    return nullptr;
}

bool cSpewHandler::Employ(icCargoPod* pod, eDirection direction) {
    icDockPort* pod_port = ChoosePodPort(*pod, m_p_port);
    // A pod with no port to dock by would be reserved as nothing, and never leave the spine.
    if (!m_p_port || !pod_port)
        return false;
    m_pod = pod->ID();
    m_direction = direction;
    m_p_port->Reserve(pod_port);
    m_progress = direction == D_Out ? 1.0f : 0.0f;
    return true;
}

void cSpewHandler::Simulate(float seconds) {
    icCargoPod* pod = CargoPod();
    if (!pod || !m_p_port)
        return;
    if (!pod->World() && m_p_port->Sim() && m_p_port->Sim()->World())
        m_p_port->Sim()->World()->AddSim(pod);
    if (m_direction == D_Out) {
        m_progress -= seconds / m_traversal_time;
        if (m_progress < 0) {
            m_p_port->Dock();
            pod->SetOnSpewer(false);
            return;
        }
    } else {
        m_progress += seconds / m_traversal_time;
        if (m_progress > 1) {
            m_p_port->Free(false);
            SetUnemployed();
            FiSim::Delete(pod);
            return;
        }
    }
    const FcUnitQuaternion orientation = m_p_port->WorldOrientation();
    pod->SetOrientation(orientation * kFacingOut);
    const FcVector along(0, icStation::cPodSpewer::m_length_of_spine * m_progress, 0.5f * pod->Height());
    pod->SetPosition(m_p_port->WorldPosition() + FcDoubleVector(along * FcMatrix3x3(orientation)));
}

cSpewHandler* icStation::cPodSpewer::NextUnemployed() {
    for (cSpewHandler& handler : m_handlers) {
        if (handler.IsUnemployed() && handler.PortClear())
            return &handler;
    }
    return nullptr;
}

void icStation::cPodSpewer::Simulate(float seconds) {
    for (cSpewHandler& handler : m_handlers) {
        if (!handler.IsUnemployed())
            handler.Simulate(seconds);
    }
}
