/*
 * Measures the processor's share of drawing a scene, since the device discards what it is sent.
 * One small model is written and loaded in memory, then shared by every ship node. Each iteration
 * adds the light and the ships to the graph again, renders it and ends the frame.
 */
#include <benchmark/benchmark.h>

#include "engine/graphics/nodes/LightNode.h"
#include "engine/graphics/nodes/ModelNode.h"
#include "engine/graphics/scene/SceneGraph.h"
#include "engine/utils/streams/MemoryFile.h"
#include "tests/support/Graphics.h"
#include "tools/writers/ModelWriter.h"

namespace {

void LoadShip(FcModel& model) {
    FcModelWriter ship;
    ship.AddPart({.name = "<glow channel=pulse1>", .glow = {.texture = "lamps"}}).AddBox({-1, -1, -1}, {1, 1, 1});
    const FtBytes bytes = ship.Bytes();
    FcMemoryFile file;
    // The file is given a bare pointer, so bytes has to live until Load has returned.
    file.Open(bytes.data(), FiFile::kRead, static_cast<uint32_t>(bytes.size()));
    model.Load(&file);
}

/// Prepares, builds and renders lit, glowing models that are all in view, on a device that does nothing.
void Render(benchmark::State& state) {
    constexpr int kRowLength = 100;

    const ScopedGraphics graphics;
    // Without this the device's recording would be part of the measured time.
    ScopedGraphics::Device().recording = false;
    FcGraphicsEngine::Instance().SetPinholeCamera({0, 0, -500}, {}, FcVector::AxisY(), 1);
    FcModel model;
    LoadShip(model);

    FcEnvelope steady;
    steady.AddKeyframe(0, 1, false);
    FcLightNode sun;
    sun.SetType(FcGraphicsEngine::LT_Distant);
    sun.SetIntensity(steady);

    std::vector<FcModelNode> ships(state.range(0));
    for (size_t i = 0; i < ships.size(); ++i) {
        ships[i].SetModel(&model);
        // Ship 250 stands at (50, 2, 0). Even 5000 ships fill only 100 x 50 units, well inside the
        // view from 500 away.
        ships[i].SetPosition(FcVector(i % kRowLength, i / kRowLength, 0));
    }

    FcSceneGraph graph;
    for (auto _ : state) {
        graph.Add(&sun);
        for (FcModelNode& ship : ships)
            graph.Add(&ship);
        graph.Render();
        graph.End();
    }
}

BENCHMARK(Render)->Name("scene/render")->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
