/*
 * Times complete frames on a real device, from BeginFrame until the device has finished. One
 * benchmark draws a hundred prepared meshes, the other two thousand single quads, so they weigh
 * large batches against many small calls. Each builds its own Frames, calls Start and gives up if
 * that fails, sets the camera and state once on the shared graphics engine, and then hands its
 * drawing to Time as a function.
 */
#include <benchmark/benchmark.h>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "tests/plugins/vidcore7/Screen.h"
#include "tests/plugins/vidcore7/Shapes.h"

// Whole frames of 1024 x 768 through the graphics engine and the device's module, at the default settings.

namespace {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;

/// Runs the device with a bilinear texture of 256 x 256, and times frames until the last pixel is drawn.
class Frames {
public:
    // The caller must return when this gives false: Time draws a frame ahead of the timing loop,
    // and would do so even for a skipped run.
    bool Start(benchmark::State& state) {
        if (!m_screen.IsRunning()) {
            state.SkipWithError("The graphics device did not start");
            return false;
        }
        // The multiplier is odd and the product wraps at 32 bits, so the 65536 texels all get
        // different values.
        m_texture = PaintTexture("noise", 256, 256, [](uint32_t x, uint32_t y) { return (y * 256 + x) * 2654435761u; });
        m_texture.m_filter = FcRenderTypes::TF_Linear;
        return true;
    }

    const FcRenderTypes::sTexture& Texture() const { return m_texture; }

    static void Time(benchmark::State& state, const std::function<void()>& draw) {
        const auto frame = [&] {
            FcGraphicsEngine::Instance().BeginFrame();
            draw();
            FcGraphicsEngine::Instance().EndFrame();
            // Waits inside the timed part; otherwise a frame would count only the work of
            // submitting it.
            ScopedScreen::Finish();
        };
        frame();  // The first compiles the shaders.
        for (auto _ : state)
            frame();
    }

private:
    // Members are destroyed in reverse order, so the texture goes before the screen, and the
    // screen before the folder.
    ScratchFolder m_folder;
    ScopedScreen m_screen{"vidcore7.fcGraphicsDeviceD3D", kWidth, kHeight, ScopedScreen::Kind::OnScreen};
    FcRenderTypes::sTexture m_texture;
};

/// A hundred lit, textured, depth-tested surfaces of 512 triangles each tile the frame.
void RenderSurfaces(benchmark::State& state) {
    constexpr uint32_t kTilesAcross = 10;
    constexpr uint32_t kCells = 16;
    constexpr float kTileWidth = 2.0f / kTilesAcross;
    // Ten tiles of 0.2 by 0.15 cover 2 by 1.5 units, the 4:3 shape of the frame.
    constexpr float kTileHeight = kTileWidth * kHeight / kWidth;

    Frames frames;
    if (!frames.Start(state))
        return;
    const auto tile = [](float u, float v) {
        // The tile hangs down from its top left corner, and its normal points along -z, towards
        // the camera.
        return sMeshVertex{{u * kTileWidth, -v * kTileHeight, 0}, {0, 0, -1}, u, v};
    };
    // Declared after frames, so that the surfaces are destroyed while the device still exists.
    std::vector<std::unique_ptr<FiSurface>> surfaces;
    for (uint32_t i = 0; i < kTilesAcross * kTilesAcross; ++i)
        surfaces.push_back(
            MakeGrid(kCells, tile, {MakeLayer(FiShader::cLayer::OP_Add, {1, 1, 1}, 1, frames.Texture())}));

    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    // The camera faces the middle of the tiles from a distance of 1, where a view of 90 degrees
    // spans 2 units, the width of ten tiles.
    engine.SetPinholeCamera({1, -kTileHeight * kTilesAcross / 2, -1}, {1, -kTileHeight * kTilesAcross / 2, 0},
                            FcVector::AxisY(), kHalfPi);
    engine.AddLight({.m_type = FcRenderTypes::LT_Distant, .m_direction = {0, -0.6f, 0.8f}});
    Frames::Time(state, [&] {
        for (uint32_t i = 0; i < surfaces.size(); ++i) {
            FiSurface* surface = surfaces[i].get();
            // Surface 23 is in column 3 of row 2, so it moves to (0.6, -0.3, 0).
            engine.SetTransform(FcMatrix4x4::FromTranslation(
                {float(i % kTilesAcross) * kTileWidth, -float(i / kTilesAcross) * kTileHeight, 0}));
            engine.ActivateLights(false);
            engine.RenderSurfaces(&surface, 1);
        }
    });
}

/// Two thousand textured quads of 16 x 16 pixels, each a primitive of its own; every ten, the blend mode changes.
void RenderImmediate(benchmark::State& state) {
    constexpr uint32_t kQuads = 2000;
    constexpr uint32_t kQuadsAcross = 50;
    constexpr uint32_t kQuadsPerBlend = 10;
    constexpr float kSide = 16;
    constexpr float kPitch = 18;

    Frames frames;
    if (!frames.Start(state))
        return;
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.SetPixelCamera();
    engine.SetZTest(FcRenderTypes::ZT_None);
    engine.SetAlpha(0.5f);
    Frames::Time(state, [&] {
        for (uint32_t quad = 0; quad < kQuads; ++quad) {
            // Quads 0 to 9 add, 10 to 19 blend by inverse alpha, and so on, which makes 200 runs
            // in a frame.
            engine.SetBlend(quad / kQuadsPerBlend % 2 ? FcRenderTypes::B_AlphaPlusInvAlpha
                                                      : FcRenderTypes::B_AlphaPlusOne);
            // Quad 53 is in column 3 of row 1, at pixel (54, 18). The 50 columns and 40 rows take
            // up 900 x 720 pixels, so all fit in the frame.
            engine.BillBoard(float(quad % kQuadsAcross) * kPitch, float(quad / kQuadsAcross) * kPitch, 0, kSide, kSide,
                             frames.Texture().Image(), {0, 0, kSide / 256, kSide / 256});
        }
    });
}

}  // namespace

// Real time, because waiting for the device uses little processor time and would otherwise hardly
// show in the result.
BENCHMARK(RenderSurfaces)->Name("render/surfaces")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(RenderImmediate)->Name("render/immediate")->UseRealTime()->Unit(benchmark::kMillisecond);
