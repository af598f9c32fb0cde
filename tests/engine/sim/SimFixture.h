/*
 * Gives the sim tests a world driven by a stepped clock, helpers that put sims into it, and
 * comparisons for positions and lists. Tests spawn sims, apply forces or attach children, then
 * call Tick to let time pass. Sims are made with plain new and handed over to the world, so tests
 * hold references and delete nothing themselves.
 */
#pragma once

#include <chrono>

#include <gmock/gmock.h>

#include "engine/sim/body/Subsim.h"
#include "engine/sim/world/World.h"
#include "engine/utils/diagnostics/Trace.h"
#include "tests/support/FakeSession.h"
#include "tests/support/Graphics.h"
#include "tests/support/Maths.h"
#include "tests/support/SteppedClock.h"
#include "tests/support/TestSim.h"

/// A running, active world whose frames last 100 ms. Whatever sims a test leaves behind are deleted.
class SimFixture : public GraphicsTest {
protected:
    static constexpr std::chrono::milliseconds kFrame{100};
    static constexpr float kFrameSeconds = 0.1f;

    SimFixture() {
        clock.StartTimers(kFrame);
        world->SetAsActiveWorld();
        world->Start();
        // Takes away an error left from before the test, which could pass for one of its own.
        FDebugLastError();
    }
    ~SimFixture() override {
        // The world has to go before the caches and before the sweep for sims without a world, so
        // it cannot wait for its member destructor, which runs after this body.
        world.reset();
        FiSim::DestroyCache();
        FcSubsim::DestroyCache();
        FiSim::SetAvatarLoading(true);
        FcWorld::DeleteWorldlessSims();
    }

    TestSim& Spawn(const FcDoubleVector& position = {}, float mass = 100, float radius = 1) {
        auto* sim = new TestSim(mass, radius);
        world->PlaceSim(sim, position);
        return *sim;
    }

    TestSim& SpawnChild(FiSim& parent, const FcVector& offset = {}, float mass = 10, bool weak = false) {
        auto* child = new TestSim(mass, 1);
        // Set before attaching, so that a weak child does not add its mass to the parent even for
        // a moment.
        child->SetWeaklyParented(weak);
        parent.AttachChild(child, offset, {});
        return *child;
    }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // The clock moves first, so that the world sees the new time. Tick(3) is three steps
            // of 0.1 s, not one of 0.3 s.
            clock.RunFrames(1, kFrame);
            world->Tick();
        }
    }

    /// Takes z to x.
    static FcUnitQuaternion QuarterTurn() { return FcUnitQuaternion::FromAxisAngle(FcVector::AxisY(), kHalfPi); }

    SteppedClock clock;
    std::unique_ptr<FcWorld> world = std::make_unique<FcWorld>();
};

// Distances are taken in doubles: at 1e9 neighbouring floats are 64 apart, far more than the
// tolerance.
inline testing::AssertionResult IsAt(const FcDoubleVector& actual, const FcDoubleVector& expected,
                                     double tolerance = 1e-4) {
    return testing::AssertionResult(FDistance(actual, expected) <= tolerance) << actual << " against " << expected;
}

template <typename T>
std::vector<T> Listed(const FcCompactArrayIterator<T>& range) {
    return {range.begin(), range.end()};
}
