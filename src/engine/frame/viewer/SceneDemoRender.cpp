/*
 * Draws the viewer's frames. Render acts on the phase: Load makes the models and hands over to
 * Run, which first moves the model and the camera and then draws from back to front, starting with
 * the backdrop and ending with the text. Images and text turn the depth test off, so the order of
 * the calls decides what they cover. DrawLogos returns the point where the statistics start, and
 * DrawLine moves such a point down by one row. The engine is shared state, so the image and text
 * helpers push the camera before they change it and pop it afterwards.
 */
#include "engine/frame/app/Game.h"
#include "engine/frame/input/InputDevice.h"
#include "engine/frame/viewer/SceneDemoScreen.h"
#include "engine/graphics/scene/SceneGraph.h"
#include "engine/utils/native/Time.h"

namespace {

using Engine = FcGraphicsEngine;

constexpr float kLineSpacing = 10;
constexpr FcPoint<float> kHelpPoint(120, 160);
constexpr FcColour kStatsColour(0.8f, 0.8f, 0.8f);

// Kept apart from the list so that DrawHelp can recognise it and leave it out.
constexpr const char* kStatsHelpLine = "Show frame rate:  F";
constexpr const char* kHelpLines[] = {
    "Hold left mouse button down and drag to move the model",
    "Release the mouse button while dragging to throw the model",
    kStatsHelpLine,
    "Wireframe toggle: W",
    "More ships: .",
    "Less ships: ,",
    "Zoom in:  Num Pad + (or mouse wheel)",
    "Zoom out: Num Pad - (or mouse wheel)",
    "Toggle moving light:  L",
    "Specular lighting: 1",
    "Bump mapping: 2",
    "Light vector: 3",
    "Quit:  Q",
};

/// Sets up for glowing text in pixels. The caller pops the camera again.
void PushTextState(Engine& engine, const FcColour& colour) {
    engine.Push(Engine::kStateCamera);
    engine.SetPixelCamera();
    engine.SetIdentityTransform();
    engine.SetBlend(Engine::B_OnePlusOne);
    engine.SetZTest(Engine::ZT_None);
    engine.SetColour(colour);
}

/// The real time, in seconds, since any viewer's last frame; 0 for the first.
float MeasureFrameTime() {
    static uint64_t last_frame = std::numeric_limits<uint64_t>::max();
    const uint64_t now = FnTimeWin32::SystemCycles64();
    // The exchange hands over the old count and stores the new one. The starting maximum is cut
    // down to the present count, so the first call gives 0, as would a count that ran backwards.
    // With 1000 stored and 1600 now, 600 cycles have passed.
    const uint64_t cycles = now - std::min(std::exchange(last_frame, now), now);
    return float(double(cycles) * FnTimeWin32::SecondsPerCycle());
}

}  // namespace

void FcSceneDemoScreen::Render() {
    if (Game()->IsSuspended())
        return;
    // A tool beside others on the desktop: the mouse stays free to leave its window, and a drag reads it as it is.
    FiInputDevice::ShowPointer();
    switch (m_phase) {
        case ePhase::Load: return Load();
        case ePhase::Run: return Run();
        case ePhase::Leave: return Game()->PopScreen();
    }
}

void FcSceneDemoScreen::Load() {
    // OnActivate already leaves when the list is empty, but Skip can set the phase back to Load.
    if (m_scenes.IsEmpty()) {
        m_phase = ePhase::Leave;
        return;
    }
    RenderMessage("Loading...");
    MakeModels(m_model_count);
    FnTimeWin32::GameTimerReset();
    FnTimeWin32::GameTimerStart();
    m_phase = ePhase::Run;
}

void FcSceneDemoScreen::Run() {
    const float frame_time = MeasureFrameTime();
    // Spin uses what the mouse has set since the last frame. In light mode CameraUpdate then
    // computes a new spin, which takes effect in the next frame.
    Spin(frame_time);
    CameraUpdate(frame_time);

    DrawBackground();
    DrawModel();
    FcPoint<float> stats_point = DrawLogos();
    DrawStats(stats_point, frame_time);
    // A copy, because DrawHelp moves the point down line by line.
    if (FcPoint<float> help_point = kHelpPoint; m_help_shown)
        DrawHelp(help_point);
}

void FcSceneDemoScreen::DrawBackground() const {
    const auto width = float(FiGraphicsDevice::Instance()->Width());
    // Drawn as a square as wide as the screen: at 800 by 600, the lowest 200 rows fall below the
    // edge.
    DrawImage(m_p_backdrop.Get(), {0, 0}, width, width);

    if (auto* background = FFind<FiSceneNode>(m_background_id)) {
        static FcSceneGraph graph;
        graph.Add(background);
        graph.Render();
        graph.End();
    }
}

void FcSceneDemoScreen::DrawModel() {
    constexpr FcVector kFillLightPosition(50, 0, 0);
    constexpr float kLightRange = 1000;
    Engine& engine = Engine::Instance();
    // The style is for the model alone. It is set back to solid at the end, so that the logos, the
    // text and the next frame's backdrop do not become wireframes.
    engine.SetRenderFillStyle(m_fill_style);

    m_fill_light.SetPosition(kFillLightPosition);
    engine.ClearLights();
    for (FcLightNode* light : {&m_key_light, &m_fill_light}) {
        light->SetRange(kLightRange);
        light->Prepare();
        engine.AddLight(light->Light());
    }
    engine.ActivateLights(false);

    if (FiSceneNode* model = ShownModel())
        FcSceneGraph::RenderModel(*model, engine);
    engine.SetRenderFillStyle(Engine::RF_Solid);
}

FcPoint<float> FcSceneDemoScreen::DrawLogos() const {
    constexpr float kLargeLogo = 256;
    constexpr float kSmallLogo = 128;
    // These two fill only a part of their images, and the rest hangs over the edge of the screen.
    constexpr float kPartnerLogoRows = 47;
    // Of the 128 columns 66 stay in view, which ends the logo 10 pixels short of kStatsLeft.
    constexpr float kMakerLogoLeft = -62;
    constexpr float kMakerLogoFromBottom = 136;

    constexpr FcPoint<float> kStatsWithoutLogos(8, 0);
    constexpr float kStatsLeft = 76;
    constexpr float kStatsFromBottom = 135;
    if (m_no_logos)
        return kStatsWithoutLogos;

    Engine& engine = Engine::Instance();
    const auto width = float(FiGraphicsDevice::Instance()->Width());
    const auto height = float(FiGraphicsDevice::Instance()->Height());
    engine.SetBlend(Engine::B_OnePlusOne);
    DrawImage(m_p_game_logo.Get(), {(width - kLargeLogo) / 2, 0}, kLargeLogo, kLargeLogo);
    engine.SetBlend(Engine::B_None);
    // On a screen 600 high the top is at 553, so 209 of the 256 rows fall below the edge.
    DrawImage(m_p_partner_logo.Get(), {width - kLargeLogo, height - kPartnerLogoRows}, kLargeLogo, kLargeLogo);
    engine.SetBlend(Engine::B_OnePlusOne);
    DrawImage(m_p_maker_logo.Get(), {kMakerLogoLeft, height - kMakerLogoFromBottom}, kSmallLogo, kSmallLogo);
    return {kStatsLeft, height - kStatsFromBottom};
}

void FcSceneDemoScreen::DrawImage(FiTextureImage* image, const FcPoint<float>& point, float width, float height) {
    constexpr float kDepth = 0.1f;
    if (!image || image->Width() == 0)
        return;

    Engine& engine = Engine::Instance();
    engine.Push(Engine::kStateCamera | Engine::kStateTransform);
    engine.SetPixelCamera();
    engine.SetIdentityTransform();
    engine.SetColour(FcColour::White());
    engine.SetTextureImage(image);
    engine.SetUseTextureAlpha(false);
    engine.SetZTest(Engine::ZT_None);
    engine.SetTextureFilter(Engine::TF_None);
    engine.SetCull(Engine::C_None);

    engine.Begin(Engine::PT_TriangleStrip);
    // v runs fastest, which gives the zigzag that a strip needs: top left, bottom left, top right,
    // bottom right.
    for (const float u : {0.0f, 1.0f}) {
        for (const float v : {0.0f, 1.0f}) {
            engine.SetTexCoord(u, v);
            engine.AddVertex(point.x + u * width, point.y + v * height, kDepth);
        }
    }
    engine.End();
    engine.Pop();
}

void FcSceneDemoScreen::DrawStats(FcPoint<float>& point, float frame_time) const {
    constexpr float kTopMargin = 60;
    constexpr float kMillion = 1e6f;
    if (m_no_stats || !m_stats_shown)
        return;

    Engine& engine = Engine::Instance();
    PushTextState(engine, kStatsColour);
    engine.SetCull(Engine::C_None);

    const float frame_rate = 1 / frame_time;
    const uint32_t triangles = engine.TrianglesRendered();
    const float triangle_rate = float(triangles) * frame_rate;
    // On a screen 600 high the three lines start at 525, 535 and 545, or at 60, 70 and 80 without
    // logos.
    point.y += kTopMargin;
    DrawLine(point, FcString::Formatted("FPS: %05.3f", frame_rate));
    DrawLine(point, FcString::Formatted("Triangles per frame: %4d", int32_t(triangles)));
    // At 50 frames a second, 10000 triangles make 500000 and print as a whole number, while 30000
    // print as 1.500 million.
    DrawLine(point, triangle_rate < kMillion
                        ? FcString::Formatted("Triangles per second: %6.0f", triangle_rate)
                        : FcString::Formatted("Triangles per second: %4.3f million", triangle_rate / kMillion));
    engine.Pop();
}

void FcSceneDemoScreen::DrawHelp(FcPoint<float>& point) const {
    Engine& engine = Engine::Instance();
    PushTextState(engine, FcColour::White());
    engine.SetCull(Engine::C_None);
    // The views span whole string literals, so data() ends in a null and can be passed on as a C
    // string.
    for (const std::string_view line : kHelpLines) {
        // With statistics turned off for good, the key in that line has nothing to show.
        if (!m_no_stats || line != kStatsHelpLine)
            DrawLine(point, line.data());
    }
    engine.Pop();
}

void FcSceneDemoScreen::RenderMessage(const FcString& text) const {
    constexpr float kLeft = 10;
    constexpr float kFromBottom = 28;
    Engine& engine = Engine::Instance();
    PushTextState(engine, FcColour::White());
    engine.DrawText({kLeft, float(engine.Viewport().m_height) - kFromBottom}, text, m_p_font.Get());
    engine.Pop();
}

void FcSceneDemoScreen::DrawLine(FcPoint<float>& point, const FcString& text) const {
    Engine::Instance().DrawText(point, text, m_p_font.Get());
    point.y += kLineSpacing;
}
