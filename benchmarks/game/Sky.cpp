#include <benchmark/benchmark.h>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/utils/maths/Random.h"
#include "game/world/sky/StarfieldAvatar.h"
#include "tests/plugins/vidcore7/Screen.h"
#include "tests/support/SteppedClock.h"

// The sky: a frame of the starfield as a system is entered, against the same stars sent as one bare point list.

namespace {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
constexpr int32_t kDimStars = 40000;

/// Runs the device in a window, with the camera at the centre of the star sphere, and times whole frames.
class SkyFrames {
public:
    bool Start(benchmark::State& state) {
        if (!m_screen.IsRunning()) {
            state.SkipWithError("The graphics device did not start");
            return false;
        }
        m_clock.StartTimers(std::chrono::milliseconds(16));
        Aim();
        return true;
    }

    static void Aim() {
        FcGraphicsEngine::Instance().SetPinholeCamera({0, 0, 0}, {0, 0, 1}, FcVector::AxisY(), 1.2f);
        FcGraphicsEngine::Instance().SetClipPlanes(0.1f, 1000);
    }

    void Time(benchmark::State& state, const std::function<void()>& draw) {
        const auto frame = [&] {
            m_clock.RunFrames(1, std::chrono::milliseconds(16));
            FcGraphicsEngine::Instance().BeginFrame();
            Aim();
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

/// A starfield of the full count, as the backdrop of a system makes it.
std::unique_ptr<icStarfieldAvatar> MakeStarfield() {
    icStarfieldAvatar::m_high_quality = true;
    icStarfieldAvatar::m_dim_star_count = kDimStars;
    auto starfield = std::make_unique<icStarfieldAvatar>();
    starfield->OnPropertiesChanged();
    return starfield;
}

void SkyStarfield(benchmark::State& state) {
    SkyFrames frames;
    if (!frames.Start(state))
        return;
    const std::unique_ptr<icStarfieldAvatar> starfield = MakeStarfield();
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    frames.Time(state, [&] {
        engine.SetIdentityTransform();
        starfield->Render(engine);
    });
    state.counters["dim_buckets"] = double(starfield->DimBucketsDrawn());
}

/// Every star of the same field, dim and bright, in one list of points.
void BareStarfield(benchmark::State& state) {
    SkyFrames frames;
    if (!frames.Start(state))
        return;
    FcArray<FcRenderTypes::sVertex> vertices;
    {
        FnRandom::SetSeed(uint32_t(icStarfieldAvatar::m_seed));
        for (int32_t i = 0; i < kDimStars + icStarfieldAvatar::m_bright_star_count; ++i) {
            const FcVector star = FnRandom::UnitVector() * icStarfieldAvatar::m_radius;
            vertices.Add({star.x, star.y, star.z, {1, 1, 1, 1, 0, 0}});
        }
    }
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    const FcRenderTypes::sPolygonState state_for_draw(FcRenderTypes::C_None, FcRenderTypes::B_AlphaPlusOne,
                                                      FcRenderTypes::ZT_None, false, false, {});
    frames.Time(state, [&] {
        engine.SetPolygonState(state_for_draw);
        engine.SetIdentityTransform();
        engine.Begin(FcRenderTypes::PT_Points);
        engine.AddVertices(vertices);
        engine.End();
    });
}

}  // namespace

BENCHMARK(SkyStarfield)->Name("sky/starfield")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BareStarfield)->Name("bare/sky/starfield")->UseRealTime()->Unit(benchmark::kMillisecond);
