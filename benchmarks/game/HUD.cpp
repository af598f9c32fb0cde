#include <benchmark/benchmark.h>

#include "game/presentation/hud/elements/ReferenceGrid.h"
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

BENCHMARK(Grid)->Name("hud/grid");
BENCHMARK(BareGrid)->Name("bare/hud/grid");

}  // namespace
