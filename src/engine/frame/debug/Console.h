#pragma once

#include <cstdint>

#include "engine/frame/screens/Screen.h"
#include "engine/utils/containers/Array.h"
#include "engine/utils/object/Ptr.h"

class FcFont;

/// Shows the latest trace lines over the top half of the screen, in developer mode. It receives them while the
/// "Debug" switch `trace_to_console` is on, and is worked by the input commands "FcConsole.Toggle", ".ScrollUp",
/// ".ScrollDown" and ".ScrollToEnd". The game keeps it as the top overlay of its debug screen.
class FcConsole : public FiScreen {
    ZELK_CLASS(FcConsole, FiScreen)

public:
    /// For a program without a debug screen to own the console. Destroy deletes only one that Create made.
    static void Create();
    static void Destroy();
    static FcConsole* Instance() { return m_p_instance; }

    /// Becomes the instance, which a copy does not.
    FcConsole();
    FcConsole(const FcConsole& other);
    FcConsole& operator=(const FcConsole& other);
    ~FcConsole() override;

    /// Adds a line, in place of the oldest once `scrollback_lines` are kept. The view follows unless it is scrolled.
    void Print(const FcString& text);
    void ScrollLineUp();
    void ScrollLineDown();
    void ScrollToEnd() { m_view_index = NewestIndex(); }

    void OnMessage(FcPtr<FmBase> message) override;
    void OnActivate() override {}
    void OnDeactivate() override {}
    void OnSuspend() override {}
    void OnResume() override {}
    void Tick() override {}
    void Render() override;

    static FcConsole* m_p_instance;

protected:
    /// Also directs the trace lines to that console. May be null.
    static void SetInstance(FcConsole* console);

private:
    int32_t Wrap(int32_t index) const { return index < 0 ? index + m_capacity : index % m_capacity; }
    int32_t NewestIndex() const { return Wrap(m_write_index - 1); }
    int32_t LineCount() const { return static_cast<int32_t>(m_lines.Count()); }
    void DrawLines(int32_t rows, int32_t line_height) const;

    static FcString m_font_url;
    static int32_t m_scrollback_lines;

    bool m_visible = false;
    int32_t m_capacity = 1;
    FcArray<FcString> m_lines;  ///< A ring, once it has grown to the capacity.
    int32_t m_write_index = 0;  ///< Where the next line goes.
    int32_t m_view_index = 0;   ///< The line at the bottom of the console.
    FcPtr<FcFont> m_p_font;
};
