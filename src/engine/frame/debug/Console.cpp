/*
 * Keeps the latest trace lines in a ring and draws a part of them over the game. The current
 * instance and the trace sink are set together, so lines arrive through PrintTraceLine only while
 * a console is there to take them. Print moves the write position, scrolling moves the view
 * position, and Render draws upwards from the view position. Both positions are indices into the
 * ring and go through Wrap when they move.
 */
#include "engine/frame/debug/Console.h"

#include "engine/frame/input/InputDevice.h"
#include "engine/frame/input/InputMapper.h"
#include "engine/frame/input/InputMessages.h"
#include "engine/graphics/font/Font.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/utils/config/DeveloperMode.h"
#include "engine/utils/diagnostics/Trace.h"

ZELK_REGISTER(FcConsole, StaticProperty("font_url", &m_font_url),
              StaticProperty("scrollback_lines", &m_scrollback_lines));

FcConsole* FcConsole::m_p_instance = nullptr;
FcString FcConsole::m_font_url = "font:/fonts/ocrb_8pt";
int32_t FcConsole::m_scrollback_lines = 400;

namespace {

enum eCommand : uint32_t { kToggle, kScrollUp, kScrollToEnd, kScrollDown };

constexpr float kBackgroundAlpha = 0.5f;
constexpr float kLeftMargin = 1;
constexpr int32_t kLineGap = 1;

std::unique_ptr<FcConsole> g_created_console;

// Needs no null check, because SetInstance installs it only together with a console.
void PrintTraceLine(const char* line) {
    FcConsole::Instance()->Print(line);
}

}  // namespace

void FcConsole::Create() {
    g_created_console = std::make_unique<FcConsole>();
}

void FcConsole::Destroy() {
    g_created_console.reset();
}

void FcConsole::SetInstance(FcConsole* console) {
    m_p_instance = console;
    FDebugSetConsoleSink(console ? PrintTraceLine : nullptr);
}

// The capacity is at least 1 whatever the property says, since Wrap divides by it.
FcConsole::FcConsole()
    : m_capacity(std::max(m_scrollback_lines, 1)), m_p_font(FcResourceManager::Instance().Load<FcFont>(m_font_url)) {
    constexpr uint32_t kWhileDown = FcInputMapper::PRESSED | FcInputMapper::HELD;
    FcInputMapper& mapper = FcInputMapper::Instance();
    // The toggle reacts to the press alone; with HELD it would flip again and again while the key
    // is down.
    mapper.Register(ID(), "FcConsole.Toggle", kToggle, FcInputMapper::PRESSED);
    mapper.Register(ID(), "FcConsole.ScrollUp", kScrollUp, kWhileDown);
    mapper.Register(ID(), "FcConsole.ScrollDown", kScrollDown, kWhileDown);
    mapper.Register(ID(), "FcConsole.ScrollToEnd", kScrollToEnd, kWhileDown);
    SetInstance(this);
}

FcConsole::FcConsole(const FcConsole& other) = default;
FcConsole& FcConsole::operator=(const FcConsole& other) = default;

FcConsole::~FcConsole() {
    // A copy, or a console that a newer one has replaced, must not cut off the current one.
    if (m_p_instance == this)
        SetInstance(nullptr);
    FcInputMapper::Instance().UnregisterRecipient(ID());
}

void FcConsole::Print(const FcString& text) {
    // Must be tested before the write position moves, as NewestIndex depends on it. A scrolled
    // view keeps its index; once the ring comes round and overwrites that slot, the view is at the
    // newest line and follows again.
    if (m_view_index == NewestIndex())
        m_view_index = m_write_index;

    const FcString line = text.EndsWith("\n") ? text.Left(text.Length() - 1) + " " : text;
    // While the ring grows, the write position equals the line count and the line is added. With a
    // capacity of 400, the 401st line finds it back at 0 and replaces the oldest.
    if (m_write_index < LineCount())
        m_lines[m_write_index] = line;
    else
        m_lines.Add(line);
    m_write_index = Wrap(m_write_index + 1);
}

void FcConsole::ScrollLineUp() {
    // Until the ring is full the oldest line is at 0; after that it is the one due to be
    // overwritten next.
    const int32_t oldest = LineCount() < m_capacity ? 0 : m_write_index;
    if (!m_lines.IsEmpty() && m_view_index != oldest)
        m_view_index = Wrap(m_view_index - 1);
}

void FcConsole::ScrollLineDown() {
    if (!m_lines.IsEmpty() && m_view_index != NewestIndex())
        m_view_index = Wrap(m_view_index + 1);
}

void FcConsole::OnMessage(FcPtr<FmBase> message) {
    const auto* button = FCast<FmInputButton>(message);
    if (!button || !FcDeveloperMode::IsEnabled()) {
        Super::OnMessage(std::move(message));
        return;
    }
    switch (button->Command()) {
        case kToggle: m_visible = !m_visible; break;
        case kScrollUp: ScrollLineUp(); break;
        case kScrollToEnd: ScrollToEnd(); break;
        case kScrollDown: ScrollLineDown(); break;
    }
}

void FcConsole::Render() {
    if (!m_visible || !FcDeveloperMode::IsEnabled() || !m_p_font)
        return;
    // Whoever types here may want the mouse for another window.
    FiInputDevice::ShowPointer();
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.SetPixelCamera();

    // At least 1, because the viewport's height is divided by it.
    const int32_t line_height = std::max(static_cast<int32_t>(m_p_font->FontHeight() + kLineGap), 1);
    const int32_t screen_rows = engine.Viewport().m_height / line_height;
    // Half the rows, but at least one if any fits. A height of 600 with lines of 11 has 54 rows,
    // so 27 are used and the shade is 297 pixels high.
    const int32_t rows = std::min(std::max(screen_rows / 2, 1), screen_rows);

    engine.SetColour(FcColour::Black());
    engine.SetAlpha(kBackgroundAlpha);
    engine.SetBlend(FcGraphicsEngine::B_AlphaPlusInvAlpha);
    engine.SetTextureImage(nullptr);
    engine.DrawFilledRect(FcRect<int>(0, 0, engine.Viewport().m_width, rows * line_height));

    // Opaque again, so that the half alpha of the shade does not outlast the console.
    engine.SetColour(FcColour::White());
    engine.SetAlpha(1);
    engine.SetBlend(FcGraphicsEngine::B_OnePlusOne);
    DrawLines(rows, line_height);
}

void FcConsole::DrawLines(int32_t rows, int32_t line_height) const {
    int32_t index = m_view_index;
    // Goes from the bottom row up and from newer to older lines. With 3 lines in a ring of 400,
    // the step back from index 0 wraps to 399, which is not below the line count, and ends the
    // loop. Meeting the write position ends it too, so that no line of a full ring is drawn twice.
    for (int32_t row = rows - 1; row >= 0 && index != m_write_index && index < LineCount(); --row) {
        const FcPoint<float> position(kLeftMargin, static_cast<float>(row * line_height));
        FcGraphicsEngine::Instance().DrawText(position, m_lines[index], m_p_font.Get());
        index = Wrap(index - 1);
    }
}
