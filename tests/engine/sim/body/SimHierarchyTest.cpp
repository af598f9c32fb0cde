/*
 * Builds small trees of sims and checks what parents take over from their children, how children
 * follow, and what attaching, detaching and deleting do to the tree. A strong child becomes part
 * of its parent's body, adding mass, inertia and radius up to the root, while a weak one only
 * rides along and can still be moved. Expected positions come from the offsets, often with a
 * quarter turn that takes z to x. The last test covers subsims, the parts mounted on a sim.
 */
#include "engine/sim/body/Errors.h"
#include "tests/engine/sim/SimFixture.h"

using testing::ElementsAre;

using SimHierarchyTest = SimFixture;

TEST_F(SimHierarchyTest, StrongChildrenAddMassInertiaAndBulkAllTheWayUp) {
    TestSim& root = Spawn();
    TestSim& child = SpawnChild(root, {0, 0, 3});
    TestSim& grandchild = SpawnChild(child, {2, 0, 0}, 5);
    SpawnChild(child, {50, 0, 0}, 1000, true);

    // This is 100 + 10 + 5. The weak child's 1000 is left out at both levels.
    EXPECT_EQ(root.Mass(), 115);
    EXPECT_EQ(child.Mass(), 15);
    // The grandchild reaches 2 + 1 from the child, and the child sits 3 from the root. In the
    // tensor below, the balls' 46 grows by 9 about x, by 9 + 4 about y and by 4 about z, since an
    // offset adds nothing about its own axis.
    EXPECT_EQ(root.BoundsRadius(), 6);
    // The balls give 40 + 4 + 2, and the offsets their squares.
    EXPECT_EQ(root.MomentOfInertia(), FcMatrix3x3(55, 0, 0, 0, 59, 0, 0, 0, 50));

    grandchild.DetachFromParent();
    EXPECT_EQ(root.Mass(), 110);
    child.DetachFromParent();
    EXPECT_EQ(root.Mass(), 100);
    EXPECT_EQ(root.BoundsRadius(), 1);
    EXPECT_EQ(root.MomentOfInertia(), FcMatrix3x3() * 40);
}

TEST_F(SimHierarchyTest, AChildsTensorJoinsItsParentsBeforeTheShareOfItsOffset) {
    // Each share is half a float step of the parent's 1 about x: added one at a time, both are lost.
    constexpr float kHalfStep = 1.f / 16777216;
    TestSim& root = Spawn();
    root.SetMomentOfInertia(FcMatrix3x3());
    auto* child = new TestSim(10, 1);
    child->SetMomentOfInertia({kHalfStep, 0, 0, 0, 1000, 0, 0, 0, 1000});
    // The offset squared is also 1 / 16777216. Added to each other first, the two shares would
    // make a whole float step and the x entry would come out just above 1, so the exact comparison
    // below fixes the order of the sum.
    root.AttachChild(child, {0, 0, 1.f / 4096}, {});
    EXPECT_EQ(root.MomentOfInertia(), FcMatrix3x3(1, 0, 0, 0, 1001, 0, 0, 0, 1001));
}

TEST_F(SimHierarchyTest, AnImmovableParentStaysImmovable) {
    TestSim& station = Spawn({}, 0);
    // Zero mass stands for immovable, so the child's 10 must not be added, or the station would
    // start to react to forces.
    SpawnChild(station, {5, 0, 0});
    EXPECT_EQ(station.Mass(), 0);
    EXPECT_EQ(station.MomentOfInertia(), FcMatrix3x3() * 0);
}

TEST_F(SimHierarchyTest, ChildrenRideAlongAndIgnoreTheirOwnForces) {
    TestSim& root = Spawn({1e9, 0, 0});
    TestSim& child = SpawnChild(root, {0, 0, 10});
    TestSim& grandchild = SpawnChild(child, {0, 0, 5});
    root.SetOrientation(QuarterTurn());
    // The grandchild lies 10 + 5 along the root's z axis, which the turn takes to x.
    EXPECT_TRUE(IsAt(grandchild.Position(), {1e9 + 15, 0, 0}));

    root.SetAngularVelocity({0, 0, 1e-3f});
    child.ApplyForce({1000, 0, 0});
    Tick();
    // The child is 10 out along x, and a spin of 0.001 about z moves it at 0.01 along y. Its own
    // force would have shown as speed along x.
    EXPECT_TRUE(IsNear(child.Velocity(), {0, 0.01f, 0}));

    child.DetachFromParent();
    Tick();
    // A detached child keeps the speed it had while riding, and the force ignored earlier must not
    // come through now that it is free.
    EXPECT_TRUE(IsNear(child.Velocity(), {0, 0.01f, 0}));
}

TEST_F(SimHierarchyTest, OnlyAWeakChildCanBeMovedOnItsParent) {
    TestSim& root = Spawn();
    root.SetOrientation(QuarterTurn());
    TestSim& weak = SpawnChild(root, {}, 10, true);
    TestSim& strong = SpawnChild(root);
    for (FiSim* child : root.Children()) {
        // Both children get the same calls, in world coordinates. The weak one keeps the result as
        // its new place on the parent, so it then follows the root's move from (7, 0, 0) to (7, 1,
        // 0).
        child->SetPosition({7, 0, 0});
        child->SetOrientation({});
    }
    root.SetPosition({0, 1, 0});

    EXPECT_TRUE(IsAt(weak.Position(), {7, 1, 0}));
    EXPECT_TRUE(IsNear(weak.Orientation(), FcUnitQuaternion()));
    EXPECT_TRUE(IsAt(strong.Position(), {0, 1, 0}));
    EXPECT_TRUE(IsNear(strong.Orientation(), QuarterTurn()));
}

TEST_F(SimHierarchyTest, StrongQueriesStopAtAWeakLink) {
    TestSim& root = Spawn();
    TestSim& trolley = SpawnChild(root, {}, 10, true);
    TestSim& pod = SpawnChild(trolley);

    EXPECT_EQ(pod.Root(), &root);
    // The weak link above the trolley makes it the root of its own rigid body. Changing the link
    // to strong below takes effect at once, without attaching again.
    EXPECT_EQ(pod.StrongRoot(), &trolley);
    EXPECT_TRUE(pod.IsAncestor(&root) && pod.IsStrongAncestor(&trolley) && root.IsChild(&trolley));
    EXPECT_FALSE(pod.IsAncestor(&pod) || pod.IsStrongAncestor(&root) || root.IsStrongChild(&trolley));
    EXPECT_EQ(root.StrongChildCount(), 0);

    trolley.SetWeaklyParented(false);
    EXPECT_EQ(pod.StrongRoot(), &root);
}

TEST_F(SimHierarchyTest, MisuseChangesNothing) {
    TestSim& root = Spawn();
    TestSim& child = SpawnChild(root);
    // The root of a tree cannot go under its own descendant. An ancestor that has a parent itself
    // can, as the test of the swap shows.
    for (FiSim* bad : std::initializer_list<FiSim*>{nullptr, &child, &root}) {
        child.AttachChild(bad, {}, {});
        EXPECT_EQ(FDebugLastError(), SimError::kBadHierarchy);
    }
    child.DetachChild(&root);
    EXPECT_EQ(FDebugLastError(), SimError::kBadHierarchy);

    EXPECT_EQ(child.ChildCount(), 0);
    EXPECT_EQ(root.Parent(), nullptr);
    EXPECT_EQ(root.Mass(), 110);
}

TEST_F(SimHierarchyTest, AChildFromAnotherTreeBringsThatTreeAlong) {
    TestSim& station = Spawn({1000, 0, 0});
    TestSim& freighter = Spawn();
    freighter.SetOrientation(QuarterTurn());
    TestSim& pod = SpawnChild(freighter, {0, 0, 10});

    station.AttachChild(&pod, {0, 5, 0}, QuarterTurn());

    // The link between pod and freighter is turned round instead of cut, so the station carries
    // 100 + 10 + 100.
    EXPECT_EQ(freighter.Parent(), &pod);
    EXPECT_EQ(station.Mass(), 210);
    // Seen from the pod, the freighter is 10 back along z. The pod is now at (1000, 5, 0) with a
    // quarter turn, so that becomes 10 back along x.
    EXPECT_TRUE(IsAt(freighter.Position(), {990, 5, 0}));
}

TEST_F(SimHierarchyTest, AttachingAnAncestorSwapsTheTwo) {
    TestSim& root = Spawn();
    TestSim& upper = SpawnChild(root, {1, 0, 0});
    TestSim& lower = SpawnChild(upper, {1, 0, 0}, 5);

    // Lower takes upper's place under the root and stays at (2, 0, 0). Upper then hangs from it at
    // the given offset, and the root's mass does not change.
    lower.AttachChild(&upper, {0, 1, 0}, {});

    EXPECT_THAT(root.Children(), ElementsAre(&lower));
    EXPECT_THAT(lower.Children(), ElementsAre(&upper));
    EXPECT_EQ(root.Mass(), 115);
    EXPECT_TRUE(IsAt(upper.Position(), {2, 1, 0}));
}

TEST_F(SimHierarchyTest, DestroyAllChildrenSparesTheWeakOnes) {
    TestSim& root = Spawn();
    TestSim& child = SpawnChild(root);
    SpawnChild(child);
    TestSim& visitor = SpawnChild(child, {}, 10, true);

    // The strong grandchild goes with the child. The visitor hangs from a sim that is destroyed,
    // yet survives without a parent.
    root.DestroyAllChildren();

    EXPECT_THAT(Listed(world->Sims()), ElementsAre(&root, &visitor));
    EXPECT_EQ(visitor.Parent(), nullptr);
    EXPECT_EQ(root.Mass(), 100);
}

TEST_F(SimHierarchyTest, DeleteShowsAWholeSimToItsParentAndLeavesItsChildrenInTheWorld) {
    TestSim& root = Spawn();
    TestSim& child = SpawnChild(root);
    TestSim& grandchild = SpawnChild(child);
    FcString detached_class;
    // Asking for the class name shows that the hook runs before destruction begins: a virtual call
    // made from a base class destructor would no longer reach TestSim. The name is copied because
    // the sim is gone when it is compared.
    root.Hooks().detach_child = [&](FiSim& sim) { detached_class = sim.ClassName(); };

    FiSim::Delete(&child);

    EXPECT_EQ(detached_class, "TestSim");
    EXPECT_THAT(Listed(world->Sims()), ElementsAre(&root, &grandchild));
    EXPECT_EQ(grandchild.Parent(), nullptr);
}

TEST_F(SimHierarchyTest, SubsimsAreFoundPlacedAndRemoved) {
    TestSim& sim = Spawn({100, 0, 0});
    sim.SetOrientation(QuarterTurn());
    auto* mount = new FcSubsim;
    mount->SetPosition({0, 0, 10});
    mount->SetOrientation(QuarterTurn());
    sim.AddSubsim(mount);
    auto* gun = new FcSubsim;
    gun->SetName("gun");
    sim.AddSubsimAtSubsim(mount, gun);

    // The gun was added at the mount, so it shares the mount's place, 10 along the sim's turned z
    // axis. The two quarter turns of sim and mount add up to a half turn, which takes z to -z.
    EXPECT_TRUE(IsAt(gun->WorldPosition(), {110, 0, 0}));
    EXPECT_TRUE(IsNear(mount->WorldOrientation().Rotate(FcVector::AxisZ()), {0, 0, -1}));
    EXPECT_EQ(sim.Subsim("gun").Current(), gun);
    // Looking up a base class also finds derived parts, and the mount comes first because it was
    // added first.
    EXPECT_EQ(sim.Subsim(FcObject::StaticClassID()).Current(), mount);
    EXPECT_TRUE(sim.Subsim(FiSim::StaticClassID()).IsDone());

    // Removing a subsim hands it back to the caller, so the pointer frees it at the end of the
    // test. The second AddSubsim has no effect, which leaves the sim without a claim to it.
    const std::unique_ptr<FcSubsim> removed(mount);
    sim.RemoveSubsim(mount);
    sim.AddSubsim(mount);
    EXPECT_THAT(sim.SubsimArray(), ElementsAre(gun)) << "a removed subsim still counts as mounted";
}
