#pragma once

#include <cstdint>

#include "engine/frame/screens/Screen.h"
#include "engine/utils/object/Ptr.h"

class FcFont;
class FcStatisticTimer;

/// What the overlays of the debug screen share. They draw only in developer mode, in pixels, with one small font.
class cDebugOverlay : public FiScreen {
public:
    ~cDebugOverlay() override;

    void OnActivate() override {}
    void OnDeactivate() override {}
    void OnSuspend() override {}
    void OnResume() override {}
    void Tick() override {}

protected:
    cDebugOverlay();

    bool CanDraw() const;
    const FcFont* Font() const { return m_p_font.Get(); }
    void DrawText(int32_t x, int32_t y, const FcString& text) const;

private:
    FcPtr<FcFont> m_p_font;
};

/// An overlay that starts hidden. Each press of its input command shows the next of its pages, and after the last
/// hides it again.
class cSwitchedDebugOverlay : public cDebugOverlay {
public:
    void OnMessage(FcPtr<FmBase> message) override;
    void OnActivate() override;
    void OnDeactivate() override;
    void Render() override;

protected:
    cSwitchedDebugOverlay(const char* command, uint32_t page_count, FcStatisticTimer& render_timer)
        : m_p_command(command), m_page_count(page_count), m_render_timer(render_timer) {}

    /// Pages count from 1. The drawing state has been set.
    virtual void DrawPage(uint32_t page) const = 0;

private:
    const char* m_p_command = nullptr;
    uint32_t m_page_count = 1;
    uint32_t m_page = 0;  ///< 0 while hidden.
    FcStatisticTimer& m_render_timer;
};

/// The frame rate at the top right, and the game's screens with their overlays at the bottom left.
class cDebugScreenFPS : public cDebugOverlay {
    ZELK_CLASS(cDebugScreenFPS, cDebugOverlay)

public:
    void Render() override;

private:
    void DrawFrameRate() const;
    /// Defined in app/ScreenListing.cpp.
    void DrawScreenStack() const;
};

/// Bars for the frame's timers, or for the loading timers: "Game.DevToggleProfile".
class cDebugScreenProfile : public cSwitchedDebugOverlay {
    ZELK_CLASS(cDebugScreenProfile, cSwitchedDebugOverlay)

public:
    cDebugScreenProfile();

private:
    void DrawPage(uint32_t page) const override;
};

/// The values of the counters: "Game.DevToggleStatistics".
class cDebugScreenStatistics : public cSwitchedDebugOverlay {
    ZELK_CLASS(cDebugScreenStatistics, cSwitchedDebugOverlay)

public:
    cDebugScreenStatistics();

private:
    void DrawPage(uint32_t page) const override;
};

/// The running script tasks: "Game.DevToggleTasks".
class cDebugScreenTasks : public cSwitchedDebugOverlay {
    ZELK_CLASS(cDebugScreenTasks, cSwitchedDebugOverlay)

public:
    cDebugScreenTasks();

private:
    void DrawPage(uint32_t page) const override;
};
