/*
 * Draws developer information over the game: frame rate, profile bars, statistics and running
 * script tasks. The switched overlays share one Render, which times itself, checks that drawing is
 * allowed, sets the graphics state and then calls the DrawPage of the class. Their command steps
 * through the pages, with page 0 meaning hidden. The frame rate overlay has no pages and draws
 * whenever developer mode is on and the font is loaded.
 */
#include "engine/frame/debug/DebugOverlays.h"

#include "engine/frame/debug/StatisticLayout.h"
#include "engine/frame/debug/StatisticVisual.h"
#include "engine/frame/input/InputMapper.h"
#include "engine/frame/input/InputMessages.h"
#include "engine/frame/script/ScriptEngine.h"
#include "engine/graphics/font/Font.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/utils/config/DeveloperMode.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"
#include "engine/utils/maths/Truncate.h"
#include "engine/utils/native/Time.h"

ZELK_REGISTER(cDebugScreenFPS);
ZELK_REGISTER(cDebugScreenProfile);
ZELK_REGISTER(cDebugScreenStatistics);
ZELK_REGISTER(cDebugScreenTasks);

namespace {

constexpr const char* kFont = "font:/fonts/ocrb_8pt";
constexpr uint32_t kSwitchCommand = 0;
constexpr uint32_t kNameColumnWidth = 200;

// Pages count from 1 because 0 stands for hidden. The last value also serves as the page count
// handed to the base class, so a new page has to go at the end and be passed there instead.
enum eProfilePage : uint32_t { kRunTimePage = 1, kLoadTimePage = 2 };

/// One timer for each class of overlay, made when the first of them is.
template <typename Overlay>
FcStatisticTimer& RenderTimer(const char* name) {
    // The template parameter is there only to give each class a static of its own. With a plain
    // function, the overlays would all share the timer that was made first, under its name.
    static FcStatisticTimer timer(name, FcStatisticRegistry::Instance().UserTimer());
    return timer;
}

// Sets what the overlays rely on, since whatever drew before may have left depth tests, culling, a
// texture or a transform behind.
void SetDrawingState(FcGraphicsEngine& engine) {
    engine.SetPixelCamera();
    engine.SetIdentityTransform();
    engine.SetBlend(FcGraphicsEngine::B_OnePlusOne);
    engine.SetCull(FcGraphicsEngine::C_None);
    engine.SetZTest(FcGraphicsEngine::ZT_None);
    engine.SetZWrite(false);
    engine.SetColour(FcColour::White());
    engine.SetTextureImage(nullptr);
    engine.EnableFog(false);
}

/// The part of the last frame that no user timer covered, in the microseconds that the bars expect.
int32_t UntimedMicroseconds() {
    constexpr int32_t kMicrosecondsPerMillisecond = 1000;
    const int32_t timed = FcStatisticRegistry::Instance().UserTimer()->Value() / kMicrosecondsPerMillisecond;
    // Reckoned in whole milliseconds and then scaled up. A frame of 16 ms with 12345 microseconds
    // timed counts as 16 - 12, which gives 4000.
    return (static_cast<int32_t>(FnTimeWin32::AppDeltaTime()) - timed) * kMicrosecondsPerMillisecond;
}

}  // namespace

cDebugOverlay::cDebugOverlay() : m_p_font(FcResourceManager::Instance().Load<FcFont>(kFont)) {}

cDebugOverlay::~cDebugOverlay() = default;

bool cDebugOverlay::CanDraw() const {
    return FcDeveloperMode::IsEnabled() && m_p_font;
}

void cDebugOverlay::DrawText(int32_t x, int32_t y, const FcString& text) const {
    FcGraphicsEngine::Instance().DrawText({static_cast<float>(x), static_cast<float>(y)}, text, Font());
}

void cSwitchedDebugOverlay::OnMessage(FcPtr<FmBase> message) {
    if (const auto* button = FCast<FmInputButton>(message); button && button->Command() == kSwitchCommand)
        m_page = (m_page + 1) % (m_page_count + 1);
}

void cSwitchedDebugOverlay::OnActivate() {
    // Paired with the unregistering in OnDeactivate, so that an overlay that is not active does
    // not react to its command.
    FcInputMapper::Instance().Register(ID(), m_p_command, kSwitchCommand, FcInputMapper::PRESSED);
}

void cSwitchedDebugOverlay::OnDeactivate() {
    FcInputMapper::Instance().UnregisterRecipient(ID());
}

void cSwitchedDebugOverlay::Render() {
    // Placed before the early return, so that the timer also covers the frames in which the
    // overlay is hidden.
    const FcScopedTimer timing(m_render_timer);
    if (m_page == 0 || !CanDraw())
        return;
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    // SetDrawingState turns the fog off, so its setting is saved here. The Pop at the end has to
    // be reached on every path from here on.
    engine.Push(FcGraphicsEngine::kStateFogEnabled);
    SetDrawingState(engine);
    engine.SetLineWidth(1);
    engine.SetLineFadeWidth(0);
    DrawPage(m_page);
    engine.Pop();
}

void cDebugScreenFPS::Render() {
    if (!CanDraw())
        return;
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    SetDrawingState(engine);
    engine.SetTextureFilter(FcGraphicsEngine::TF_None);
    DrawFrameRate();
    DrawScreenStack();
}

void cDebugScreenFPS::DrawFrameRate() const {
    constexpr int32_t kFromRight = 100;
    constexpr int32_t kFromTop = 5;
    // A frame with no measured time shows no rate, which avoids a division by zero. The rate is
    // cut, not rounded: 0.016 seconds show as 62 fps.
    if (const float seconds = FnTimeWin32::AppDeltaTimeSeconds(); seconds > 0)
        DrawText(FcGraphicsEngine::Instance().Viewport().m_width - kFromRight, kFromTop,
                 FcString::Formatted("%3d fps", FTruncate(1 / seconds)));
}

cDebugScreenProfile::cDebugScreenProfile()
    : Super("Game.DevToggleProfile", kLoadTimePage, RenderTimer<Self>("Profile screen render")) {}

void cDebugScreenProfile::DrawPage(uint32_t page) const {
    constexpr FcRect<float> kArea(350, 20, 600, 400);
    constexpr uint32_t kBarColumnWidth = 182;
    FcStatisticLayoutList layout;
    layout.SetTextBoxWidth(kNameColumnWidth);
    layout.SetValueBoxWidth(kBarColumnWidth);
    layout.SetRect(kArea);
    layout.SetFont(Font());

    FcStatisticRegistry& statistics = FcStatisticRegistry::Instance();
    FcStatisticVisualListBar bars;
    FcStatisticVisualAxis axis;
    FcStatisticVisualText(page == kRunTimePage ? "Run-time profile" : "Load-time profile").Draw(layout);
    bars.Draw(layout, statistics.SystemTimer());
    axis.Draw(layout);
    // The page decides only the title and this group of bars; the system timer above appears on
    // both pages.
    bars.Draw(layout, page == kRunTimePage ? statistics.UserTimer() : statistics.LoadTimer());
    axis.Draw(layout);

    // A temporary statistic carries the remainder to the bars. It is worked out against the user
    // timer on the load-time page as well.
    FcStatistic other("Other:");
    other.SetValue(UntimedMicroseconds());
    bars.Draw(layout, &other);
}

cDebugScreenStatistics::cDebugScreenStatistics()
    : Super("Game.DevToggleStatistics", 1, RenderTimer<Self>("Stats screen render")) {}

void cDebugScreenStatistics::DrawPage(uint32_t /*page*/) const {
    constexpr FcRect<float> kArea(50, 50, 400, 400);
    FcStatisticLayoutList layout;
    layout.SetTextBoxWidth(kNameColumnWidth);
    layout.SetRect(kArea);
    layout.SetFont(Font());

    FcStatisticVisualValueList values;
    FcStatisticVisualText("Statistics:").Draw(layout);
    values.Draw(layout, FcStatisticRegistry::Instance().SystemStatistics());
    values.Draw(layout, FcStatisticRegistry::Instance().UserStatistics());
}

cDebugScreenTasks::cDebugScreenTasks() : Super("Game.DevToggleTasks", 1, RenderTimer<Self>("Tasks screen render")) {}

void cDebugScreenTasks::DrawPage(uint32_t /*page*/) const {
    constexpr int32_t kMargin = 50;
    constexpr int32_t kLineSpacing = 10;
    // Asked for afresh at each draw, so the list follows the tasks as they start and end. Rows are
    // 10 pixels apart whatever the font's height, at 50, 60, 70 and so on.
    FcArray<FcString> tasks;
    FcScriptEngine::Instance().RunningTasks(tasks);

    int32_t y = kMargin;
    for (const FcString& task : tasks) {
        DrawText(kMargin, y, task);
        y += kLineSpacing;
    }
}
