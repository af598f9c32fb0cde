#include <string>

#include "tests/engine/sim/SimFixture.h"

namespace {

/// A sim that says whether it thinks, and can change its mind. Its Think still runs whenever it is called, so a
/// test sees each call that the world makes.
class QuietSim : public TestSim {
public:
    bool Thinks() const override { return m_thinks; }
    void SetThinks(bool thinks) {
        m_thinks = thinks;
        OnThinkingChanged();
    }

private:
    bool m_thinks = false;
};

/// Every sim of the tests writes its name into the log when it is called to think.
class WorldThinkingTest : public SimFixture {
protected:
    template <typename Sim = TestSim>
    Sim& Make(const std::string& name) {
        auto* sim = new Sim;
        sim->SetName(name.c_str());
        sim->Hooks().think = [this, name](float) { log += name + " "; };
        return *sim;
    }
    template <typename Sim = TestSim>
    Sim& Join(const std::string& name) {
        Sim& sim = Make<Sim>(name);
        world->AddSim(&sim);
        return sim;
    }

    /// One tick's calls.
    std::string ThoughtThisTick() {
        log.clear();
        Tick();
        return log;
    }

    /// The calls that the plain rule makes, worked out from the sims themselves: each root that thinks or carries
    /// children, in the order of the list, and then its children, depth first.
    std::string ExpectedThoughts() const {
        std::string expected;
        const auto visit = [&](const auto& self, const FiSim& sim) -> void {
            expected += sim.Name().CString() + std::string(" ");
            for (const FiSim* child : sim.Children())
                self(self, *child);
        };
        for (const FiSim* sim : world->Sims()) {
            if (!sim->Parent() && (sim->Thinks() || sim->ChildCount() > 0))
                visit(visit, *sim);
        }
        return expected;
    }

    std::string log;
};

}  // namespace

TEST_F(WorldThinkingTest, TheRootsThatNeitherThinkNorCarryAreSkippedThroughEveryChangeOfTree) {
    TestSim& pilot = Join("pilot");
    QuietSim& hulk = Join<QuietSim>("hulk");
    QuietSim& shot = Join<QuietSim>("shot");
    TestSim& pod = Make("pod");
    EXPECT_EQ(ThoughtThisTick(), "pilot ");

    const auto step = [&](const char* what, const std::string& expected, auto change) {
        change();
        const std::string seen = ThoughtThisTick();
        EXPECT_EQ(seen, expected) << what;
        EXPECT_EQ(seen, ExpectedThoughts()) << what;
    };
    // The pod joins the world as the hulk's child, after the hulk has joined.
    step("gains a child", "pilot hulk pod ", [&] { hulk.AttachChild(&pod, {5, 0, 0}, {}); });
    step("loses it", "pilot pod ", [&] { hulk.DetachChild(&pod); });
    step("re-parented to a thinker", "pilot pod ", [&] { pilot.AttachChild(&pod, {5, 0, 0}, {}); });
    step("re-parented to a quiet one, which takes the thinker's tree along", "hulk pod pilot ", [&] {
        hulk.AttachChild(&pod, {5, 0, 0}, {});
    });
    step("the thinker comes away", "pilot hulk pod ", [&] { pilot.DetachFromParent(); });
    // Out of the world the hulk loses its child and gains another, and it comes back with the new one.
    step("leaves", "pilot pod ", [&] {
        world->RemoveSim(&hulk);
        hulk.DetachChild(&pod);
        hulk.AttachChild(&shot, {}, {});
        world->AddSim(&pod);
    });
    step("joins again", "pilot pod hulk shot ", [&] { world->AddSim(&hulk); });
    step("lets its child go", "pilot pod ", [&] { hulk.DetachAllChildren(); });
    step("a carrier is deleted", "pilot ", [&] {
        pod.AttachChild(&shot, {}, {});
        FiSim::Delete(&pod);
    });
}

TEST_F(WorldThinkingTest, ASimThatChangesItsMindIsCalledFromTheNextPass) {
    Join("first");
    QuietSim& moody = Join<QuietSim>("moody");
    EXPECT_EQ(ThoughtThisTick(), "first ");
    moody.SetThinks(true);
    EXPECT_EQ(ThoughtThisTick(), "first moody ");
    moody.SetThinks(false);
    EXPECT_EQ(ThoughtThisTick(), "first ");

    // Out of a world the change waits for the sim to join again.
    world->RemoveSim(&moody);
    moody.SetThinks(true);
    world->AddSim(&moody);
    EXPECT_EQ(ThoughtThisTick(), "first moody ");
}

TEST_F(WorldThinkingTest, ADeletionDuringThePassMovesTheLastSimsRecordWithIt) {
    // The killer deletes the victim as it thinks, and the last sim takes the victim's slot, which the pass has
    // still to reach: it is called exactly when it thinks or carries the rider.
    const struct {
        const char* name;
        bool victim_thinks;
        bool last_thinks;
        bool last_carries;
        const char* expected;
    } cases[] = {
        {"a quiet sim takes a thinker's slot", true, false, false, "killer middle "},
        {"a thinker takes a quiet sim's slot", false, true, false, "killer last middle "},
        {"a carrier takes a quiet sim's slot", false, false, true, "killer last rider middle "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world = std::make_unique<FcWorld>();
        world->SetAsActiveWorld();
        world->Start();

        TestSim& killer = Join("killer");
        QuietSim& rider = Join<QuietSim>("rider");
        QuietSim& victim = Join<QuietSim>("victim");
        victim.SetThinks(c.victim_thinks);
        Join("middle");
        QuietSim& last = Join<QuietSim>("last");
        last.SetThinks(c.last_thinks);
        if (c.last_carries)
            last.AttachChild(&rider, {}, {});
        killer.Hooks().think = [&](float) {
            log += "killer ";
            if (world->ContainsSim(&victim))
                FiSim::Delete(&victim);
        };
        EXPECT_EQ(ThoughtThisTick(), c.expected);
    }
}

TEST_F(WorldThinkingTest, ASimThatJoinsOrLeavesDuringThePassIsCalledAsTheListSaysWhenTheLoopReachesIt) {
    // A root that joins during the pass is reached at the end of the list, as before; a quiet one is not called.
    TestSim& launcher = Join("launcher");
    Join("stay");
    FcWorld elsewhere;
    TestSim& mover = Join("mover");
    int launches = 0;
    launcher.Hooks().think = [&](float) {
        log += "launcher ";
        if (launches++ > 0)
            return;
        Join<QuietSim>("bolt");
        Join("drone");
        // The mover leaves for another world, and the last sim (drone) takes its slot.
        elsewhere.AddSim(&mover);
    };
    const std::string first = ThoughtThisTick();
    EXPECT_EQ(first, "launcher stay drone ");
    EXPECT_EQ(ThoughtThisTick(), ExpectedThoughts());
    elsewhere.RemoveSim(&mover);
    world->AddSim(&mover);
    EXPECT_EQ(ThoughtThisTick(), "launcher stay drone mover ");
}

TEST_F(WorldThinkingTest, AWeakChildLeftBehindByItsParentIsCalledOnlyThroughIt) {
    TestSim& carrier = Join("carrier");
    TestSim& tow = Make("tow");
    tow.SetWeaklyParented(true);
    carrier.AttachChild(&tow, {}, {});
    EXPECT_EQ(ThoughtThisTick(), "carrier tow ");
    // The carrier leaves; the weak child stays, still a child, so the world does not call it.
    world->RemoveSim(&carrier);
    EXPECT_TRUE(world->ContainsSim(&tow));
    EXPECT_EQ(ThoughtThisTick(), "");
    // Let go out of the world, the child becomes a root of this one.
    carrier.DetachChild(&tow);
    EXPECT_EQ(ThoughtThisTick(), "tow ");
    EXPECT_EQ(ExpectedThoughts(), "tow ");
    FiSim::Delete(&carrier);
}
