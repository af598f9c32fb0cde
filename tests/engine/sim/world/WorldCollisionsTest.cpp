#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/sim/collision/Collider.h"
#include "engine/sim/world/WorldStatistics.h"
#include "engine/utils/maths/Random.h"
#include "tests/engine/sim/SimFixture.h"

using WorldCollisionsTest = SimFixture;

namespace {

enum eEventKind { kNear, kHit };
/// Who hears of whom.
using Event = std::tuple<eEventKind, const FiSim*, const FiSim*>;

bool Hears(const FiSim& sim) {
    return !sim.IsSimFlagSet(FiSim::kNoPotentialCollisions);
}

/// The pair checks, done by looking at every pair of spheres in turn.
struct DoubleLoop {
    explicit DoubleLoop(const FcWorld& world) : range(world.PotentialCollisionRange()) {
        for (const FiSim* sim : world.Sims()) {
            if (sim->CanCollide())
                (sim->IsSimFlagSet(FiSim::kNeverStatic) ? mobile : still).push_back(sim);
        }
        const auto hearers = static_cast<uint32_t>(
            std::ranges::count_if(world.Sims(), [](const FiSim* sim) { return sim->CanCollide() && Hears(*sim); }));
        for (const FiSim* sim : world.Sims()) {
            if (sim->CanCollide() && Hears(*sim))
                heeds[sim] = sim->PotentialCollisionHeed(hearers - 1);
        }
        for (const auto& [sim, heed] : heeds) {
            if (heed.heeding && std::isfinite(heed.clearance))
                look_ahead = std::max(look_ahead, heed.look_ahead);
        }
        for (const FiSim* a : still) {
            for (const FiSim* b : mobile)
                Check(a, b);
        }
        for (size_t i = 0; i < mobile.size(); ++i) {
            for (size_t j = i + 1; j < mobile.size(); ++j)
                Check(mobile[i], mobile[j]);
        }
    }

    void Check(const FiSim* a, const FiSim* b) {
        if ((a->CollisionMask() & b->CollisionMask()) || a->Root() == b->Root())
            return;
        const FcVector d = FPositionSubtract(a->Position(), b->Position());
        const float reach = a->BoundsRadius() + b->BoundsRadius();
        const bool heard = Hears(*a) && Hears(*b);
        const float apart = std::max({std::abs(d.x), std::abs(d.y), std::abs(d.z)});
        if (heard && apart < reach + range && apart <= HeedReach(a) + HeedReach(b) &&
            (heeds.at(a).heeding || heeds.at(b).heeding || apart <= reach))
            events.insert(events.end(), {{kNear, b, a}, {kNear, a, b}});
        const bool within_reach = std::max({std::abs(d.x), std::abs(d.y), std::abs(d.z)}) <= reach;
        collider_checks += within_reach && d.LengthSquared() <= FSquare(reach);
        if (d.LengthSquared() <= FSquare(a->Radius() + b->Radius()))
            events.insert(events.end(), {{kHit, b, a}, {kHit, a, b}});
    }

    /// How far off the sim heeds anything, never less than its size.
    float HeedReach(const FiSim* sim) const {
        return std::max(heeds.at(sim).clearance + sim->Velocity().Length() * look_ahead, sim->BoundsRadius());
    }

    float range = 0;
    std::map<const FiSim*, FiSim::sHeed> heeds;
    float look_ahead = 0;
    std::vector<const FiSim*> still;
    std::vector<const FiSim*> mobile;
    std::vector<Event> events;
    int collider_checks = 0;
};

}  // namespace

TEST_F(WorldCollisionsTest, PairsAreVisitedAsByADoubleLoop) {
    FcRandom random(3);
    for (const float range : {0.f, 3.f, 40.f, 1e4f, -5.f}) {
        world = std::make_unique<FcWorld>();
        world->SetAsActiveWorld();
        world->Start();
        world->SetPotentialCollisionRange(range);

        // Whole numbers put many pairs exactly at a limit. Without mass nothing moves.
        std::vector<Event> events;
        for (int i = 0; i < 300; ++i) {
            FcDoubleVector position(1e9, 0, -1e9);
            for (const int axis : {0, 1, 2})
                position[axis] += random.Int(-40, 40);
            TestSim& root = Spawn(position, 0, i % 100 == 0 ? 60 : random.Int(0, 6));
            for (TestSim* sim : {&root, i % 7 == 0 ? &SpawnChild(root, {4, 0, 0}, 0) : &root}) {
                if (random.Int(0, 2) != 0)
                    sim->SetSimFlag(FiSim::kNeverStatic);
                if (i % 31 == 1)
                    sim->SetSimFlag(FiSim::kNoCollision);
                // A crowd that hears of nothing near it still hits what it touches.
                if (i % 3 == 2)
                    sim->SetSimFlag(FiSim::kNoPotentialCollisions);
                // Some that heed only what is near, some of those not even what they touch, and some nothing at
                // all, that hear of each other only as they touch.
                if (i % 4 == 1) {
                    const auto clearance = static_cast<float>(random.Int(-3, 30));
                    const bool heeding = random.Int(0, 2) != 0;
                    sim->Hooks().heed = [=](uint32_t) { return FiSim::sHeed{clearance, 0, heeding}; };
                }
                sim->SetCollisionMask(i % 5 ? FiSim::kCollidesWithAll : FiSim::kOrdnanceMask);
                sim->Hooks().potential_collision = [&, sim](const FiSim& other, const FcVector& offset) {
                    ASSERT_EQ(offset, FPositionSubtract(other.Position(), sim->Position()));
                    events.emplace_back(kNear, sim, &other);
                };
                sim->Hooks().collision = [&, sim](FiSim& other, auto&, auto&) {
                    events.emplace_back(kHit, sim, &other);
                };
            }
        }
        Spawn({NAN, 0, 0}).SetSimFlag(FiSim::kNeverStatic);
        Tick();

        const DoubleLoop expected(*world);
        const FtWorldStatistics& statistics = FtWorldStatistics::Instance();
        const size_t mobile = expected.mobile.size();
        EXPECT_GT(events.size(), 500);
        EXPECT_TRUE(events == expected.events) << range;
        EXPECT_EQ(statistics.collider_checks.Value(), expected.collider_checks);
        EXPECT_EQ(statistics.pair_checks.Value(), mobile * mobile / 2 + mobile * expected.still.size());
    }
}

TEST_F(WorldCollisionsTest, SimsThatSayHowFarTheyHeedAreToldOnlyOfWhatComesWithinIt) {
    // Two sims moving side by side, clear of each other by 10 and 15 metres, the one on the left of the other at the
    // distance, and a third far off whose look-ahead may be the longest. The distances are covered in the longest.
    struct sCase {
        float left_speed, right_speed;
        float left_look_ahead, right_look_ahead, third_look_ahead;
        float right_clearance;
        double distance;
        bool told;
        bool left_heeds = true, right_heeds = true;
    };
    const sCase cases[] = {
        {0, 0, 2, 5, 0, 15, 25, true, false, true},    // one heeds the other
        {0, 0, 2, 5, 0, 15, 20, false, false, false},  // neither heeds the other, though they lie close
        {0, 0, 2, 5, 0, 15, 2, true, false, false},    // but they touch
        {0, 0, 2, 5, 0, 15, 25, true},
        {0, 0, 2, 5, 0, 15, 25.1, false},
        {3, 4, 2, 5, 0, 15, 60, true},  // 25 + 7 * 5
        {3, 4, 2, 5, 0, 15, 60.1, false},
        {3, 4, 2, 5, 9, 15, 88, true},  // 25 + 7 * 9
        {3, 4, 2, 5, 9, 15, 88.1, false},
        {3, 4, 2, 5, 0, INFINITY, 5000, true},  // it heeds everything
        {3, 4, 2, NAN, 0, 15, 5000, true},      // a look-ahead that is not a number bounds nothing
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(&c - cases);
        world = std::make_unique<FcWorld>();
        world->SetAsActiveWorld();
        world->Start();
        world->SetPotentialCollisionRange(1e4);
        TestSim& left = Spawn();
        TestSim& right = Spawn({c.distance, 0, 0});
        TestSim& third = Spawn({0, 0, 1e6});
        // Across the line between them, which the distance is measured along.
        left.SetVelocity({0, c.left_speed, 0});
        right.SetVelocity({0, 0, -c.right_speed});
        for (TestSim* sim : {&left, &right, &third})
            sim->SetSimFlag(FiSim::kNeverStatic);
        std::vector<uint32_t> others;
        const auto heeding = [&](float clearance, float look_ahead, bool heeds) {
            return [&others, clearance, look_ahead, heeds](uint32_t count) {
                others.push_back(count);
                return FiSim::sHeed{clearance, look_ahead, heeds};
            };
        };
        left.Hooks().heed = heeding(10, c.left_look_ahead, c.left_heeds);
        right.Hooks().heed = heeding(c.right_clearance, c.right_look_ahead, c.right_heeds);
        third.Hooks().heed = heeding(0, c.third_look_ahead, true);
        int told = 0;
        left.Hooks().potential_collision = [&](const FiSim& other, auto&) { told += &other == &right; };
        right.Hooks().potential_collision = [&](const FiSim& other, auto&) { told += &other == &left; };
        Tick();

        EXPECT_EQ(told, c.told ? 2 : 0);
        EXPECT_EQ(others, std::vector<uint32_t>(3, 2));
    }
}

TEST_F(WorldCollisionsTest, SimsHitWhatTheyTouchWhateverTheyHeedAndHoweverFastTheyGo) {
    // Two sims of radius 1 whose centres are 2 apart, flying side by side, and a third far off that looks ahead
    // the longest. However little the two say that they heed, they still hit each other, and are told of each
    // other as they touch when both hear of potential collisions.
    struct sCase {
        float speed;
        FiSim::sHeed left, right;
        float third_look_ahead;
        bool left_hears = true;
    };
    const sCase cases[] = {
        {0, {0, 0, false}, {0, 0, false}, 0},
        {3e5f, {0, 0, false}, {0, 0, false}, 60},  // as fast as a drive between planets
        {3e5f, {-50, 0, false}, {-INFINITY, 0, false}, 60},
        {2000, {NAN, NAN, true}, {0, 0, false}, 8},
        {2000, {0, INFINITY, true}, {0, -5, true}, 8},
        {2000, {0, 0, false}, {5, 8, true}, 8, false},  // a shot that hears nothing
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(&c - cases);
        world = std::make_unique<FcWorld>();
        world->SetAsActiveWorld();
        world->Start();
        world->SetPotentialCollisionRange(8000);
        TestSim& left = Spawn();
        TestSim& right = Spawn({2, 0, 0});
        TestSim& third = Spawn({0, 0, 1e6});
        for (TestSim* sim : {&left, &right}) {
            sim->SetVelocity({0, c.speed, 0});
            sim->SetSimFlag(FiSim::kNeverStatic);
        }
        if (!c.left_hears)
            left.SetSimFlag(FiSim::kNoPotentialCollisions);
        left.Hooks().heed = [&c](uint32_t) { return c.left; };
        right.Hooks().heed = [&c](uint32_t) { return c.right; };
        third.Hooks().heed = [&c](uint32_t) { return FiSim::sHeed{0, c.third_look_ahead, true}; };
        int told = 0;
        int hit = 0;
        for (TestSim* sim : {&left, &right}) {
            sim->Hooks().potential_collision = [&](const FiSim&, auto&) { ++told; };
            sim->Hooks().collision = [&](FiSim&, auto&, auto&) { ++hit; };
        }
        Tick();

        EXPECT_EQ(hit, 2);
        EXPECT_EQ(told, c.left_hears ? 2 : 0);
    }
}

TEST_F(WorldCollisionsTest, ASimThatJoinsDuringTheThinksThinksWithoutTheCollisionItBrought) {
    // A sim that collided elsewhere, as a copy of one that collided or one that comes from another world may have.
    auto* newcomer = new TestSim(100, 1);
    newcomer->SetSimFlag(FiSim::kCollided);
    bool collided_in_think = true;
    newcomer->Hooks().think = [&](float) { collided_in_think = newcomer->IsSimFlagSet(FiSim::kCollided); };
    TestSim& host = Spawn();
    host.Hooks().think = [&](float) {
        if (!newcomer->World())
            world->PlaceSim(newcomer, {100, 0, 0});
    };
    Tick();

    EXPECT_FALSE(collided_in_think);
    EXPECT_FALSE(newcomer->IsSimFlagSet(FiSim::kCollided));
}

TEST_F(WorldCollisionsTest, SimsTooBigToSquareAreStillKeptApartAxisByAxis) {
    // Both squares overflow to infinity, so only the distance along x shows that the bounds do not meet.
    TestSim& left = Spawn({-1.00005e20, 0, 0}, 0, 1e20f);
    TestSim& right = Spawn({1.00005e20, 0, 0}, 0, 1e20f);
    left.SetSimFlag(FiSim::kNeverStatic);
    right.SetSimFlag(FiSim::kNeverStatic);
    Tick();

    EXPECT_EQ(FtWorldStatistics::Instance().collider_checks.Value(), 0);
    EXPECT_FALSE(left.IsSimFlagSet(FiSim::kCollided));
}

TEST_F(WorldCollisionsTest, AHeadOnCollisionBouncesUnlessSomethingForbidsIt) {
    const struct {
        FcFlags left, right;
        bool active, reported, bounces;
    } cases[] = {
        {{}, {}, true, true, true},
        {FiSim::kDestroyed, {}, true, true, true},
        {FiSim::kDestroyed, FiSim::kDestroyed, true, true, false},
        {{}, FiSim::kNoContactResponse, true, true, false},
        {{}, {}, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        world = std::make_unique<FcWorld>();
        if (c.active)
            world->SetAsActiveWorld();
        world->Start();
        TestSim& left = Spawn({-1.9, 0, 0});
        TestSim& right = Spawn({1.9, 0, 0});
        left.SetVelocity({10, 0, 0});
        right.SetVelocity({-10, 0, 0});
        left.Hooks().collision = [&](FiSim&, const FcDoubleVector& point, const FcVector& normal) {
            EXPECT_TRUE(IsAt(point, {}));
            EXPECT_EQ(normal, FcVector(1, 0, 0));
            left.SetSimFlag(c.left);
            right.SetSimFlag(c.right);
        };
        Tick();

        EXPECT_EQ(right.IsSimFlagSet(FiSim::kCollided), c.reported);
        EXPECT_TRUE(IsNear(left.Velocity(), {c.bounces ? -5.f : 10.f, 0, 0}));

        // The next tick's thinks no longer see it.
        if (right.IsSimFlagSet(FiSim::kDestroyed))
            continue;
        left.Hooks().collision = nullptr;
        bool collided_in_think = true;
        right.Hooks().think = [&](float) { collided_in_think = right.IsSimFlagSet(FiSim::kCollided); };
        Tick();
        EXPECT_FALSE(collided_in_think);
    }
}

TEST_F(WorldCollisionsTest, ContactsAreRepeatedWhileTheLastOneStillPushes) {
    // The striker's contact comes last, so the far ball is reached only by a second pass.
    TestSim& far = Spawn({1.9, 0, 0});
    TestSim& middle = Spawn();
    TestSim& striker = Spawn({-2.9, 0, 0});
    middle.SetSimFlag(FiSim::kNeverStatic);
    striker.SetVelocity({10, 0, 0});
    Tick();
    EXPECT_TRUE(IsNear(far.Velocity(), {10 * 0.75f * 0.75f, 0, 0}));
}

TEST_F(WorldCollisionsTest, ACollisionMayDetachCollidersAndDeleteChildren) {
    TestSim& carrier = Spawn({}, 100, 5);
    SpawnChild(carrier, {1, 0, 0});
    SpawnChild(carrier, {0, 1, 0});
    TestSim& missile = Spawn({1, 1, 0});
    TestSim& bullet = Spawn({-4, 0, 0});
    missile.SetSimFlag(FiSim::kNeverStatic);
    bullet.SetSimFlag(FiSim::kNeverStatic);

    int hits = 0;
    missile.Hooks().collision = [&](FiSim& other, auto&, auto&) {
        ++hits;
        if (other.Parent())
            carrier.DestroyAllChildren();
        else
            carrier.DetachCollider().reset();
    };
    Tick();

    EXPECT_EQ(hits, 2);
    EXPECT_FALSE(bullet.IsSimFlagSet(FiSim::kCollided));
    EXPECT_EQ(world->SimCount(), 3);
}
