// The game's own content, as the bake makes it, read through the game's loaders: a template, scene, model or
// table that is missing or unreadable fails here rather than in a player's first flight.

#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/graphics/font/Font.h"
#include "engine/graphics/loader/Scene.h"
#include "engine/graphics/model/Model.h"
#include "engine/graphics/nodes/DetailLevelNode.h"
#include "engine/graphics/nodes/DetailSwitchNode.h"
#include "engine/graphics/nodes/ModelNode.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/resources/media/Waveform.h"
#include "engine/sim/collision/HullCollider.h"
#include "engine/sim/collision/HullMesh.h"
#include "engine/sim/world/World.h"
#include "game/career/SaveGame.h"
#include "game/sims/objects/CargoPod.h"
#include "game/sims/ordnance/Blast.h"
#include "game/sims/ordnance/Missile.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/CPU.h"
#include "game/sims/systems/CapsuleDrive.h"
#include "game/sims/systems/Drive.h"
#include "game/sims/systems/Reactor.h"
#include "game/sims/systems/Sensor.h"
#include "game/sims/systems/Thrusters.h"
#include "game/sims/weapons/Gun.h"
#include "game/sims/weapons/MissileMagazine.h"
#include "game/world/cluster/Cluster.h"
#include "game/world/factions/Factions.h"
#include "game/world/system/AsteroidBelt.h"
#include "game/world/system/LagrangePoint.h"
#include "game/world/system/Planet.h"
#include "game/world/system/PlanetProperties.h"
#include "game/world/system/SolarSystem.h"
#include "game/world/system/Station.h"
#include "game/world/system/Sun.h"
#include "tests/game/support/ContentWorld.h"
#include "tests/game/support/GameContent.h"
#include "tests/support/Graphics.h"
#include "tests/support/SteppedClock.h"

namespace {

/// Below this a side of a ship is too short for the flight model to turn it.
constexpr float kShortestSide = 2.5f;
// One simulated step. At 100 ms each, ten steps make a second of world time.
constexpr std::chrono::milliseconds kFrame{100};
/// Twenty seconds of fire, far more than a fight of two ships at close range needs.
constexpr int kFramesToKill = 200;
// Half a turn in radians.
constexpr float kHalfTurn = 3.14159265f;

// Adds to the baked-content fixture the helpers that the tests share: stepping time, making a sim
// of an expected type, and searching its subsims, its avatar's scene tree and the gates between
// systems.
class GameContentTest : public BakedContentTest {
protected:
    // The clock moves first, so that the world's tick sees the 100 ms that have just passed.
    void Tick() {
        clock.RunFrames(1, kFrame);
        world->Tick();
    }

    // Makes a sim from its template and hands it over as the type the test expects. A template
    // that makes another type gives null, and the local pointer then destroys the sim.
    template <typename T>
    static std::unique_ptr<T> Make(const char* request) {
        std::unique_ptr<FiSim> sim = FiSim::Create(FcString(request));
        if (!FCast<T>(sim.get()))
            return nullptr;
        // The cast is sound because the type was checked above. Release passes ownership from the
        // base pointer to the typed one, so that there is one owner throughout.
        return std::unique_ptr<T>(static_cast<T*>(sim.release()));
    }

    // Gathers the subsims of one type in the order the sim holds them. The pointers are borrowed
    // and last no longer than the sim that owns them.
    template <typename T>
    static std::vector<T*> SubsimsOf(const FiSim& sim) {
        std::vector<T*> found;
        for (FcSubsim* subsim : sim.SubsimArray())
            if (auto* typed = FCast<T>(subsim))
                found.push_back(typed);
        return found;
    }

    /// The detail levels under the avatar's first detail switch, each with how many model surfaces it shows.
    static std::vector<size_t> DetailLevels(const FiSceneNode& node) {
        // The search ends at a switch, and each detail level below it gives one entry with the
        // surfaces of its whole subtree. Children of the switch that are not detail levels are
        // passed over.
        if (FCast<FcDetailSwitchNode>(&node)) {
            std::vector<size_t> levels;
            for (FiSceneNode* child : node.ChildNodes())
                if (FCast<FcDetailLevelNode>(child))
                    levels.push_back(Surfaces(*child));
            return levels;
        }
        // Goes depth first and takes the first child that yields levels. A switch without any
        // level gives an empty list, so the search carries on with the next sibling.
        for (FiSceneNode* child : node.ChildNodes())
            if (std::vector<size_t> levels = DetailLevels(*child); !levels.empty())
                return levels;
        return {};
    }
    // Adds up the node's own surfaces and those of its descendants. A model node that holds no
    // model adds nothing, so a level whose models failed to load counts as zero.
    static size_t Surfaces(const FiSceneNode& node) {
        size_t count = 0;
        if (const auto* model = FCast<FcModelNode>(&node); model && model->Model())
            count += model->Model()->Surfaces().Count();
        for (FiSceneNode* child : node.ChildNodes())
            count += Surfaces(*child);
        return count;
    }

    // Compares by identity: a destination counts when it is the very object that the other system
    // holds, not one that merely has the same name. One such destination is enough.
    static bool LeadsInto(const icLagrangePointWaypoint& gate, const icSolarSystem& system) {
        for (const icLagrangePointWaypoint* to : gate.Destinations())
            for (const FiSim* sim : system.Sims())
                if (sim == to)
                    return true;
        return false;
    }
};

TEST_F(GameContentTest, EveryShipFliesFightsAndSeesWithAModelOfThreeDetailLevels) {
    // What each template must give: its request, the type it reports and the exact number of
    // cannons.
    struct sShip {
        const char* request;
        iiSim::eType type;
        size_t cannons;
    };
    const sShip kShips[] = {
        {"ini:/ships/kestrel", iiSim::T_Fighter, 2},
        {"ini:/sims/ships/multiplayer/grey_skua", iiSim::T_Fighter, 2},
        {"ini:/ships/raider", iiSim::T_Fighter, 2},
        {"ini:/ships/corvette", iiSim::T_Corvette, 4},
    };
    for (const sShip& expected : kShips) {
        SCOPED_TRACE(expected.request);
        const std::unique_ptr<icShip> ship = Make<icShip>(expected.request);
        ASSERT_NE(ship, nullptr);
        EXPECT_EQ(ship->Type(), expected.type);
        for (const bool present : {ship->Reactor() != nullptr, ship->Drive() != nullptr, ship->Thrusters() != nullptr,
                                   ship->Sensor() != nullptr, ship->CPU() != nullptr, ship->CapsuleDrive() != nullptr})
            EXPECT_TRUE(present);

        // The size comes from the collision hull, and the turn rates from the size.
        const auto* hull = FCast<FcHullCollider>(ship->Collider());
        // Stops the test here, since the next line reads through the pointer.
        ASSERT_NE(hull, nullptr);
        EXPECT_NE(hull->Mesh(), nullptr);
        EXPECT_GT(ship->Width(), kShortestSide);
        EXPECT_GT(ship->Height(), kShortestSide);
        EXPECT_GT(ship->Length(), kShortestSide);

        const std::vector<icCannon*> cannons = SubsimsOf<icCannon>(*ship);
        EXPECT_EQ(cannons.size(), expected.cannons);
        for (const icCannon* cannon : cannons) {
            EXPECT_NE(cannon->Projectile(), nullptr);
            // Placed at the muzzles of the model, not in the middle of the ship.
            EXPECT_GT(cannon->Position().Length(), 1.0f);
        }
        // A ship carries exactly one magazine, and the count is asserted before the first element
        // is used. The magazine names its projectile by template, so that template is made as
        // well, to show that the launcher leads to a missile that loads.
        const std::vector<icMissileMagazine*> magazines = SubsimsOf<icMissileMagazine>(*ship);
        ASSERT_EQ(magazines.size(), 1u);
        EXPECT_GT(magazines[0]->AmmoCount(), 0u);
        EXPECT_NE(Make<icMissile>(magazines[0]->ProjectileTemplate().CString()), nullptr);

        ASSERT_NE(ship->Avatar(), nullptr);
        // Three levels are expected, and each must show at least one surface. With an empty level
        // the ship would vanish at the distances where that level is drawn.
        const std::vector<size_t> levels = DetailLevels(*ship->Avatar());
        ASSERT_EQ(levels.size(), 3u);
        for (const size_t surfaces : levels)
            EXPECT_GT(surfaces, 0u);
    }
}

// The act makes its ships by template name in the middle of a new game, where a name that the content does not
// hold leaves the player with no ship, and so with no HUD.
TEST_F(GameContentTest, EveryShipThatTheSinglePlayerActNamesIsInTheContent) {
    // Reads the act's script as text, so a ship name added there is checked without a second list
    // to keep up to date.
    const std::string script = ReadFile(std::string(ZELK_CONTENT_PACKAGES) + "/iFarReachAct.script");
    // Matches a string instruction whose text starts with ini:/ and captures what lies between the
    // quotes. From newstr "ini:/ships/raider" it takes ini:/ships/raider.
    const std::regex template_name("newstr \"(ini:/[^\"]+)\"");
    int templates = 0;
    for (auto match = std::sregex_iterator(script.begin(), script.end(), template_name);
         match != std::sregex_iterator(); ++match, ++templates)
        EXPECT_NE(Make<icShip>((*match)[1].str().c_str()), nullptr) << (*match)[1].str();
    // Guards the loop itself: if the pattern stopped matching, the loop would check nothing and
    // still pass. A change in how many templates the script names has to be made here too.
    EXPECT_EQ(templates, 3);
}

// Fires the real weapons in a running world, so that cannon, bolt, collision hull and hit points
// are tested together. The fight has two parts, and the fighter of the first is the target of the
// second.
TEST_F(GameContentTest, TheFightersCannonsKillARaiderAndTheCorvettesHurtTheFighter) {
    clock.StartTimers(kFrame);
    world->Start();
    // Makes a ship and puts it in the world. The local pointer gives up ownership after the
    // placing, so that leaving the lambda does not destroy a ship that the world now holds. The
    // returned reference lets the test go on steering it.
    auto place = [&](const char* request, const FcDoubleVector& at) -> icShip& {
        std::unique_ptr<icShip> ship = Make<icShip>(request);
        EXPECT_NE(ship, nullptr) << request;
        world->PlaceSim(ship.get(), at);
        return *ship.release();
    };
    icShip& kestrel = place("ini:/ships/kestrel", {});
    icShip& raider = place("ini:/ships/raider", {0, 0, 500});
    for (icCannon* cannon : SubsimsOf<icCannon>(kestrel)) {
        // Automatic mode leaves the firing to the cannon as the world ticks, so the test pulls no
        // trigger itself.
        cannon->SetMode(iiWeapon::M_Automatic);
        cannon->SetTarget(raider.ID());
    }
    // The bolts knock the raider about, so it is held where the fixed guns point, as a pilot would keep it there.
    for (int frame = 0; frame < kFramesToKill && !raider.IsKilled(); ++frame) {
        // Both are reset before each tick. Putting back the position alone would leave the speed
        // from earlier hits, which would carry the raider out of the line of fire during the tick.
        raider.SetPosition({0, 0, 500});
        raider.SetVelocity({});
        Tick();
    }
    // The loop ends at the kill or after 200 frames, so this tells the two apart and prints the
    // hit points that were left.
    EXPECT_TRUE(raider.IsKilled()) << raider.HitPoints();

    // The corvette's heavy guns hurt the fighter that sits before them, and do not kill it at once.
    icShip& warden = place("ini:/ships/corvette", {0, 0, 2000});
    // Ships point along positive z when placed, as the fighter's hits on the raider at z 500 show.
    // The corvette stands at z 2000 with the fighter at the origin, so it is turned about y to
    // face back down the axis.
    warden.SetOrientation(FcUnitQuaternion::FromAxisAngle(FcVector::AxisY(), kHalfTurn));
    for (icCannon* cannon : SubsimsOf<icCannon>(warden)) {
        cannon->SetMode(iiWeapon::M_Automatic);
        cannon->SetTarget(kestrel.ID());
    }
    // The loop stops at the first tick that lowers the hit points. Comparing floats exactly works
    // here because an untouched value stays equal to its copy. The check that the fighter lives
    // therefore looks at it just after the first damage, not after twenty seconds of fire.
    const float whole = kestrel.HitPoints();
    for (int frame = 0; frame < kFramesToKill && kestrel.HitPoints() == whole; ++frame)
        Tick();
    EXPECT_LT(kestrel.HitPoints(), whole);
    EXPECT_FALSE(kestrel.IsKilled());
}

TEST_F(GameContentTest, TheCargoPodAndTheBlastsAreThere) {
    const std::unique_ptr<icCargoPod> pod = Make<icCargoPod>("ini:/sims/objects/cargo_pod");
    ASSERT_NE(pod, nullptr);
    EXPECT_NE(pod->Avatar(), nullptr);
    EXPECT_GT(pod->Length(), kShortestSide);
    for (const char* request :
         {"ini:/sims/explosions/reactor_explosion", "ini:/sims/explosions/missile_antimatter_explosion",
          "ini:/sims/explosions/ldsi_missile_explosion", "ini:/sims/explosions/harmless_shockwave_explosion",
          "ini:/sims/explosions/alien_explosion"}) {
        // Each explosion must load as a shockwave, and its lifetime must be above zero for the
        // blast to last at all.
        const std::unique_ptr<icShockwave> wave = Make<icShockwave>(request);
        ASSERT_NE(wave, nullptr) << request;
        EXPECT_GT(wave->Lifetime(), 0) << request;
    }
}

// Loads the whole cluster, since the gates are joined across systems and one system alone could
// not show that. Each system is checked in turn against the other, which tests the joining from
// both sides.
TEST_F(GameContentTest, TheFarReachIsTwoSystemsJoinedBothWaysEachWithItsBodiesAndLights) {
    icCluster cluster;
    ASSERT_TRUE(cluster.Load("farreach"));
    const char* const kSystems[] = {"map:/geog/farreach/voroviriz", "map:/geog/farreach/ossian"};
    for (const char* name : kSystems) {
        SCOPED_TRACE(name);
        icSolarSystem* system = cluster.FindSystem(name);
        ASSERT_NE(system, nullptr);
        // Compares pointers, not text. That holds because the loop's name is copied from this same
        // array.
        const icSolarSystem* elsewhere = cluster.FindSystem(name == kSystems[0] ? kSystems[1] : kSystems[0]);
        ASSERT_NE(elsewhere, nullptr);
        int suns = 0;
        int ringed_worlds = 0;
        int worlds_with_air = 0;
        int stations = 0;
        int spewers = 0;
        int belts = 0;
        int gates = 0;
        // A single pass sorts the sims into counters. Each term adds 0 or 1, and one sim may add
        // to several: a station with a spewer counts both as a station and as a spewer.
        for (FiSim* sim : system->Sims()) {
            suns += FCast<icSun>(sim) ? 1 : 0;
            const auto* planet = FCast<icPlanet>(sim);
            // A ringed body never has air, so the air is another world's.
            ringed_worlds += planet && planet->BodyType() == icPlanet::kRingedBody && planet->NumberOfRings() > 0;
            // Air needs both a strength above zero and an atmosphere index, where a negative index
            // means none.
            worlds_with_air += planet && planet->AtmosphereStrength() > 0 && planet->AtmosphereIndex() >= 0;
            const auto* station = FCast<icStation>(sim);
            stations += station ? 1 : 0;
            spewers += station && station->HasSpewer() ? 1 : 0;
            belts += FCast<icAsteroidBelt>(sim) ? 1 : 0;
            // Once the cluster has joined them, a gate leads to a point of the other system.
            if (const auto* gate = FCast<icLagrangePointWaypoint>(sim))
                gates += LeadsInto(*gate, *elsewhere) ? 1 : 0;
        }
        EXPECT_EQ(suns, 1);
        EXPECT_GE(ringed_worlds, 1);
        EXPECT_GE(worlds_with_air, 1);
        EXPECT_GE(stations, 1);
        // A station pushes its cargo pods out through the ports round its cargo bay.
        EXPECT_GE(spewers, 1);
        EXPECT_GE(belts, 1);
        // Two gates of this system must lead to the other. A gate whose destination was not joined
        // is not counted, so a broken link shows up as a smaller number.
        EXPECT_EQ(gates, 2);

        // The backdrop lies beside the system file, with the lights that the sky looks for.
        FcScene backdrop;
        // Drops the three letters of the map scheme and puts lws in their place:
        // map:/geog/farreach/ossian becomes lws:/geog/farreach/ossian.
        ASSERT_TRUE(backdrop.Load(FcString("lws") + FcString(name).Mid(3)));
        int lights = 0;
        for (const char* light : {"<star>", "<fill>"})
            lights += backdrop.FindElement(light) ? 1 : 0;
        // Both lights are needed, and as each name adds at most one, a count of 2 means that both
        // were found.
        EXPECT_EQ(lights, 2);
    }
}

TEST_F(GameContentTest, EveryPlanetHasItsThreeModelsAndItsTextures) {
    icPlanetProperties planets;
    // The model is asserted before its surfaces are read, and the level is printed to tell which
    // of them is at fault.
    for (int32_t level = 0; level < int32_t(icPlanetProperties::kDetailLevels); ++level) {
        const FcModel* model = planets.Model(level, false);
        ASSERT_NE(model, nullptr) << level;
        EXPECT_FALSE(model->Surfaces().IsEmpty()) << level;
    }
    // The switch holds the boundaries between neighbouring levels, so there is one fewer than
    // there are levels: three models need two.
    EXPECT_EQ(planets.DetailSwitch().Count(), icPlanetProperties::kDetailLevels - 1);
    for (const auto* textures : {&planets.RockyTextures(), &planets.GassyTextures(), &planets.AtmosphereTextures()}) {
        // An empty list would pass the loop below without a single check, so it is refused first.
        ASSERT_FALSE(textures->IsEmpty());
        for (const auto& texture : *textures)
            EXPECT_NE(texture.Get(), nullptr);
    }
}

TEST_F(GameContentTest, EveryFileThatTheGameAsksForByNameIsThereAndReadable) {
    // Fonts go through the resource manager's loader, so a file that is there but cannot be parsed
    // fails as well.
    for (const char* request :
         {"font:/fonts/ocrb_8pt", "font:/fonts/ocrb_10pt", "font:/fonts/ocrb_18pt", "font:/fonts/handelgothicbt_7pt",
          "font:/fonts/handelgothicbt_8pt", "font:/fonts/square721bdexbt_8pt", "font:/fonts/square721bdexbt_19pt"})
        EXPECT_NE(FcResourceManager::Instance().Load<FcFont>(request), nullptr) << request;
    for (const char* request : {"sound:/audio/music/loading",
                                "sound:/audio/gui/bar_grow",
                                "sound:/audio/gui/bar_shrink",
                                "sound:/audio/gui/sample_speech",
                                "sound:/audio/weapons/plasma_cannon",
                                "sound:/audio/weapons/heavy_cannon",
                                "sound:/audio/weapons/missile_launch",
                                "sound:/audio/explosions/large",
                                "sound:/audio/explosions/small",
                                "sound:/audio/explosions/impact",
                                "sound:/audio/explosions/reactor",
                                "sound:/audio/engines/fighter",
                                "sound:/audio/engines/corvette",
                                "sound:/audio/engines/missile",
                                "sound:/audio/sfx/capsule_tunnel_drone",
                                "sound:/audio/hud/valid_input",
                                "sound:/audio/hud/invalid_input",
                                "sound:/audio/hud/target_changed",
                                "sound:/audio/hud/missile_warning",
                                "sound:/audio/hud/klaxon",
                                "sound:/audio/hud/ping",
                                "sound:/audio/gui/camera_change",
                                "sound:/audio/music/farreach"}) {
        // A sound must load and also hold samples, since an empty waveform would load and play as
        // silence.
        const FcWaveform* sound = FcResourceManager::Instance().Load<FcWaveform>(request);
        ASSERT_NE(sound, nullptr) << request;
        EXPECT_GT(sound->Size(), 0u) << request;
    }
    // These are only looked up, not parsed, so this part shows that the files are present and says
    // nothing of their contents.
    for (const char* request :
         {"csv:/text/gui", "csv:/text/input", "csv:/text/ldsi", "csv:/text/clusters", "csv:/text/faction_names",
          "csv:/text/geog/voroviriz", "csv:/text/geog/ossian", "ini:/fields/asteroid", "ini:/fields/debris",
          "ini:/audio/sfx/capsule_entry", "ini:/audio/sfx/capsule_tunnel", "ini:/subsims/dockports/refuel_port",
          "ini:/subsims/dockports/spewer_cargo_port_only"})
        EXPECT_NE(FcResourceManager::Instance().FindFile(request), nullptr) << request;
    // Textures are the graphics device's to read, so only their files are looked for.
    for (const char* path : {"images/gui/gui", "images/gui/gui_alphamaps", "images/gui/shady_bar", "images/sfx/cloud",
                             "images/debug/triangle"})
        EXPECT_GT(ReadFile(BesideProgram("../content/") + path + ".ztc").size(), 0u) << path;

    // The field descriptions name the rocks and the wreckage that fill them.
    for (const char* request : {"ini:/sims/fields/rock", "ini:/sims/fields/wreckage"}) {
        // Made as a plain sim, because all that matters here is that the template loads and brings
        // a model to draw.
        const std::unique_ptr<FiSim> filler = FiSim::Create(request);
        ASSERT_NE(filler, nullptr) << request;
        EXPECT_NE(filler->Avatar(), nullptr) << request;
    }
}

}  // namespace
