#include "game/presentation/hud/core/HUD.h"

#include <benchmark/benchmark.h>

#include "engine/sim/world/World.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/presentation/hud/elements/ReferenceGrid.h"
#include "game/sims/ship/Ship.h"
#include "tests/game/support/SensedContact.h"
#include "tests/support/Files.h"
#include "tests/support/Graphics.h"
#include "tests/support/TestSim.h"

// The HUD's drawing, on a device that records what it is sent.

namespace {

/// The graphics engine on a recording device, with a camera at the origin looking along z.
class HUDScene {
public:
    HUDScene() {
        FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
        engine.SetPinholeCamera({0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 1.2f);
        engine.SetClipPlanes(1, 1e7f);
    }
    static void Forget() { ScopedGraphics::Device().Clear(); }

private:
    ScratchFolder m_folder;
    ScopedGraphics m_graphics;
};

/// A ship moving forward fast enough for every streak to be bright.
void Grid(benchmark::State& state) {
    HUDScene scene;
    std::unique_ptr<FiSim> ship = FiSim::Create(TestSim::WriteTemplate("ball"));
    ship->SetVelocity({40, 30, 600});
    icHUDReferenceGrid grid;
    for (auto _ : state) {
        grid.DrawFor(*ship, 1.0f / 60);
        HUDScene::Forget();
    }
}

/// The same lattice of streaks as one plain list of world lines, which the engine transforms itself: what the
/// grid's own projection, fading and feathering cost is measured against.
void BareGrid(benchmark::State& state) {
    HUDScene scene;
    const FcVector velocity{40, 30, 600};
    const FcVector streak = velocity * icHUDReferenceGrid::kStreakSeconds;
    const double spacing = icHUDReferenceGrid::Spacing(velocity.Length());
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    for (auto _ : state) {
        engine.Begin(FcGraphicsEngine::PT_Lines);
        for (int32_t a = 0; a < icHUDReferenceGrid::kPointsPerSide; ++a) {
            for (int32_t b = 0; b < icHUDReferenceGrid::kPointsPerSide; ++b) {
                for (int32_t c = 0; c < icHUDReferenceGrid::kPointsPerSide; ++c) {
                    const FcVector point(FcDoubleVector{(a - 4.5) * spacing, (b - 4.5) * spacing, (c - 4.5) * spacing});
                    engine.AddVertex(point);
                    engine.AddVertex(point - streak);
                }
            }
        }
        engine.End();
        HUDScene::Forget();
    }
}

/// The records of as many ships as the argument, spread ahead of the player's, all in view.
void Contacts(benchmark::State& state) {
    HUDScene scene;
    FcWorld world;
    world.SetAsActiveWorld();
    auto* player = new icShip;
    world.AddSim(player);
    icPlayerContactList contacts;
    contacts.SetShip(player);
    icHUD hud;
    std::vector<icShip*> others;
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto* ship = new icShip;
        world.AddSim(ship);
        ship->SetPosition({double(i % 20) * 40 - 400, double(i / 20) * 30 - 150, 2000 + double(i) * 5});
        others.push_back(ship);
    }
    contacts.PreProcess();
    for (const icShip* ship : others)
        contacts.Process(SensedContact(*ship, *player));
    contacts.PostProcess();
    for (auto _ : state)
        hud.UpdateContacts(contacts, *player);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(Grid)->Name("hud/grid");
BENCHMARK(Contacts)->Name("hud/contacts")->Arg(20)->Arg(200);
BENCHMARK(BareGrid)->Name("bare/hud/grid");

}  // namespace
