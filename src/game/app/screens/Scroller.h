#pragma once

#include <cstdint>
#include <memory>

#include "engine/utils/maths/Rect.h"
#include "engine/utils/object/Object.h"

class FcWindowManager;
class icWindowAvatarFactory;

/// An HTML text that scrolls up through a rectangle of the display, as the credits and the movies' texts do. Its
/// owner advances the offset. All scrollers keep their windows in one private window manager, so that drawing a
/// scroller draws only scroller windows and none of the screen's own; the last scroller to go takes the manager
/// with it.
class icScroller : public FcObject {
    ZELK_CLASS(icScroller, FcObject)

public:
    static inline const char* const kFont = "font:\\fonts\\handelgothic bt_8pt";
    /// The height of the virtual page that the text is laid out on.
    static constexpr int32_t kPageHeight = 40000;

    icScroller() = default;
    ~icScroller() override { Destroy(); }
    icScroller(icScroller&& other) noexcept;
    icScroller& operator=(icScroller&& other) noexcept;
    icScroller(const icScroller&) = delete;
    icScroller& operator=(const icScroller&) = delete;

    /// Lays the text out for a rectangle of that size, starting one rectangle below its top, and hides it. False
    /// only when the window could not be made. A scroller that has a window loses it first.
    bool Create(const FcString& text_request, const FcRect<int>& rect);
    void Destroy();
    bool IsCreated() const;

    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool IsVisible() const;

    /// Draws the text moved up by `offset` pixels, in that rectangle of the display.
    void Render(float offset, const FcRect<int>& rect);

    /// The offset at which the text has left the rectangle's top: its height plus the text's own.
    float Length() const { return m_length; }

    /// The number of scroller windows alive; the private manager exists while it is above 0.
    static uint32_t ManagerUsers() { return m_manager_users; }
    static FcWindowManager* Manager() { return m_p_manager.get(); }

private:
    void SetVisible(bool visible);

    uint32_t m_window_id = 0;
    float m_length = 0;

    static std::unique_ptr<icWindowAvatarFactory> m_p_factory;
    static std::unique_ptr<FcWindowManager> m_p_manager;
    static uint32_t m_manager_users;
};
