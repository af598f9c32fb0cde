/*
 * Loads icInertSim objects from small ini files and checks what they derive from their box: size,
 * radius, mass and moment of inertia. Further tests cover the flags a network session sets,
 * cloning, and the running of docking ports carried as subsims. Load writes a new file for each
 * sim and hands the test sole ownership of the result.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/sim/body/Subsim.h"
#include "game/sims/base/InertSim.h"
#include "game/sims/systems/DockPort.h"
#include "tests/game/support/ShipFixture.h"
#include "tests/support/FakeSession.h"

namespace {

class InertSimTest : public ShipFixture {
protected:
    // The properties follow hit_points in the same section, so each must end in a newline. The
    // rest comes after them and can open a section of its own, such as [Subsims].
    std::unique_ptr<icInertSim> Load(const std::string& properties, const std::string& rest = "") {
        const std::string name = "crate_" + std::to_string(m_count++);
        WriteFile(name + ".ini", "[Class]\nname = icInertSim\n[Properties]\nhit_points = 10\n" + properties + rest);
        std::unique_ptr<FiSim> sim = FiSim::Create(FcString(("ini:/" + name).c_str()));
        auto* inert = FCast<icInertSim>(sim.get());
        EXPECT_NE(inert, nullptr);
        // The cast pointer and the base pointer are the same object, so the first owner lets go
        // before the second takes over.
        sim.release();
        return std::unique_ptr<icInertSim>(inert);
    }

private:
    int m_count = 0;
};

TEST_F(InertSimTest, LoadingSizesTheSimFromItsBox) {
    // The negative width checks that only the magnitude counts.
    const std::unique_ptr<icInertSim> crate = Load("width = -10\nheight = 20\nlength = 30\n");
    EXPECT_FLOAT_EQ(crate->Width(), 10);
    EXPECT_FLOAT_EQ(crate->Height(), 20);
    EXPECT_FLOAT_EQ(crate->Length(), 30);
    // The radius is half the box's diagonal: the square root of 1400 / 4, about 18.7.
    EXPECT_FLOAT_EQ(crate->Radius(), std::sqrt((100.0f + 400 + 900) / 4));
    ASSERT_NE(crate->Collider(), nullptr);
    // 6000 cubic metres at a kilogram per thousand.
    EXPECT_FLOAT_EQ(crate->Mass(), 6);
    const FcMatrix3x3& inertia = crate->MomentOfInertia();
    // Moments of a solid box, mass / 12 times the sum of the squares of the other two sides: 650,
    // 500 and 250 here.
    EXPECT_FLOAT_EQ(inertia(0, 0), 6.0f / 12 * (400 + 900));
    EXPECT_FLOAT_EQ(inertia(1, 1), 6.0f / 12 * (100 + 900));
    EXPECT_FLOAT_EQ(inertia(2, 2), 6.0f / 12 * (100 + 400));
    EXPECT_FLOAT_EQ(inertia(0, 1), 0);
    EXPECT_EQ(crate->SensorType(), iiSim::eSensorType(2));

    // Immobile, nothing moves it; its box still gives its size.
    const std::unique_ptr<icInertSim> pillar = Load("width = 10\nheight = 20\nlength = 30\nimmobile = 1\n");
    EXPECT_EQ(pillar->Mass(), 0);
    EXPECT_FLOAT_EQ(pillar->Radius(), crate->Radius());
}

TEST_F(InertSimTest, OnlyANetworkSessionKeepsItWhenUninteresting) {
    const FcFlags kept{FiSim::kKeepWhenUninteresting};
    const FcFlags replicated{FiSim::kCreateOnServer};
    const FcFlags updated{FiSim::kSendUpdates};
    icInertSim alone;
    EXPECT_FALSE(alone.IsSimFlagSet(kept));
    EXPECT_FALSE(alone.IsSimFlagSet(replicated));
    EXPECT_FALSE(alone.IsSimFlagSet(updated));
    for (FakeSession::eSide side : {FakeSession::kServer, FakeSession::kClient}) {
        // The session must exist before the sim is constructed, as no later call gives the sim a
        // chance to set the flag.
        const FakeSession session(side);
        icInertSim shared;
        EXPECT_TRUE(shared.IsSimFlagSet(kept));
        EXPECT_FALSE(shared.IsSimFlagSet(replicated));
        EXPECT_FALSE(shared.IsSimFlagSet(updated));
    }
}

TEST_F(InertSimTest, ACopyKeepsTheBox) {
    const std::unique_ptr<icInertSim> crate = Load("width = 1\nheight = 2\nlength = 3\nimmobile = 1\n");
    const std::unique_ptr<FcObject> copy = crate->Clone();
    const auto* twin = FCast<icInertSim>(copy.get());
    ASSERT_NE(twin, nullptr);
    EXPECT_FLOAT_EQ(twin->Width(), 1);
    EXPECT_FLOAT_EQ(twin->Height(), 2);
    EXPECT_FLOAT_EQ(twin->Length(), 3);
    EXPECT_TRUE(twin->IsImmobile());
}

TEST_F(InertSimTest, ItRunsTheDockingPortsItCarries) {
    std::unique_ptr<icInertSim> container =
        Load("width = 4\nheight = 4\nlength = 6\n", "[Subsims]\ntemplate[0] = ini:/systems/port\n");
    auto* port = FCast<icDockPort>(container->Subsim(icDockPort::StaticClassID()).Current());
    ASSERT_NE(port, nullptr);
    // The usage is set by hand, so its return to zero shows that simulating the container also
    // simulated the port.
    port->SetUsage(1);
    container->Simulate(0.1f);
    EXPECT_EQ(port->Usage(), 0);
}

}  // namespace
