#pragma once

#include <functional>
#include <memory>

#include "engine/sim/body/Sim.h"
#include "engine/sim/body/SimMemento.h"

class TestMemento : public FiSimMemento {
public:
    using FiSimMemento::FiSimMemento;
    void Simulate(float seconds) override { FiSimMemento::Simulate(seconds); }
};

/// The least that makes a sim concrete: a uniform ball that can be cloned and replicated. Its template gives it a
/// sphere collider, or the hull that it names. With the property "replicated = 0" it makes no memento.
///
///     [Class]
///     name = TestSim
///     [Properties]
///     mass = 100
///     radius = 5
class TestSim : public FiSim {
    ZELK_CLASS(TestSim, FiSim)

public:
    /// What a test wants done in the sim's callbacks, after the sim's own part. A clone has none.
    struct sHooks {
        std::function<void(float seconds)> think;
        std::function<void(bool interesting)> interest;
        std::function<void(const FiSim& other, const FcVector& offset)> potential_collision;
        /// Without one, the sim heeds everything.
        std::function<sHeed(uint32_t others)> heed;
        std::function<void(FiSim& other, const FcDoubleVector& point, const FcVector& normal)> collision;
        std::function<void(FiSim& other, const FcDoubleVector& point, const FcVector& normal)> network_collision;
        std::function<void(FiSim& child)> detach_child;
    };

    /// Writes a template into the current folder, so that "ball" makes "ini:/ball", and returns that request. The
    /// extra lines follow the properties, and may open further sections.
    static FcString WriteTemplate(const FcString& name, float mass = 100, float radius = 5, const FcString& extra = {});

    /// Has no mass, size or collider.
    TestSim() = default;
    /// Has a sphere collider, and stays where it is put even when that is inside another sim.
    TestSim(float mass, float radius);

    std::unique_ptr<FcObject> Clone() const override;
    bool Load(const FcINIFile& file) override;
    std::unique_ptr<FiSimMemento> CreateMemento() const override;

    bool IsWeaklyParented() const override { return m_weak; }
    void SetWeaklyParented(bool weak) { m_weak = weak; }

    sHooks& Hooks() { return m_hooks; }

    void Think(float seconds) override;
    void OnPotentialCollision(const FiSim& other, const FcVector& offset) override;
    sHeed PotentialCollisionHeed(uint32_t others) const override;
    void OnCollision(FiSim& other, const FcDoubleVector& point, const FcVector& normal) override;
    void OnNetworkCollision(FiSim& other, const FcDoubleVector& point, const FcVector& normal) override;

protected:
    TestSim(const TestSim& other) : FiSim(other), m_weak(other.m_weak), m_replicated(other.m_replicated) {}

    void OnBecomeInteresting() override;
    void OnBecomeUninteresting() override;
    void OnDetachChild(FiSim* child) override;

private:
    bool m_weak = false;
    bool m_replicated = true;
    sHooks m_hooks;
};
