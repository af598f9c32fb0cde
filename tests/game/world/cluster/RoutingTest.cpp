#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/utils/maths/Random.h"
#include "game/career/SaveGame.h"
#include "game/world/cluster/Cluster.h"
#include "game/world/system/LagrangePoint.h"
#include "game/world/system/SolarSystem.h"
#include "tests/game/support/StarSystems.h"

namespace {

/// Three systems in a row, a - b - c, each with a centre (0) and gates named after the systems they lead to; a
/// fourth, d, names a but is not named back.
class RoutingTest : public StarSystemTest {
protected:
    RoutingTest() {
        WriteGates("a", {{"A to b", "b", 1e6}});
        WriteGates("b", {{"B to a", "a", 1e6}, {"B to c", "c", 2e6}});
        WriteGates("c", {{"C to b", "b", 1e6}});
        WriteGates("d", {{"D to a", "a", 1e6}});
        WriteClusters(
            "[far]\nsystem[] = map:/geog/far/a\nsystem[] = map:/geog/far/b\nsystem[] = map:/geog/far/c\n"
            "system[] = map:/geog/far/d\n");
    }
    ~RoutingTest() override { FcWorld::m_p_active_world = nullptr; }

    struct sGate {
        const char* name;
        const char* links;
        double x;
    };
    static void WriteGates(const std::string& system, std::initializer_list<sGate> gates) {
        WriteGates(system, std::vector<sGate>(gates));
    }
    static void WriteGates(const std::string& system, const std::vector<sGate>& gates) {
        FcSystemWriter file;
        file.bodies.push_back({.kind = 2, .name = system + " centre"});
        for (const sGate& gate : gates) {
            file.links[static_cast<uint32_t>(file.bodies.size())] = gate.links;
            file.bodies.push_back({.kind = 2, .name = gate.name, .position = {gate.x, 0, 0}});
        }
        WriteSystem("geog/far/" + system, file);
    }

    bool Load() { return cluster.Load("far"); }
    icSolarSystem* System(const char* name) { return cluster.FindSystem(FcString("far/") + name); }
    icLagrangePointWaypoint* Gate(const char* system, const char* name) {
        return FCast<icLagrangePointWaypoint>(
            System(system)->FindFirstSimWithNameAndClass(name, icLagrangePointWaypoint::StaticClassID()));
    }
    /// What the map should show between two systems: the best route's first jump leads from one into the other,
    /// between points that are both on the map.
    static bool LinkedByRoute(const icCluster& routing, icSolarSystem* a, icSolarSystem* b) {
        const icCluster::tRoute route = routing.FullLPointRoute(a, b, a->SystemCentre(), false);
        return route.Count() >= 2 && route[0]->World() == a && route[1]->World() == b && route[0]->IsVisibleOnMap() &&
               route[1]->IsVisibleOnMap();
    }
    /// Every ordered pair of the named systems whose map link differs from the route search's, as "a>c;".
    std::string MapLinksAgainstRoutes(std::initializer_list<const char*> names) {
        std::string wrong;
        for (const char* from : names) {
            for (const char* to : names) {
                const bool linked = cluster.AreDirectlyConnected(*System(from), *System(to));
                if (linked != (from != to && LinkedByRoute(cluster, System(from), System(to))))
                    wrong += std::string(from) + ">" + to + (linked ? "+" : "-") + ";";
            }
        }
        return wrong;
    }
    std::string Names(const icCluster::tRoute& route) {
        std::string names;
        for (const icLagrangePointWaypoint* point : route)
            names += std::string(point->Name()) + ";";
        return names;
    }

    icSaveGame save;
    icCluster cluster;
};

TEST_F(RoutingTest, GatesLinkToPartnersThatNameThemBackThenToTheirOwnSystem) {
    ASSERT_TRUE(Load());
    icLagrangePointWaypoint* to_c = Gate("b", "B to c");
    ASSERT_NE(to_c, nullptr);
    EXPECT_TRUE(to_c->IsInterstellar());
    ASSERT_EQ(to_c->Destinations().Count(), 3u);
    EXPECT_EQ(to_c->Destinations()[0], Gate("c", "C to b"));
    EXPECT_EQ(to_c->DestinationCount(), 0u);  // the names are gone once linked
    // d names a, but nothing in a names d.
    icLagrangePointWaypoint* from_d = Gate("d", "D to a");
    EXPECT_FALSE(from_d->IsInterstellar());
    EXPECT_EQ(from_d->Destinations().Count(), 1u);
    ASSERT_NE(cluster.LagrangePoints(System("b")), nullptr);
    EXPECT_EQ(cluster.LagrangePoints(System("b"))->Count(), 3u);
}

TEST_F(RoutingTest, RouteCrossesTheSystemsBetweenInTheFewestJumps) {
    ASSERT_TRUE(Load());
    const icCluster::tRoute route =
        cluster.FullLPointRoute(System("a"), System("c"), System("a")->SystemCentre(), false);
    EXPECT_EQ(Names(route), "A to b;B to a;B to c;C to b;");
    EXPECT_EQ(std::string(icCluster::DebugRouting(route)).substr(0, 32), "A to b [map:/geog/far/a] -> B to");
    EXPECT_TRUE(cluster.FullLPointRoute(System("a"), System("d"), System("a")->SystemCentre(), false).Count() == 0);
}

TEST_F(RoutingTest, VisitedSystemsBetweenAreSkippedWhenShortening) {
    ASSERT_TRUE(Load());
    save.SystemsVisited().Insert("map:/geog/far/b");
    const icCluster::tRoute route =
        cluster.FullLPointRoute(System("a"), System("c"), System("a")->SystemCentre(), true);
    EXPECT_EQ(Names(route), "A to b;C to b;");
}

TEST_F(RoutingTest, UnknownGateLeavesNoRoute) {
    save.SetKnown("map:/geog/far/b", 2, false);
    ASSERT_TRUE(Load());
    EXPECT_FALSE(Gate("b", "B to c")->IsKnown());
    EXPECT_EQ(cluster.FullLPointRoute(System("a"), System("c"), System("a")->SystemCentre(), false).Count(), 0u);
}

TEST_F(RoutingTest, SystemsAreDirectlyConnectedOnlyByOneJumpBetweenGatesOnTheMap) {
    ASSERT_TRUE(Load());
    EXPECT_TRUE(cluster.AreDirectlyConnected(*System("a"), *System("b")));
    EXPECT_FALSE(cluster.AreDirectlyConnected(*System("a"), *System("c")));
    EXPECT_FALSE(cluster.AreDirectlyConnected(*System("a"), *System("d")));
    Gate("b", "B to a")->SetMapVisibility(false);
    EXPECT_FALSE(cluster.AreDirectlyConnected(*System("a"), *System("b")));
}

TEST_F(RoutingTest, MapLinkFollowsTheUsableGateNearestTheCentre) {
    // e has two gates to f, at one and three million metres from its centre.
    WriteGates("e", {{"E near", "f", 1e6}, {"E far", "f", 3e6}});
    WriteGates("f", {{"F to e", "e", 1e6}});
    WriteClusters("[pair]\nsystem[] = map:/geog/far/e\nsystem[] = map:/geog/far/f\n");
    ASSERT_TRUE(cluster.Load("pair"));
    Gate("e", "E near")->SetMapVisibility(false);
    EXPECT_FALSE(cluster.AreDirectlyConnected(*System("e"), *System("f")));
    // Once the near gate is unknown, the far one carries the link.
    Gate("e", "E near")->SetUnknown();
    EXPECT_TRUE(cluster.AreDirectlyConnected(*System("e"), *System("f")));
    Gate("e", "E far")->SetMapVisibility(false);
    EXPECT_FALSE(cluster.AreDirectlyConnected(*System("e"), *System("f")));
}

TEST_F(RoutingTest, OfTwoGatesAsNearTheOneWhoseFirstJumpLeadsThereCarriesTheLink) {
    // Both gates of h are a million metres from its centre; the first jumps to j before i, the second only to i.
    WriteGates("h", {{"H to j and i", "j;i", 1e6}, {"H to i", "i", -1e6}});
    WriteGates("i", {{"I to h", "h", 1e6}});
    WriteGates("j", {{"J to h", "h", 1e6}});
    WriteClusters("[tie]\nsystem[] = map:/geog/far/h\nsystem[] = map:/geog/far/i\nsystem[] = map:/geog/far/j\n");
    ASSERT_TRUE(cluster.Load("tie"));
    EXPECT_TRUE(cluster.AreDirectlyConnected(*System("h"), *System("i")));
    Gate("h", "H to i")->SetMapVisibility(false);
    EXPECT_FALSE(cluster.AreDirectlyConnected(*System("h"), *System("i")));
    EXPECT_TRUE(cluster.AreDirectlyConnected(*System("h"), *System("j")));
}

TEST_F(RoutingTest, MapLinksAreTheFirstJumpsOfTheBestRoutes) {
    // Random clusters of four systems whose gates lie at few distances from the centre, so that ties are common, with
    // some gates hidden on the map or unknown: two systems are linked exactly when the best route's first jump, as
    // the full search finds it, leads from one to the other between gates on the map.
    constexpr int kSystems = 4;
    constexpr double kPlaces[] = {-2e6, -1e6, 1e6, 2e6};
    FcRandom random(7);
    for (int trial = 0; trial < 25; ++trial) {
        SCOPED_TRACE(trial);
        icCluster routing;
        std::string clusters = "[rand" + std::to_string(trial) + "]\n";
        std::vector<std::vector<std::string>> names(kSystems);
        for (int s = 0; s < kSystems; ++s) {
            const std::string system = "r" + std::to_string(trial) + "_" + std::to_string(s);
            clusters += "system[] = map:/geog/far/" + system + "\n";
            std::vector<std::string> links;
            const int gates = random.Int(1, 3);
            for (int g = 0; g < gates; ++g) {
                names[s].push_back("g" + std::to_string(g));
                std::string link;
                for (int k = random.Int(1, 2); k > 0; --k) {
                    const int to = (s + random.Int(1, kSystems - 1)) % kSystems;
                    link += (link.empty() ? "" : ";") + ("r" + std::to_string(trial) + "_" + std::to_string(to));
                }
                links.push_back(link);
            }
            std::vector<sGate> written;
            for (int g = 0; g < gates; ++g)
                written.push_back({names[s][g].c_str(), links[g].c_str(), kPlaces[random.Int(0, 3)]});
            WriteGates(system, written);
        }
        WriteClusters(clusters);
        ASSERT_TRUE(routing.Load(FcString(("rand" + std::to_string(trial)).c_str())));
        std::vector<icSolarSystem*> systems;
        for (int s = 0; s < kSystems; ++s) {
            systems.push_back(
                routing.FindSystem(FcString(("far/r" + std::to_string(trial) + "_" + std::to_string(s)).c_str())));
            ASSERT_NE(systems.back(), nullptr);
            for (const std::string& name : names[s]) {
                auto* gate = FCast<icLagrangePointWaypoint>(systems.back()->FindFirstSimWithNameAndClass(
                    name.c_str(), icLagrangePointWaypoint::StaticClassID()));
                ASSERT_NE(gate, nullptr);
                const int fate = random.Int(0, 7);
                if (fate == 0)
                    gate->SetMapVisibility(false);
                else if (fate == 1)
                    gate->SetUnknown();
            }
        }
        for (icSolarSystem* a : systems) {
            for (icSolarSystem* b : systems) {
                if (a == b)
                    continue;
                EXPECT_EQ(routing.AreDirectlyConnected(*a, *b), LinkedByRoute(routing, a, b))
                    << a->Name().CString() << " to " << b->Name().CString();
            }
        }
    }
}

TEST_F(RoutingTest, MapLinksFollowLinksAndPointsThatChangeAfterLoading) {
    ASSERT_TRUE(Load());
    const auto all = {"a", "b", "c", "d"};
    EXPECT_EQ(MapLinksAgainstRoutes(all), "");
    EXPECT_FALSE(cluster.AreDirectlyConnected(*System("a"), *System("c")));

    // A new link from a's gate to a point that is in no system yet leads nowhere.
    auto extra = std::make_unique<icLagrangePointWaypoint>();
    extra->SetName("C extra");
    extra->SetInterstellar(true);
    icLagrangePointWaypoint* extra_point = extra.get();
    Gate("a", "A to b")->AddDestination(extra_point);
    EXPECT_EQ(MapLinksAgainstRoutes(all), "");
    EXPECT_FALSE(cluster.AreDirectlyConnected(*System("a"), *System("c")));

    // Once the point is in c, a's gate leads straight there.
    System("c")->AddSim(extra.release());
    EXPECT_TRUE(cluster.AreDirectlyConnected(*System("a"), *System("c")));
    EXPECT_EQ(MapLinksAgainstRoutes(all), "");

    // A point of d linked to b's gate makes b lead into d, and leaving d takes that away again.
    icLagrangePointWaypoint* from_d = Gate("d", "D to a");
    Gate("b", "B to c")->AddDestination(from_d);
    EXPECT_TRUE(cluster.AreDirectlyConnected(*System("b"), *System("d")));
    EXPECT_EQ(MapLinksAgainstRoutes(all), "");
    System("d")->RemoveSim(from_d);
    EXPECT_FALSE(cluster.AreDirectlyConnected(*System("b"), *System("d")));
    System("d")->AddSim(from_d);
    EXPECT_EQ(MapLinksAgainstRoutes(all), "");

    // The extra point goes before the gate that names it.
    System("c")->RemoveSim(extra_point);
    EXPECT_EQ(MapLinksAgainstRoutes(all), "");
    delete extra_point;
}

TEST_F(RoutingTest, ADeletedGateLeavesNoLinkNamingItAndNoRouteThroughIt) {
    ASSERT_TRUE(Load());
    icLagrangePointWaypoint* b_to_c = Gate("b", "B to c");
    icLagrangePointWaypoint* c_centre = Gate("c", "c centre");
    ASSERT_EQ(Names(b_to_c->Destinations()), "C to b;b centre;B to a;");
    b_to_c->SetDestination(2);
    c_centre->SetDestination(0);
    // A copy keeps the links, and so loses them with the rest.
    const icLagrangePointWaypoint copy(*b_to_c);

    FiSim::Delete(Gate("c", "C to b"));
    // Nothing leads into c now, and neither the search nor the map reads the point that went.
    EXPECT_EQ(cluster.FullLPointRoute(System("a"), System("c"), System("a")->SystemCentre(), false).Count(), 0u);
    EXPECT_FALSE(cluster.AreDirectlyConnected(*System("b"), *System("c")));
    EXPECT_EQ(MapLinksAgainstRoutes({"a", "b", "c", "d"}), "");
    // The others keep their order, and the chosen destination follows its link or goes with it.
    EXPECT_EQ(Names(b_to_c->Destinations()), "b centre;B to a;");
    EXPECT_EQ(b_to_c->Destination(), Gate("b", "B to a"));
    EXPECT_EQ(Names(copy.Destinations()), "b centre;B to a;");
    EXPECT_EQ(c_centre->Destinations().Count(), 0u);
    EXPECT_EQ(c_centre->Destination(), nullptr);
    ASSERT_NE(cluster.LagrangePoints(System("c")), nullptr);
    EXPECT_EQ(Names(*cluster.LagrangePoints(System("c"))), "c centre;");

    // A system whose last point goes has none listed.
    FiSim::Delete(c_centre);
    EXPECT_EQ(cluster.LagrangePoints(System("c")), nullptr);
}

TEST_F(RoutingTest, TheSpecialGateIsForgottenOnceDeleted) {
    FcSystemWriter file;
    file.bodies.push_back({.kind = 2, .name = "centre"});
    file.bodies.push_back({.kind = 2, .name = icCluster::kSpecialLagrangePoint, .position = {1e6, 0, 0}});
    WriteSystem("geog/farreach/voroviriz", file);
    WriteClusters("[reach]\nsystem[] = map:/geog/farreach/voroviriz\n");
    ASSERT_TRUE(cluster.Load("reach"));
    icLagrangePointWaypoint* special = cluster.SpecialLagrangePoint();
    ASSERT_NE(special, nullptr);
    const FcWorld* system = special->World();
    FiSim::Delete(special);
    EXPECT_EQ(cluster.SpecialLagrangePoint(), nullptr);
    ASSERT_NE(cluster.LagrangePoints(system), nullptr);
    EXPECT_EQ(cluster.LagrangePoints(system)->Count(), 1u);
}

TEST_F(RoutingTest, RouteFromASimGivesTheFirstGateAndTheJumpFromIt) {
    ASSERT_TRUE(Load());
    icLagrangePointWaypoint* first = nullptr;
    icLagrangePointWaypoint* second = nullptr;
    EXPECT_TRUE(cluster.GetLPointRoute(System("a")->SystemCentre(), System("c")->SystemCentre(), first, second, false));
    EXPECT_EQ(first, Gate("a", "A to b"));
    EXPECT_EQ(second, Gate("b", "B to a"));
    EXPECT_FALSE(
        cluster.GetLPointRoute(System("a")->SystemCentre(), System("d")->SystemCentre(), first, second, false));
    EXPECT_EQ(first, nullptr);
    // Within a system that is not active, the sim flies straight there.
    EXPECT_TRUE(cluster.GetLPointRoute(System("b")->SystemCentre(), Gate("b", "B to c"), first, second, false));
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);
}

}  // namespace
