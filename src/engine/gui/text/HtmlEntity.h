#pragma once

#include <cstdint>
#include <memory>

#include "engine/utils/maths/Rect.h"
#include "engine/utils/text/String.h"

class FcTextWindow;

/// One item on a line of a laid-out page. Its place is on the window's canvas: x is its left edge, and y the
/// baseline of its line.
class fcHtmlEntity {
public:
    enum class eKind : int32_t { Other, Character, Image };

    virtual ~fcHtmlEntity() = default;

    virtual int32_t Width() const = 0;
    virtual std::unique_ptr<fcHtmlEntity> Clone() const = 0;
    virtual void SetX(int32_t x) { m_x = x; }
    virtual void SetY(int32_t y) { m_y = y; }
    /// `clip` is measured from the top left of the window's view, and `ascent` is that of the paragraph.
    virtual void Render(const FcRect<int>& /*clip*/, int32_t /*ascent*/) {}

    eKind Kind() const { return m_kind; }
    int32_t X() const { return m_x; }
    int32_t Y() const { return m_y; }

    /// That of the innermost A element around it, or empty.
    const FcString& Link() const { return m_link; }
    void SetLink(const FcString& link) { m_link = link; }

    FcTextWindow* Window() const { return m_p_window; }
    void SetWindow(FcTextWindow* window) { m_p_window = window; }

protected:
    fcHtmlEntity(FcTextWindow* window, eKind kind) : m_p_window(window), m_kind(kind) {}
    fcHtmlEntity(const fcHtmlEntity&) = default;
    fcHtmlEntity& operator=(const fcHtmlEntity&) = default;

private:
    FcTextWindow* m_p_window = nullptr;
    eKind m_kind = eKind::Other;
    int32_t m_x = 0;
    int32_t m_y = 0;
    FcString m_link;
};
