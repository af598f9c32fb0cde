/*
 * Writes a small cluster to map files, loads it, flies the player's ship in it and builds a HUD
 * over it, so that a page test starts with a running world. The constructor works from files to
 * cluster to ship to pilot to HUD. The destructor takes the HUD down first and then clears the
 * static state that would otherwise reach the next test. Tests open a page through its menu node,
 * and may replace the ship with another from SpawnIn.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/frame/input/InputMapper.h"
#include "engine/frame/input/InputMessages.h"
#include "game/career/SaveGame.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/presentation/hud/menu/MenuNode.h"
#include "game/world/cluster/Cluster.h"
#include "game/world/factions/Factions.h"
#include "game/world/system/Geography.h"
#include "game/world/system/LagrangePoint.h"
#include "game/world/system/SolarSystem.h"
#include "tests/game/support/ShipFixture.h"
#include "tests/support/FakeSoundDevice.h"
#include "tools/writers/SystemWriter.h"

/// A cluster of two systems, home and away, joined by a pair of Lagrange points, with the player's fighter in home
/// and a HUD on a 640 by 480 screen that holds the three big pages. Home has a sun (0), two planets (1 and 3), a
/// moon of the first (2) and the point to away (4).
class PagesFixture : public ShipFixture {
protected:
    static constexpr double kPlanetOne = 1e7;
    // The moon is 2e5 past its planet on the same axis, at 10,200,000. The player starts 1e5 short
    // of the planet, at 9,900,000, so the planet lies between the two.
    static constexpr double kMoon = 1e7 + 2e5;
    static constexpr double kPlanetTwo = 3e7;
    static constexpr double kGate = -2e7;

    PagesFixture() {
        FcSystemWriter home;
        home.bodies.push_back({.kind = 5, .name = "Home Sun"});
        home.bodies.push_back({.kind = 0, .name = "Planet One", .position = {kPlanetOne, 0, 0}});
        home.bodies.push_back({.kind = 0, .name = "Moon A", .position = {kMoon, 0, 0}, .parent = 1});
        home.bodies.push_back({.kind = 0, .name = "Planet Two", .position = {0, 0, kPlanetTwo}});
        // The key is the index of the body pushed next: four bodies are already in, so the point
        // becomes body 4. A body inserted above it shifts the index, and the key must follow.
        home.links[4] = "away";
        home.bodies.push_back({.kind = 2, .name = "Home to away", .position = {kGate, 0, 0}});
        WriteFile("geog/test/home.map", home.Bytes());
        FcSystemWriter away;
        away.bodies.push_back({.kind = 5, .name = "Away Sun"});
        away.links[1] = "home";
        away.bodies.push_back({.kind = 2, .name = "Away to home", .position = {1e7, 0, 0}});
        WriteFile("geog/test/away.map", away.Bytes());
        WriteFile("geog/test/empty.map", FcSystemWriter{}.Bytes());
        // Each system is paired with the map_coords line after it. Away at (3, 4, 0) is 5 from
        // home on the cluster map, and a third system without bodies lies 3 to the other side.
        WriteFile("geog/clusters.ini",
                  "[test]\nsystem[] = map:/geog/test/home\nmap_coords[] = (0, 0, 0)\n"
                  "system[] = map:/geog/test/away\nmap_coords[] = (3, 4, 0)\n"
                  "system[] = map:/geog/test/empty\nmap_coords[] = (-3, 0, 0)\n");
        EXPECT_TRUE(cluster.Load("test"));
        home_system = cluster.FindSystem("map:/geog/test/home");
        away_system = cluster.FindSystem("map:/geog/test/away");
        cluster.SetActiveSystem(home_system);
        own = &SpawnIn(*home_system, {kPlanetOne - 1e5, 0, 0});
        own->AttachPilot(pilot.get());
        pilot->DisableInput(false);  // as the flight begins
        icHUD::SetElementNames({"icHUDStarmap", "icHUDEngineering", "icHUDTargetMFD"});
        hud = std::make_unique<icHUD>();
    }
    ~PagesFixture() override {
        hud.reset();
        icHUD::SetElementNames({});
        // The fixture owns the pilot, not the ship, so the ship lets go of it before it is
        // destroyed. A test may leave own null.
        if (own)
            own->DetachPilot();
        pilot.reset();
        list.reset();
        iiSim::SetPlayerPilot(nullptr);
        FcInputMapper::Destroy();
        FcWorld::m_p_active_world = nullptr;
    }

    icShip& SpawnIn(icSolarSystem& system, const FcDoubleVector& position, const char* request = "ini:/ships/fighter") {
        std::unique_ptr<FiSim> sim = FiSim::Create(request);
        auto* ship = FCast<icShip>(sim.get());
        // The system takes over the sim here. The pointer from FCast is not checked, so the
        // request must name a template whose class is an icShip.
        system.PlaceSim(sim.release(), position);
        return *ship;
    }

    template <typename T>
    T& Page() {
        // The result is dereferenced unchecked, so T must be among the names the constructor gave
        // to SetElementNames.
        return *static_cast<T*>(hud->FindElement(T::StaticClassID()));
    }
    /// Opens the page as its node would, with the menu open at the root first.
    template <typename T>
    T& Open() {
        T& page = Page<T>();
        hud->OpenMenu();
        // An ASSERT cannot be used in a function that returns a value, hence the EXPECT followed
        // by a test of the node.
        EXPECT_NE(page.Node(), nullptr);
        if (page.Node())
            page.Node()->Activate();
        return page;
    }

    icGeography* Body(const char* name) const {
        for (FiSim* sim : home_system->Sims()) {
            if (sim->Name() == name)
                return FCast<icGeography>(sim);
        }
        return nullptr;
    }

    /// "valid", "invalid" and "target" for the HUD's cues, in the order they played.
    std::vector<std::string> Cues() {
        std::vector<std::string> cues;
        for (const std::string& request : sound->played) {
            // The slash matters: without it "invalid_input" would end with "valid_input" too and
            // count as valid.
            if (request.ends_with("/valid_input"))
                cues.push_back("valid");
            else if (request.ends_with("/invalid_input"))
                cues.push_back("invalid");
            else if (request.ends_with("/target_changed"))
                cues.push_back("target");
        }
        // Emptied so that the next call returns just the cues played after this one.
        sound->played.clear();
        return cues;
    }

    ScopedDevice<FakeSoundDevice> sound;
    icSaveGame save;
    icFactions factions;
    icCluster cluster;
    icSolarSystem* home_system = nullptr;
    icSolarSystem* away_system = nullptr;
    std::unique_ptr<icPlayerContactList> list = std::make_unique<icPlayerContactList>();
    std::unique_ptr<icPlayerPilot> pilot = std::make_unique<icPlayerPilot>();
    icShip* own = nullptr;
    std::unique_ptr<icHUD> hud;
};
