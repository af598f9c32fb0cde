/*
 * Times the HUD's frame twice over. Frame runs the live fight through HUDFrames::Time; BareFrame
 * first has RecordFrame play that fight on a recording device, then replays the captured vertices
 * through the same timing loop. Seed, contact count, screen size and clock step are shared, so the
 * two times stay comparable. Setup goes through global state in a fixed order: search paths first,
 * then a device, then the text and textures.
 */
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/utils/maths/Random.h"
#include "game/presentation/hud/toolkit/HUDElement.h"
#include "tests/game/presentation/hud/elements/HUDFight.h"
#include "tests/plugins/vidcore7/Screen.h"
#include "tests/support/Files.h"
#include "tests/support/Graphics.h"
#include "tests/support/SteppedClock.h"

// A frame of the whole HUD in a fight with 30 contacts, drawn by the graphics device on OpenGL, against the same
// primitives sent as bare lists: what the elements' own work costs over the drawing itself.

namespace {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
constexpr uint32_t kContacts = 30;
constexpr float kFrameSeconds = 1.0f / 60;

/// The content's folder, for the resource manager to start on.
void SearchContent() {
    // Replaces the whole list, so the second call that BareFrame makes after RecordFrame adds no
    // duplicate entry.
    FcResourceManager::m_search_paths = {FcString(BesideProgram("../content").c_str())};
}
void UseContent() {
    FcLocalisedText::Instance().Add("csv:/text/hud");
}

/// Runs the device in a window and times whole frames.
class HUDFrames {
public:
    // On false the state is already marked as skipped, and the caller must return without calling
    // Time.
    bool Start(benchmark::State& state) {
        if (!m_screen.IsRunning()) {
            state.SkipWithError("The graphics device did not start");
            return false;
        }
        m_clock.StartTimers(std::chrono::milliseconds(16));
        return true;
    }

    template <typename Draw>
    void Time(benchmark::State& state, const Draw& draw) {
        const auto frame = [&] {
            // The clock steps by a fixed 16 ms whatever the frame really took, so a slow machine
            // plays the same fight as a fast one.
            m_clock.RunFrames(1, std::chrono::milliseconds(16));
            FcGraphicsEngine::Instance().BeginFrame();
            cHUDFight::Aim();
            draw();
            FcGraphicsEngine::Instance().EndFrame();
            // Waiting inside the frame counts the device's drawing in the measured time, not just
            // the queuing of commands.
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

void Frame(benchmark::State& state) {
    SearchContent();
    HUDFrames frames;
    if (!frames.Start(state))
        return;
    UseContent();
    // Seeded before the fight is built, with the same value as in RecordFrame, so that both draw
    // the same random numbers.
    FnRandom::SetSeed(3);
    cHUDFight fight(kContacts);
    frames.Time(state, [&] { fight.Frame(kFrameSeconds); });
    state.counters["contacts"] = double(fight.HUD().Contacts().Count());
}

/// One primitive of the HUD's frame, in screen pixels.
struct sBareDraw {
    FcRenderTypes::ePrimitiveType type = FcRenderTypes::PT_Triangles;
    FcRenderTypes::eBlend blend = FcRenderTypes::B_AlphaPlusOne;
    int32_t texture = -1;  ///< Of the HUD's textures; kFontTexture for text; -1 untextured.
    std::vector<FcRenderTypes::sVertex> vertices;
};
// One past the last index of the HUD's textures, so it can't be mistaken for one of them.
constexpr int32_t kFontTexture = iiHUDElement::TX_Count;

/// The primitives of one frame of the same fight, as the recording device saw them, moved into the screen.
std::vector<sBareDraw> RecordFrame() {
    std::vector<sBareDraw> draws;
    SearchContent();
    ScopedGraphics graphics;
    ScratchFolder folder;
    UseContent();
    SteppedClock clock;
    clock.StartTimers(std::chrono::milliseconds(16));
    FnRandom::SetSeed(3);
    cHUDFight fight(kContacts);
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    // The recording takes the window's size, so its pixel positions fit the screen that BareFrame
    // later draws on.
    engine.SetViewport({0, 0, kWidth, kHeight}, false);
    // The recording is cleared before each of the two frames, so what remains is the second frame
    // alone.
    for (int i = 0; i < 2; ++i) {
        clock.RunFrames(1, std::chrono::milliseconds(16));
        ScopedGraphics::Device().Clear();
        cHUDFight::Aim();
        fight.Frame(kFrameSeconds);
    }
    // The order matters: the position found here becomes the index into iiHUDElement::m_textures
    // in BareFrame. A name containing "/hud/lcd" gives 1, and a texture matching none of the four
    // counts as the font's.
    static constexpr std::string_view kSheets[] = {"/hud/sprites", "/hud/lcd", "/hud/reticle", "/hud/tri"};
    for (const RecordingDevice::sDraw& recorded : ScopedGraphics::Device().draws) {
        if (recorded.vertices.empty())
            continue;
        sBareDraw draw;
        draw.type = recorded.type;
        draw.blend = recorded.state.blend;
        if (!recorded.state.texture.IsEmpty()) {
            draw.texture = kFontTexture;
            for (int32_t t = 0; t < int32_t(std::size(kSheets)); ++t) {
                if (recorded.state.texture.View().find(kSheets[t]) != std::string_view::npos)
                    draw.texture = t;
            }
        }
        for (FcRenderTypes::sVertex vertex : recorded.vertices) {
            // The world transform is applied now because the replay draws under an identity
            // transform. The loop works on a copy of each vertex, which leaves the recording as it
            // was.
            const FcVector moved = vertex.Position() * recorded.state.world;
            vertex.x = moved.x;
            vertex.y = moved.y;
            draw.vertices.push_back(vertex);
        }
        draws.push_back(std::move(draw));
    }
    return draws;
}

void BareFrame(benchmark::State& state) {
    // Recorded before HUDFrames exists, so the recording device is gone by the time the real one
    // starts.
    const std::vector<sBareDraw> draws = RecordFrame();
    SearchContent();
    HUDFrames frames;
    if (!frames.Start(state))
        return;
    UseContent();
    iiHUDElement::LoadResources();
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    const FcRenderTypes::sTexture none;
    // One font's texture stands in for all recorded text, whichever font drew it; without a font,
    // text is drawn untextured.
    const FcFont* font = iiHUDElement::m_fonts[iiHUDElement::F_Small].font.Get();
    frames.Time(state, [&] {
        engine.SetPixelCamera();
        engine.SetIdentityTransform();
        engine.SetZTest(FcRenderTypes::ZT_None);
        engine.SetZWrite(false);
        engine.SetCull(FcRenderTypes::C_None);
        for (const sBareDraw& draw : draws) {
            engine.SetBlend(draw.blend);
            if (draw.texture < 0)
                engine.SetTexture(none);
            else if (draw.texture == kFontTexture)
                engine.SetTexture(font ? font->Texture() : none);
            else
                engine.SetTexture(iiHUDElement::m_textures[uint32_t(draw.texture)]);
            engine.Begin(draw.type);
            for (const FcRenderTypes::sVertex& vertex : draw.vertices)
                engine.AddVertex(vertex);
            engine.End();
        }
    });
    // Counts the recorded draws, each one Begin and End pair, not their vertices.
    state.counters["primitives"] = double(draws.size());
    // Released while frames, and with it the screen, is still alive.
    iiHUDElement::ReleaseResources();
}

}  // namespace

// Wall-clock time is used because waiting for the graphics device need not show up as CPU time of
// this thread.
BENCHMARK(Frame)->Name("hud/frame")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BareFrame)->Name("bare/hud/frame")->UseRealTime()->Unit(benchmark::kMillisecond);
