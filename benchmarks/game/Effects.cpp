#include <benchmark/benchmark.h>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/sim/world/World.h"
#include "game/world/effects/CapsuleSpaceAvatar.h"
#include "game/world/effects/VisualEffects.h"
#include "tests/plugins/vidcore7/Screen.h"
#include "tests/support/SteppedClock.h"
#include "tests/support/TestSim.h"

// The game's effects: the capsule tunnel against the same vertices drawn bare, and starting effects on a ship.

namespace {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;

/// Runs the device in a window and times frames until the last pixel is drawn.
class Frames {
public:
    bool Start(benchmark::State& state) {
        if (!m_screen.IsRunning()) {
            state.SkipWithError("The graphics device did not start");
            return false;
        }
        m_clock.StartTimers(std::chrono::milliseconds(16));
        FcGraphicsEngine::Instance().SetPinholeCamera({0, 0, -20000}, {0, 0, 0}, FcVector::AxisY(), 1.2f);
        FcGraphicsEngine::Instance().SetClipPlanes(1, 200000);
        return true;
    }

    void Time(benchmark::State& state, const std::function<void()>& draw) {
        const auto frame = [&] {
            m_clock.RunFrames(1, std::chrono::milliseconds(16));
            FcGraphicsEngine::Instance().BeginFrame();
            draw();
            FcGraphicsEngine::Instance().EndFrame();
            ScopedScreen::Finish();
        };
        frame();  // The first compiles the shaders.
        for (auto _ : state)
            frame();
    }

private:
    ScratchFolder m_folder;
    ScopedScreen m_screen{"vidcore7.fcGraphicsDeviceD3D", kWidth, kHeight, ScopedScreen::Kind::OnScreen};
    SteppedClock m_clock;
};

/// The tunnel's rings and ribbons, moved and drawn as in a frame of play.
void EffectsTunnel(benchmark::State& state) {
    Frames frames;
    if (!frames.Start(state))
        return;
    icCapsuleSpaceAvatar tunnel;
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    frames.Time(state, [&] {
        tunnel.Prepare();
        tunnel.Render(engine);
    });
}

/// What the tunnel sends, as one list of vertices that was worked out beforehand.
void BareTunnel(benchmark::State& state) {
    Frames frames;
    if (!frames.Start(state))
        return;
    // The rings twice and the three ribbons, in the order the tunnel sends them.
    FcArray<FcRenderTypes::sVertex> vertices;
    {
        icCapsuleSpaceAvatar tunnel;
        tunnel.Prepare();
        constexpr uint32_t kRings = icCapsuleSpaceAvatar::kRingCount;
        const auto add = [&](float x, float y, float z, float u, float v) {
            vertices.Add({x, y, z, {1, 0.5f, 0, 0.5f, u, v}});
        };
        for (const float scale : {1.0f, 1.07f}) {
            for (uint32_t i = 0; i + 1 < kRings; ++i) {
                const auto& near = tunnel.Ring((tunnel.Head() + i) % kRings);
                const auto& far = tunnel.Ring((tunnel.Head() + i + 1) % kRings);
                for (uint32_t k = 0; k <= icCapsuleSpaceAvatar::kRingPoints; ++k) {
                    const uint32_t point = k % icCapsuleSpaceAvatar::kRingPoints;
                    for (const auto* ring : {&near, &far})
                        add(scale * ring->points[point].x, scale * ring->points[point].y, ring->z,
                            ring->points[point].u, ring->v_shift);
                }
            }
        }
        for (int ribbon = 0; ribbon < 3; ++ribbon) {
            for (uint32_t i = 0; i < kRings; ++i) {
                const auto& ring = tunnel.Ring((tunnel.Head() + (i == 0 ? 0 : i - 1)) % kRings);
                add(ring.beam_x - ring.beam_half_width, ring.beam_y, ring.z, float(i % 2), 0);
                add(ring.beam_x + ring.beam_half_width, ring.beam_y, ring.z, float(i % 2), 1);
            }
        }
    }
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    FcRenderTypes::sPolygonState state_for_draw(FcRenderTypes::C_None, FcRenderTypes::B_OnePlusOne,
                                                FcRenderTypes::ZT_LessEqual, false, false, {});
    frames.Time(state, [&] {
        engine.SetPolygonState(state_for_draw);
        engine.SetIdentityTransform();
        engine.Begin(FcRenderTypes::PT_TriangleStrip);
        engine.AddVertices(vertices);
        engine.End();
    });
}

/// A thousand explosions, or a hundred, started on a ship close by and then cleared away. Every node takes an object
/// identifier, of which a process has some sixteen million, so the number of rounds is fixed.
void EffectsCreate(benchmark::State& state) {
    ScratchFolder folder;
    ScopedResources resources;
    WriteFile("sfx/explosion_high_0.lws", R"(LWSC
1

AddNullObject <node class=icShockwaveAvatar lifetime=1>
AddNullObject <node class=icAggressorAvatar>
ParentObject 1
AddNullObject <node class=icLDAAvatar>
ParentObject 1
)");
    icVisualEffects::Create();
    FcWorld world;
    world.SetAsActiveWorld();
    TestSim ship(100, 10);
    world.AddSim(&ship);
    ship.SetPosition({0, 0, 100});
    ship.AttachAvatar(std::make_unique<FcSceneNode>());

    const auto count = state.range(0);
    uint32_t made = 0;
    for (auto _ : state) {
        for (int64_t i = 0; i < count; ++i)
            icVisualEffects::Instance()->CreateEffect(icVisualEffects::LargeExplosion, ship, {}, {}, 1);
        made = ship.Avatar() ? ship.Avatar()->ChildCount() : 0;
        ship.Avatar()->DeleteAllChildren();
    }
    if (made != count)
        state.SkipWithError("The effects were not made");
    state.SetItemsProcessed(state.iterations() * count);
    world.RemoveSim(&ship);
    icVisualEffects::Destroy();
    FcWorld::m_p_active_world = nullptr;
}

}  // namespace

BENCHMARK(EffectsTunnel)->Name("effects/tunnel")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BareTunnel)->Name("bare/effects/tunnel")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(EffectsCreate)->Name("effects/create")->Arg(100)->Arg(1000)->Iterations(400)->Unit(benchmark::kMillisecond);
