#pragma once

#include <map>
#include <memory>

#include "engine/sim/body/Sim.h"
#include "engine/sim/body/SimMemento.h"
#include "engine/sim/body/SimSession.h"

/// Has sims believe in a network session for as long as it lives, and plays the server or the client for them.
class FakeSession : public FiSimServer, public FiSimClient {
public:
    enum eSide { kServer, kClient };

    explicit FakeSession(eSide side) {
        m_session = {side == kServer, side == kClient, this, this};
        m_previous = FtSimSession::SetSource([] { return m_session; });
    }
    virtual ~FakeSession() { FtSimSession::SetSource(m_previous); }

    FiSimMemento& Replicate(FiSim& sim, FiSim::eNetRole role) {
        sim.SetNetRole(role);
        return *(m_mementos[sim.ID()] = sim.CreateMemento());
    }

    FiSimMemento* MementoFromSim(uint32_t id) const override {
        return m_mementos.contains(id) ? m_mementos.at(id).get() : nullptr;
    }
    uint32_t ResolveProxyID(uint32_t id) const override { return proxies.contains(id) ? proxies.at(id) : 0; }
    void OnCollision(FiSim& sim, FiSim& other, const FcDoubleVector& point, const FcVector& normal) override {
        if (FiSimMemento* memento = MementoFromSim(sim.ID()))
            memento->SetCollisionInfo(other, point, normal);
    }
    void OnSimDestruction(FiSim*) override { ++told_server; }
    void OnSimDestruction(FiSim*, uint32_t) override { ++told_client; }
    void RemoveFromProxyTable(const FiSim& sim) override { m_mementos.erase(sim.ID()); }

    std::map<uint32_t, uint32_t> proxies;
    int told_server = 0;
    int told_client = 0;

private:
    static inline FtSimSession m_session;

    FtSimSession::Source m_previous = nullptr;
    std::map<uint32_t, std::unique_ptr<FiSimMemento>> m_mementos;
};
