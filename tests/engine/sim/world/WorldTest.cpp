/*
 * Checks how a world lists its sims, ticks them, drops those far from the player's focus and
 * renders the rest. The cases spawn sims through the shared fixture, set flags or hooks, call Tick
 * or Render, and compare lists, counts and positions, often in exact order. That order follows
 * from one rule: a leaving sim's slot goes to the last sim. Spawn fills whatever world the
 * fixture's pointer holds, so a case that needs a fresh world replaces the pointer first.
 */
#include <set>

#include "engine/graphics/nodes/SoundNode.h"
#include "engine/graphics/scene/SceneNode.h"
#include "engine/sim/world/Group.h"
#include "engine/sim/world/WorldStatistics.h"
#include "engine/utils/maths/Random.h"
#include "tests/engine/sim/SimFixture.h"

using testing::ElementsAre;

using WorldTest = SimFixture;

namespace {

/// Counts the frames that it takes part in.
class CountingNode : public FcSceneNode {
public:
    // This pair hides any allocation functions the base class may declare, so the node that
    // make_unique creates comes from the global heap and goes back to it. The two must stay
    // matched.
    static void* operator new(size_t size) { return ::operator new(size); }
    static void operator delete(void* memory) { ::operator delete(memory); }

    void Prepare() override { ++prepared; }
    void OnHide() override { ++hidden; }

    int prepared = 0;
    int hidden = 0;
};

// Works for sims and subsims alike. The cast holds because the avatar was attached just before;
// the owner keeps the node, so the reference lasts only as long as that avatar.
template <typename Owner>
CountingNode& GiveAvatar(Owner& owner) {
    owner.AttachAvatar(std::make_unique<CountingNode>());
    return static_cast<CountingNode&>(*owner.Avatar());
}

class RangeSim : public TestSim {
public:
    void OnMovingOutOfRange() override { events += "leaving "; }
    void OnOutOfRange() override { events += "away "; }
    void OnMovingIntoRange() override { events += "back "; }

    std::string events;
};

}  // namespace

// The first step is 0.3 seconds: two marked frames of 0.1 and the frame of the Tick itself. The
// last three ticks add a single step of 0.1, since neither a stopped world nor a stopped game
// timer lets a sim think.
TEST_F(WorldTest, ATickCoversAllTheTimeMarkedSinceTheLast) {
    std::vector<float> steps;
    Spawn().Hooks().think = [&](float seconds) { steps.push_back(seconds); };
    for (int frame = 0; frame < 2; ++frame) {
        clock.RunFrames(1, kFrame);
        world->MarkTime();
    }
    EXPECT_FALSE(world->IsRunning());
    Tick();
    EXPECT_TRUE(world->IsRunning());

    world->MarkTime();
    world->Stop();
    Tick();
    world->Start();
    Tick();
    FnTimeWin32::GameTimerStop();
    Tick();
    EXPECT_THAT(steps, ElementsAre(testing::FloatEq(0.3f), testing::FloatEq(0.1f)));
}

TEST_F(WorldTest, ASimMovesBetweenWorldsWithItsStrongChildren) {
    TestSim& root = Spawn();
    TestSim& strong = SpawnChild(root);
    TestSim& weak = SpawnChild(root, {}, 10, true);
    TestSim& bystander = Spawn();

    FcWorld other;
    other.AddSim(&root);
    EXPECT_THAT(Listed(other.Sims()), ElementsAre(&root, &strong));
    // The list was root, strong, weak, bystander. Root leaves and bystander takes its slot; then
    // strong leaves and weak, now last, takes that one. The weak child stays in the old world.
    EXPECT_THAT(Listed(world->Sims()), ElementsAre(&bystander, &weak));

    world->RemoveSim(&strong);
    EXPECT_EQ(strong.World(), &other) << "a world cannot remove another's sim";
}

TEST_F(WorldTest, TheSimListsVersionChangesWithEachSimThatComesOrGoesAndIsNoOtherWorlds) {
    std::set<uint64_t> seen{world->SimListVersion()};
    // True only for a version never seen before, so a return to an earlier number fails too. Each
    // call also records the current version, so a second call without a change gives false.
    const auto changed = [&] { return seen.insert(world->SimListVersion()).second; };
    TestSim& sim = Spawn();
    EXPECT_TRUE(changed());
    sim.SetPosition({10, 0, 0});
    Tick();
    EXPECT_FALSE(changed()) << "moving and ticking change nothing in the list";
    world->RemoveSim(&sim);
    EXPECT_TRUE(changed());
    world->RemoveSim(&sim);
    EXPECT_FALSE(changed()) << "it was gone already";
    world->AddSim(&sim);
    EXPECT_TRUE(changed()) << "back as it was, but not the list it was";
    FcWorld other;
    EXPECT_FALSE(seen.contains(other.SimListVersion()));
    FiSim::Delete(&sim);
    EXPECT_TRUE(changed());
}

TEST_F(WorldTest, SimsLeftOutsideEveryWorldAreDeletedUnlessTheirOwnerSaysOtherwise) {
    TestSim& stray = Spawn();
    TestSim& beam = Spawn();
    TestSim& beam_part = SpawnChild(beam);
    // Only the beam carries the flag. Its part survives the first deletion as the child of a kept
    // root.
    beam.SetSimFlag(FiSim::kOwnedOutsideWorld);
    // The IDs are taken now because the references are dead once the sims are deleted.
    const uint32_t stray_id = stray.ID();
    const uint32_t beam_id = beam.ID();
    world->RemoveSim(&stray);
    world->RemoveSim(&beam);

    EXPECT_TRUE(FcWorld::DeleteWorldlessSims());
    EXPECT_FALSE(FObjectExists(stray_id));
    EXPECT_EQ(FFind<FiSim>(beam_part.ID()), &beam_part);
    EXPECT_FALSE(FcWorld::DeleteWorldlessSims());

    beam.ClearSimFlag(FiSim::kOwnedOutsideWorld);
    EXPECT_TRUE(FcWorld::DeleteWorldlessSims());
    EXPECT_FALSE(FObjectExists(beam_id));
}

TEST_F(WorldTest, SimsAreFoundByNameAndClass) {
    TestSim& first = Spawn();
    TestSim& pirate = Spawn();
    pirate.SetName("pirate 2");

    EXPECT_EQ(world->FindFirstSimWithNameAndClass("", 0), &first);
    EXPECT_EQ(world->FindFirstSimWithNameAndClass("pirate 2", FiSim::StaticClassID()), &pirate);
    // A base class's ID matches a derived sim, as the line above shows, but a matching name does
    // not make up for an unrelated class.
    EXPECT_EQ(world->FindFirstSimWithNameAndClass("pirate 2", FcGroup::StaticClassID()), nullptr);
    const FcSet<uint32_t> found = world->FindSimsByWildcard("pirate*");
    EXPECT_TRUE(found.Count() == 1 && found.Contains(pirate.ID()));
}

TEST_F(WorldTest, HousekeepingKeepsWhatIsNearOrFlagged) {
    // The range is exclusive: with 1000 set, 999 is near and 1000 is not. In an inactive world
    // nearness counts for nothing, though kAlwaysInteresting still works. A sim can be kept
    // without being interesting, and kDestroyed overrides both the keep flag and a distance of 0.
    const struct {
        double distance;
        FcFlags flags;
        bool active, kept, interesting;
    } cases[] = {
        {999, {}, true, true, true},
        {1000, {}, true, false, false},
        {999, {}, false, false, false},
        {5000, FiSim::kAlwaysInteresting, false, true, true},
        {5000, FiSim::kHeldInteresting, true, true, true},
        {5000, FiSim::kKeepWhenUninteresting, true, true, false},
        {5000, {FiSim::kKeepWhenUninteresting, FiSim::kDestroyed}, true, false, false},
        {0, FiSim::kDestroyed, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        // The assignment destroys the previous world, and an active world that is destroyed leaves
        // none active, so a case with active false really runs without one.
        world = std::make_unique<FcWorld>();
        if (c.active)
            world->SetAsActiveWorld();
        world->Start();
        world->SetInterestingRange(1000);
        // The focus lies far from the origin, so the cases pass only if distance is measured from
        // the focus.
        world->SetPlayerFocus({1e9, 0, 0});
        Spawn({1e9, c.distance, 0}).SetSimFlag(c.flags);
        Tick();
        EXPECT_EQ(world->SimCount(), c.kept);
        EXPECT_EQ(Listed(world->InterestingSims()).size(), c.interesting);
    }
}

// Child offsets are relative to the parent: cargo ends up at 500 and visitor at 200, both within
// the range of 1000. Cargo still goes, because its root at 2000 decides for it, while the weak
// visitor is judged by itself. A destroyed root instead lets its child go, with neither parent nor
// world.
TEST_F(WorldTest, ADistantRootTakesItsStrongChildrenWithItAndADestroyedOneDoesNot) {
    world->SetInterestingRange(1000);
    FcGroup group;
    TestSim& distant = Spawn({2000, 0, 0});
    TestSim& cargo = SpawnChild(distant, {-1500, 0, 0});
    TestSim& visitor = SpawnChild(distant, {-1800, 0, 0}, 10, true);
    TestSim& wreck = Spawn();
    TestSim& survivor = SpawnChild(wreck);
    for (FiSim* sim : {&distant, &cargo, &visitor})
        group.AddSim(sim);
    wreck.Destroy();
    Tick();

    EXPECT_THAT(Listed(world->Sims()), ElementsAre(&visitor));
    EXPECT_THAT(Listed(world->InterestingSims()), ElementsAre(&visitor));
    EXPECT_EQ(group.SimCount(), 1);
    EXPECT_FALSE(survivor.Parent() || survivor.World());
}

TEST_F(WorldTest, InterestCallbacksMayAddAndDeleteSims) {
    world->SetInterestingRange(1000);
    TestSim& traffic = Spawn();
    TestSim& station = Spawn({100, 0, 0});
    station.SetSimFlag(FiSim::kKeepWhenUninteresting);
    FiSim* patrol = nullptr;
    // Runs in the middle of housekeeping, so spawning or deleting here changes the lists while the
    // world is working on them. The patrol must still be listed in the same tick.
    station.Hooks().interest = [&](bool interesting) {
        if (interesting)
            patrol = &Spawn({200, 0, 0});
        else
            FiSim::Delete(&traffic);
    };
    Tick();
    EXPECT_THAT(Listed(world->InterestingSims()), ElementsAre(&traffic, &station, patrol));

    // The traffic is listed for culling before the station deletes it.
    world->SetPlayerFocus({1e6, 0, 0});
    Tick(2);
    EXPECT_THAT(Listed(world->Sims()), ElementsAre(&station));
}

TEST_F(WorldTest, ASimThatLeavesAndReturnsDuringHousekeepingIsListedOnce) {
    TestSim& restless = Spawn();
    // With a second sim present, the removal in the callback moves another sim into the vacated
    // slot while the pass is under way.
    Spawn({100, 0, 0});
    restless.Hooks().interest = [&](bool) {
        world->RemoveSim(&restless);
        world->AddSim(&restless);
    };
    Tick();
    EXPECT_EQ(std::ranges::count(Listed(world->InterestingSims()), &restless), 1);
}

TEST_F(WorldTest, ALeavingSimsSlotGoesToTheLastSimInEveryList) {
    TestSim& a = Spawn();
    TestSim& b = Spawn();
    TestSim& c = Spawn();
    TestSim& d = Spawn();
    TestSim& e = Spawn();
    // From a, b, c, d, e, the loss of b puts e in its slot, giving a, e, c, d; d is then last and
    // simply drops off. The destroyed sims never enter the interesting list, which therefore keeps
    // its order.
    b.Destroy();
    d.Destroy();
    Tick();
    EXPECT_THAT(Listed(world->Sims()), ElementsAre(&a, &e, &c));
    EXPECT_THAT(Listed(world->InterestingSims()), ElementsAre(&a, &c, &e));  // listed before the culling

    // The sims that were moved leave from their new places, and a sim no longer listed leaves nothing.
    world->RemoveSim(&a);
    world->RemoveSim(&e);
    world->RemoveSim(&e);
    EXPECT_THAT(Listed(world->Sims()), ElementsAre(&c));
    EXPECT_THAT(Listed(world->InterestingSims()), ElementsAre(&c));
    world->AddSim(&a);
    world->AddSim(&e);
    world->RemoveSim(&a);
    EXPECT_THAT(Listed(world->Sims()), ElementsAre(&c, &e));
    world->AddSim(&a);
}

TEST_F(WorldTest, StatisticsCountTheSimsOfEachPass) {
    world->SetInterestingRange(1000);
    Spawn({5000, 0, 0}).SetSimFlag(FiSim::kKeepWhenUninteresting);
    Spawn({100, 0, 0}).SetSimFlag(FiSim::kNoCollision);
    Spawn({1, 0, 0}).SetSimFlag(FiSim::kNeverStatic);
    GiveAvatar(Spawn());
    Spawn({200, 0, 0});
    const FtWorldStatistics& statistics = FtWorldStatistics::Instance();
    // This total carries over from earlier ticks, so only its increase can be checked. The
    // increase of one comes from the sims at 0 and 1, which overlap.
    const auto earlier_collisions = statistics.total_collisions.Value();
    Tick();
    world->Render(nullptr);

    EXPECT_EQ(statistics.sims.Value(), 5);
    EXPECT_EQ(statistics.interesting_sims.Value(), 4);
    EXPECT_EQ(statistics.static_collidees.Value(), 2);
    EXPECT_EQ(statistics.mobile_collidees.Value(), 1);
    EXPECT_EQ(statistics.rendered_sims.Value(), 1);
    EXPECT_EQ(statistics.total_collisions.Value(), earlier_collisions + 1);
}

TEST_F(WorldTest, ABattleWhoseCallbacksChangeEverythingRepeatsExactly) {
    const auto fight = [&] {
        world = std::make_unique<FcWorld>();
        world->SetAsActiveWorld();
        world->Start();
        world->SetInterestingRange(80);
        FnRandom::SetSeed(7);
        FcGroup group;

        // A std::function, because the collision hook has to launch further sims through the same
        // object. The hooks refer to it and to the group, so they may run only while this fight
        // lasts.
        std::function<void()> launch = [&] {
            TestSim& sim = Spawn(FcDoubleVector(FnRandom::UnitVector() * 30), 100, 4);
            sim.ClearSimFlag(FiSim::kNoSafePlacement);
            sim.SetVelocity(FnRandom::UnitVector() * 40);
            group.AddSim(&SpawnChild(sim, {5, 0, 0}));
            sim.Hooks().think = [&](float) {
                if (FnRandom::Draw() % 50 == 0)
                    world->RemoveSim(&sim);
            };
            sim.Hooks().collision = [&](FiSim& other, const auto&, const auto&) {
                const std::function<void()> deeds[] = {[&] { other.Destroy(); },
                                                       [&] { world->RemoveSim(other.Root()); },
                                                       [&] { other.DestroyAllChildren(); }, launch, [] {}};
                // The draws for deeds, removals and launches share one seeded sequence. A single
                // callback out of order would shift every later draw, which is how the final
                // positions reveal it.
                deeds[FnRandom::Draw() % std::size(deeds)]();
            };
        };
        for (int frame = 0; frame < 100; ++frame) {
            launch();
            launch();
            Tick();
        }

        // Sims that the callbacks took out of the world may still exist and belong to the group.
        // They have to go before the group is compared with the world.
        FcWorld::DeleteWorldlessSims();
        for (uint32_t i = 0; i < group.SimCount(); ++i)
            EXPECT_TRUE(world->ContainsSim(group.Sim(i)));
        std::vector<FcDoubleVector> positions;
        for (const FiSim* sim : world->Sims())
            positions.push_back(sim->Position());
        return positions;
    };
    const std::vector<FcDoubleVector> first = fight();
    // Guards against a hollow match between two empty or nearly empty worlds.
    EXPECT_GT(first.size(), 10);
    EXPECT_EQ(fight(), first);
}

TEST_F(WorldTest, ANewcomerIsMovedClearOfOthersUnlessItIsOrdnance) {
    const TestSim& rock = Spawn({}, 0, 15);
    TestSim& ship = Spawn();
    TestSim& bullet = Spawn();
    ship.ClearSimFlag(FiSim::kNoSafePlacement);
    // The bullet has the same flag cleared as the ship, so only its collision mask can explain why
    // it stays put.
    bullet.ClearSimFlag(FiSim::kNoSafePlacement);
    bullet.SetCollisionMask(FiSim::kOrdnanceMask);
    // A draw d becomes 2 * d / 32767 - 1. The first draw, 41, gives y = -0.99750; the second,
    // 18467, gives x = 0.12717; the third, 6334, gives -0.61339, and z lies 0.1 above that. The
    // direction is normalised and scaled to 1.5 times the sum of the radii, 15 and 5, which is 30.
    FnRandom::SetSeed(1);
    Tick();

    // The seed's draws are 41, 18467 and 6334.
    EXPECT_TRUE(IsAt(ship.Position(), FcDoubleVector(0.12717, -0.99750, -0.51339).Normalised() * 1.5 * (15 + 5), 1e-3));
    EXPECT_EQ(bullet.Position(), rock.Position());
}

TEST_F(WorldTest, ANewcomerMovesAlongItsDrawsEachDividedBy32767) {
    Spawn({}, 0, 15);
    TestSim& ship = Spawn();
    ship.ClearSimFlag(FiSim::kNoSafePlacement);
    FnRandom::SetSeed(2);
    Tick();

    // The seed's draws are 45, 29216 and 24198. Worked out in floats, 29216 / 32767 is a step above 29216 times
    // the reciprocal, which would leave x a few steps short.
    EXPECT_EQ(ship.Position(), FcDoubleVector(FcVector(16.866451f, -21.474575f, 12.424393f)));
}

TEST_F(WorldTest, AFocusShiftsOnlyFromWhereItWasSinceActivation) {
    world->SetGraphicsFocus({1e9, 0, 0});
    EXPECT_EQ(world->GraphicsDeltaFocus(), FcVector());
    // The shift is the old focus minus the new one. It must be taken in doubles, since floats near
    // 1e9 are 64 apart and would lose the 2.
    world->SetGraphicsFocus({1e9 + 2, 0, 0});
    EXPECT_EQ(world->GraphicsDeltaFocus(), FcVector(-2, 0, 0));
    world->SetAsActiveWorld();
    // The first focus after an activation has nothing to be compared with, so the shift keeps its
    // last value instead of jumping by 1e9.
    world->SetGraphicsFocus({});
    EXPECT_EQ(world->GraphicsDeltaFocus(), FcVector(-2, 0, 0));

    world.reset();
    EXPECT_EQ(FcWorld::ActiveWorld(), nullptr);
}

TEST_F(WorldTest, AvatarsAreDrawnAboutTheGraphicsFocusAndSubsimsOnlyNearby) {
    TestSim& sim = Spawn({1e9, 0, 100});
    sim.SetOrientation(QuarterTurn());
    auto* gun = new FcSubsim;
    gun->SetPosition({0, 0, 10});
    sim.AddSubsim(gun);
    const CountingNode& hull = GiveAvatar(sim);
    const CountingNode& barrel = GiveAvatar(*gun);

    world->SetGraphicsFocus({1e9, 0, 0});
    world->Render(nullptr);
    EXPECT_EQ(hull.Position(), FcVector(0, 0, 100));
    // The quarter turn carries the gun's offset from z to x, so (0, 0, 10) becomes (10, 0, 0)
    // before the hull's (0, 0, 100) is added.
    EXPECT_TRUE(IsNear(barrel.Position(), {10, 0, 100}));
    EXPECT_TRUE(IsNear(barrel.Orientation().Forward(), {1, 0, 0}));

    // The sim is now 3001 from the focus: the hull is still prepared, the barrel no longer.
    world->SetGraphicsFocus({1e9, 0, 3101});
    world->Render(nullptr);
    sim.SetSimFlag(FiSim::kHidden);
    // Setting the flag again must not hide the avatar a second time.
    sim.SetSimFlag(FiSim::kHidden);
    world->Render(nullptr);
    EXPECT_EQ(hull.prepared, 2);
    EXPECT_EQ(barrel.prepared, 1);
    EXPECT_EQ(hull.hidden, 1);
}

TEST_F(WorldTest, AnAvatarThatDeletesItselfLeavesItsOwnerWithout) {
    TestSim& sim = Spawn();
    auto* gun = new FcSubsim;
    sim.AddSubsim(gun);
    sim.AttachAvatar(std::make_unique<FcSoundNode>());
    gun->AttachAvatar(std::make_unique<FcSoundNode>());

    world->Render(nullptr);
    EXPECT_EQ(sim.Avatar(), nullptr);
    EXPECT_EQ(gun->Avatar(), nullptr);
    // A second pass has to cope with owners whose avatars are gone.
    world->Render(nullptr);
}

TEST_F(WorldTest, RenderingOneSimReachesItsChildrenAndNoFurther) {
    TestSim& root = Spawn();
    TestSim& child = SpawnChild(root);
    const CountingNode* avatars[] = {&GiveAvatar(root), &GiveAvatar(child), &GiveAvatar(SpawnChild(child)),
                                     &GiveAvatar(Spawn())};
    world->Render(&root);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(avatars[i]->prepared, i < 2) << i;
}

TEST_F(WorldTest, ASimHearsOfTheRenderingRange) {
    auto* sim = new RangeSim;
    const CountingNode& avatar = GiveAvatar(*sim);
    world->SetRenderingRange(500);
    for (const double distance : {500, 501, 501, 400, 400}) {
        // The sim was not added by AddSim; placing it brings it into the world. The repeated
        // distances show that the callbacks report changes, not frames: five renders, three
        // events.
        world->PlaceSim(sim, {distance, 0, 0});
        world->Render(nullptr);
    }
    EXPECT_EQ(sim->events, "leaving away back ");
    EXPECT_EQ(avatar.prepared, 3);

    sim->SetSimFlag(FiSim::kIgnoreRenderingRange);
    sim->SetPosition({501, 0, 0});
    world->Render(nullptr);
    EXPECT_EQ(avatar.prepared, 4);
    FcArray<FiSim*> listed;
    // The flag gets the sim rendered beyond the range, yet this list leaves it out.
    world->BuildSimList(listed);
    EXPECT_TRUE(listed.IsEmpty());
}
