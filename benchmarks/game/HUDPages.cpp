#include <chrono>
#include <cmath>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/frame/input/InputMapper.h"
#include "game/career/SaveGame.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/presentation/hud/pages/Starmap.h"
#include "game/sims/ship/Ship.h"
#include "game/world/system/Geography.h"
#include "game/world/system/SolarSystem.h"
#include "tests/support/Files.h"
#include "tests/support/Graphics.h"
#include "tests/support/SteppedClock.h"

// The HUD's big pages, drawn on a device that records what it is sent.

namespace {

/// A star system of that many bodies: a sun, planets on rings round it and ten moons to each planet, with the
/// player's ship beside the first planet.
class MapScene {
public:
    static constexpr uint32_t kMoonsPerPlanet = 10;
    static constexpr std::chrono::milliseconds kFrame{16};

    explicit MapScene(uint32_t bodies) {
        m_clock.StartTimers(kFrame);
        FcGraphicsEngine::Instance().SetPinholeCamera({0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 1.2f);
        m_system.SetName("map:/geog/bench/home");
        Add(0, 0, {});
        const uint32_t planets = std::max(1u, (bodies + kMoonsPerPlanet - 1) / (kMoonsPerPlanet + 1));
        int16_t index = 1;
        for (uint32_t p = 0; p < planets && uint32_t(index) < bodies; ++p) {
            const double angle = 2.399963 * p;
            const double radius = 1e9 * (1 + p);
            const FcDoubleVector planet{radius * std::cos(angle), 0, radius * std::sin(angle)};
            const int16_t planet_index = index;
            Add(index++, 0, planet);
            for (uint32_t m = 0; m < kMoonsPerPlanet && uint32_t(index) < bodies; ++m) {
                const double moon_angle = 0.6283 * m;
                const double moon_radius = 1e6 * (2 + m);
                Add(index++, planet_index,
                    planet + FcDoubleVector{moon_radius * std::cos(moon_angle), 0, moon_radius * std::sin(moon_angle)});
            }
        }
        m_ship = new icShip;
        m_system.PlaceSim(m_ship, FcDoubleVector{1e9 + 1e5, 0, 0});
        m_ship->AttachPilot(m_pilot.get());
        m_map.OnActivate();
    }
    ~MapScene() {
        m_ship->DetachPilot();
        m_pilot.reset();
        iiSim::SetPlayerPilot(nullptr);
        FcInputMapper::Destroy();
    }

    icHUDStarmap& Map() { return m_map; }
    void Step() { m_clock.RunFrames(1, kFrame); }

private:
    void Add(int16_t index, int16_t parent, const FcDoubleVector& position) {
        auto* body = new icGeography;
        body->SetGeographyIndexDirect(uint16_t(index));
        body->SetGeographyParentIndex(uint16_t(parent));
        m_system.AddSim(body);
        body->SetPosition(position);
    }

    SteppedClock m_clock;
    ScratchFolder m_folder;
    ScopedGraphics m_graphics;
    icSaveGame m_save;
    icSolarSystem m_system;
    icPlayerContactList m_list;
    std::unique_ptr<icPlayerPilot> m_pilot = std::make_unique<icPlayerPilot>();
    icShip* m_ship = nullptr;
    icHUDStarmap m_map;
};

/// One frame of the system view: every body marked, orbits merged and culled, labels faded by crowding.
void Map(benchmark::State& state) {
    MapScene scene(uint32_t(state.range(0)));
    // A second of frames, for the page to fade in.
    for (int frame = 0; frame < 70; ++frame) {
        scene.Step();
        scene.Map().DrawPage();
    }
    for (auto _ : state) {
        scene.Map().DrawPage();
        ScopedGraphics::Device().Clear();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(Map)->Name("hud/map")->Arg(200)->Arg(2000);
