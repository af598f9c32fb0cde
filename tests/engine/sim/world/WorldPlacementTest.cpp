#include <cmath>
#include <limits>
#include <vector>

#include "engine/sim/body/SimMemento.h"
#include "engine/sim/world/PlacementGrid.h"
#include "engine/utils/maths/Random.h"
#include "tests/engine/sim/SimFixture.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

/// Will not collide with the sim it is told to shun.
class ShySim : public TestSim {
public:
    using TestSim::TestSim;
    bool CanCollideWith(const FiSim& other) const override { return &other != shunned; }

    const FiSim* shunned = nullptr;
};

/// A world crowded enough that a placement reads its grid rather than walking it.
class WorldPlacementTest : public SimFixture {
protected:
    static constexpr int kCrowd = 600;
    static constexpr double kCrowdWidth = 800;

    /// The first sim of the list in the way, found by testing every one of them.
    const FiSim* Walk(const FiSim& sim) const {
        const float radius = std::max(sim.BoundsRadius(), 5.f);
        for (const FiSim* other : world->Sims()) {
            const FcVector d = FPositionSubtract(other->Position(), sim.Position());
            const float reach = other->BoundsRadius() + radius;
            if (std::abs(d.x) <= reach && std::abs(d.y) <= reach && std::abs(d.z) <= reach &&
                d.LengthSquared() <= reach * reach && other->CanCollide() && other->Root() != sim.Root() &&
                sim.CanCollideWith(*other) && other->CanCollideWith(sim))
                return other;
        }
        return nullptr;
    }

    void SpawnCrowd(std::span<const float> radii) {
        for (int i = 0; i < kCrowd; ++i) {
            const auto radius = radii[size_t(random.Int(0, int32_t(radii.size()) - 1))];
            Spawn(RandomPlace(0), 10, radius);
        }
    }

    FcDoubleVector RandomPlace(double beyond) {
        const float low = float(-beyond), high = float(kCrowdWidth + beyond);
        const float x = random.Float(low, high);
        const float y = random.Float(low, high);
        const float z = random.Float(low, high);
        return {x, y, z};
    }

    std::vector<FcDoubleVector> RandomPlaces(int count) {
        std::vector<FcDoubleVector> places;
        for (int i = 0; i < count; ++i)
            places.push_back(RandomPlace(100));
        return places;
    }

    /// A probe of each size looks for what is in its way in each place, and then so does every sim of the world.
    void ExpectPlacementsToFindWhatAWalkFinds(TestSim& probe, const std::vector<FcDoubleVector>& places,
                                              std::span<const float> radii = kProbeRadii) {
        const FcDoubleVector home = probe.Position();
        const float radius = probe.Radius();
        for (const float probe_radius : radii) {
            probe.SetRadius(probe_radius);
            for (const FcDoubleVector& place : places) {
                probe.SetPosition(place);
                SCOPED_TRACE(testing::Message() << "a probe of radius " << probe_radius << " at " << place);
                const FiSim* walked = Walk(probe);
                ASSERT_EQ(world->FindSimInTheWay(probe), walked);
                found += walked && std::isfinite(walked->BoundsRadius());
            }
        }
        probe.SetRadius(radius);
        probe.SetPosition(home);
        for (const FiSim* sim : world->Sims()) {
            SCOPED_TRACE(testing::Message() << "the sim at " << sim->Position());
            ASSERT_EQ(world->FindSimInTheWay(*sim), Walk(*sim));
        }
    }

    static constexpr float kProbeRadii[] = {0, 5, 20, 60, 200, -30, kNaN, kInfinity};
    FcRandom random{11};
    int found = 0;  ///< Of the probes, those that found a sim of some size in their way.
};

TEST_F(WorldPlacementTest, APlacementFindsTheSimThatAWalkOfTheWorldFinds) {
    // Rocks and ships so close together that nearly every other place has something in the way, stations nearly
    // as wide as a cell among them, and a few sims too big for one at the edges.
    const float radii[] = {0.5f, 3, 12, 20, 40};
    SpawnCrowd(radii);
    for (int i = 0; i < 20; ++i)
        Spawn(RandomPlace(0), 10, 127);
    Spawn({1000, 400, 400}, 10, 200);
    Spawn({-1000, 400, 400}, 10, 900);
    // Sims too odd for the grid's cells: of a size that is not a number, or endless, or less than none; and sims
    // that are nowhere, or further out than the grid reaches.
    Spawn({300, 500, 500}, 10, 1).SetRadius(kNaN);
    Spawn({-1e9, 0, 0}, 10, 1).SetRadius(kInfinity);
    Spawn({700, 700, 700}, 10, 30).SetRadius(-2);
    Spawn({700, 700, 702}, 10, 30).SetRadius(-5);  // touches only what is at its very centre
    Spawn({kNaN, 0, 0}, 10, 20);
    Spawn({kInfinity, 0, 0}, 10, 20);
    Spawn({2e13, 0, 0}, 10, 20);
    Spawn({2e13, 0, 30}, 10, 20);
    Spawn({1e22, 0, 0}, 10, 20);
    // Sims that cannot collide at all, or not with the probe, or that share the probe's root.
    Spawn({400, 400, 400}, 10, 50).SetSimFlag(FiSim::kNoCollision);
    auto* shapeless = new TestSim();
    shapeless->SetRadius(50);
    world->PlaceSim(shapeless, {420, 400, 400});
    TestSim& probe = Spawn({}, 10, 5);
    auto* shy = new ShySim(10, 50);
    shy->shunned = &probe;
    world->PlaceSim(shy, {440, 400, 400});
    SpawnChild(probe, {3, 0, 0});

    std::vector<FcDoubleVector> places = RandomPlaces(60);
    places.insert(places.end(), {
                                    {400, 400, 400},  // on the sims that cannot collide
                                    {420, 400, 400},
                                    {440, 400, 400},
                                    {512, 768, 256},  // on the corners of cells
                                    {511.99, 768.01, 255.99},
                                    {300, 500, 500},  // at the sim whose size is not a number
                                    {700, 700, 702},
                                    {2e13, 0, 10},  // beyond the grid, among the sims out there
                                    {-2e13, 0, 0},
                                    {1e22, 0, 0},
                                    {kNaN, 0, 0},
                                    {kInfinity, 0, 0},
                                    {-1e9, 1e9, 1e9},  // far from all but the endless one
                                    {-150, 400, 400},  // within reach of the largest
                                });
    ExpectPlacementsToFindWhatAWalkFinds(probe, places);
    EXPECT_GT(found, 150) << "too few placements have something in their way to tell much";
}

TEST_F(WorldPlacementTest, APlacementKeepsUpWithSimsThatMoveGrowComeAndGo) {
    // Small sims, so that a search reaches little further than what it asks for, and misses whatever the grid has
    // not filed again; each of them crosses from one cell to the next.
    const float radii[] = {0.5f, 1, 2, 3};
    SpawnCrowd(radii);
    TestSim& probe = Spawn({}, 10, 5);
    const float small[] = {5};
    ExpectPlacementsToFindWhatAWalkFinds(probe, {}, small);

    // Pushed there by a tick, put elsewhere at once, carried by a parent that it adds nothing to, strayed a little,
    // and put back where it was.
    TestSim& flier = Spawn({250, 600, 600}, 10, 3);
    flier.SetVelocity({500, 0, 0});
    TestSim& jumper = Spawn({100, 100, 100}, 10, 3);
    TestSim& parent = Spawn({200, 100, 700}, 10, 1);
    TestSim& child = SpawnChild(parent, {50, 0, 0}, 10, true);
    TestSim& strayer = Spawn({250, 700, 100}, 10, 1);
    TestSim& returner = Spawn({250, 500, 100}, 10, 3);
    const std::unique_ptr<FiSimMemento> memento = returner.CreateMemento();
    returner.UpdateMemento(*memento);
    returner.SetPosition({600, 500, 100});
    Tick();
    world->FindSimInTheWay(probe);
    jumper.SetPosition({700, 300, 500});
    parent.SetPosition({230, 400, 700});
    strayer.SetPosition({262, 700, 100});
    returner.RecallMemento(*memento);
    std::vector<FcDoubleVector> places{
        {100, 100, 100}, {250, 600, 600}, {250, 100, 700}, {268, 700, 100}, {600, 500, 100}};
    for (const FiSim* sim : {&jumper, &flier, &parent, &child, &returner})
        places.push_back(sim->Position());
    ExpectPlacementsToFindWhatAWalkFinds(probe, places, small);

    // Grown within a cell, beyond one, and shrunk into one.
    TestSim& grower = Spawn({250, 250, 250}, 10, 3);
    grower.SetRadius(100);
    TestSim& giant = Spawn({760, 760, 250}, 10, 3);
    giant.SetRadius(400);
    TestSim& shrinker = Spawn({500, 500, 250}, 10, 400);
    shrinker.SetRadius(3);
    places = {{345, 250, 250}, {760, 400, 250}, {500, 500, 250}, {505, 500, 250}};
    ExpectPlacementsToFindWhatAWalkFinds(probe, places, small);

    // Gone: the last of the list takes the place of each in the world's order, and the freed records serve the
    // newcomers.
    places.clear();
    for (int i = 0; i < 40; ++i) {
        FiSim* gone = world->Sims().begin()[i * 7];
        places.push_back(gone->Position());
        world->RemoveSim(gone);
        delete gone;
    }
    for (int i = 0; i < 20; ++i)
        places.push_back(Spawn(RandomPlace(0), 10, 3).Position());
    // Shots by the thousand, come and gone while nothing is placed.
    for (int i = 0; i < 2000; ++i)
        delete &Spawn(RandomPlace(0), 1, 0.1f);
    // Away to another world and back, moving while it is away.
    FcWorld other;
    TestSim& traveller = Spawn({250, 400, 400}, 10, 3);
    other.AddSim(&traveller);
    traveller.SetPosition({600, 100, 400});
    world->AddSim(&traveller);
    places.insert(places.end(), {{250, 400, 400}, {600, 100, 400}});
    const std::vector<FcDoubleVector> elsewhere = RandomPlaces(40);
    places.insert(places.end(), elsewhere.begin(), elsewhere.end());
    ExpectPlacementsToFindWhatAWalkFinds(probe, places);
    EXPECT_GT(found, 60);
}

TEST_F(WorldPlacementTest, ANewcomerEndsWhereAWalkOfTheWorldWouldPutIt) {
    // A crowd so thick that a newcomer often takes several steps, each decided by the first sim in its way.
    for (int i = 0; i < kCrowd; ++i)
        Spawn(RandomPlace(-250), 10, random.Float(2, 30));
    const auto draw = [] { return (static_cast<float>(FnRandom::Draw()) / FnRandom::kLargestDraw - 0.5f) * 2; };
    int steps_taken = 0;
    for (int newcomer = 0; newcomer < 30; ++newcomer) {
        TestSim& sim = Spawn(RandomPlace(-250), 10, 8);
        const FcDoubleVector start = sim.Position();
        FnRandom::SetSeed(uint32_t(newcomer));
        const float y = draw();
        const float x = draw();
        const float z = draw() + 0.1f;
        const FcVector direction = FcVector(x, y, z).Normalised();
        for (int step = 0; step < 16; ++step) {
            const FiSim* obstacle = Walk(sim);
            if (!obstacle)
                break;
            sim.SetPosition(sim.Position() + FcDoubleVector(direction * (obstacle->BoundsRadius() + 8) * 1.5f));
            ++steps_taken;
        }
        const FcDoubleVector expected = sim.Position();

        sim.SetPosition(start);
        FnRandom::SetSeed(uint32_t(newcomer));
        world->MakeSimPositionSafe(sim);
        EXPECT_EQ(sim.Position(), expected) << "newcomer " << newcomer;
    }
    EXPECT_GT(steps_taken, 30);
}

TEST_F(WorldPlacementTest, ACrowdedWorldIsSearchedThroughItsCellsAndTheFewSimsNearTheProbe) {
    // The tests above would pass on a walk of the world alone, so this one makes sure that the grid answers, and
    // with only the sims near the probe, in the world's order.
    const float radii[] = {0.5f, 3, 12, 20, 40};
    SpawnCrowd(radii);
    Spawn({-1000, 400, 400}, 10, 900);
    FcCompactArray<FiSim*> sims;
    for (FiSim* sim : world->Sims())
        sims.Add(sim);
    FcPlacementGrid grid(sims);
    const auto order = [&](const FiSim* sim) { return sims.Find(const_cast<FiSim*>(sim)); };
    std::vector<FiSim*> near;
    for (const FcDoubleVector& place : RandomPlaces(40)) {
        SCOPED_TRACE(testing::Message() << "a search from " << place);
        ASSERT_TRUE(grid.Near(place, 5, near));
        EXPECT_LT(near.size(), sims.Count() / 2);
        EXPECT_TRUE(std::ranges::is_sorted(near, {}, order));
        for (FiSim* sim : sims) {
            const FcVector d = FPositionSubtract(sim->Position(), place);
            if (d.Length() <= sim->BoundsRadius() + 5) {
                EXPECT_NE(std::ranges::find(near, sim), near.end()) << "a sim at " << sim->Position();
            }
        }
    }
    // Searches the grid cannot make are left to a walk.
    for (const auto& [place, radius] : std::vector<std::pair<FcDoubleVector, float>>{
             {{kNaN, 0, 0}, 5}, {{2e13, 0, 0}, 5}, {{400, 400, 400}, kNaN}, {{400, 400, 400}, 1e6f}}) {
        near.push_back(nullptr);
        EXPECT_FALSE(grid.Near(place, radius, near)) << place << " " << radius;
        EXPECT_TRUE(near.empty());
    }
}

}  // namespace
