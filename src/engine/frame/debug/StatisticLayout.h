#pragma once

#include <cstdint>
#include <optional>

#include "engine/utils/containers/List.h"
#include "engine/utils/maths/Rect.h"

class FcFont;
class FcStatistic;
class FcStatisticVisual;

/// Decides where statistics are drawn, in pixels. It offers each line three boxes: one for the name, one for a
/// colour key and one for the value or its bar. A visual fills those and reports the height that it has used.
class FcStatisticLayout {
public:
    enum class eJustification : uint32_t { Left, Centre, Right };

    static constexpr float kBarHeight = 8;

    virtual ~FcStatisticLayout() = default;

    /// Call it before drawing.
    virtual void SetRect(const FcRect<float>& rect) { m_rect = rect; }
    virtual FcRect<float> TextBox() const = 0;
    virtual FcRect<float> KeyBox() const = 0;
    virtual FcRect<float> ValueBox() const = 0;
    virtual void SetJustification(eJustification justification) { m_justification = justification; }
    /// Moves on to the next line.
    virtual void Used(float height) = 0;

    virtual void Draw(FcStatisticVisual& visual, const FcList<const FcStatistic*>& statistics);
    virtual void Draw(FcStatisticVisual& visual, const FcStatistic* statistic);

    /// The caller keeps the font alive. Without one, no text is drawn.
    void SetFont(const FcFont* font) { m_p_font = font; }
    const FcFont* Font() const { return m_p_font; }

    /// Where a text of that width starts in the box.
    FcPoint<float> Justify(const FcRect<float>& box, float width) const;
    static FcPoint<float> Left(const FcRect<float>& box, float /*width*/) { return box.TopLeft(); }
    static FcPoint<float> Centre(const FcRect<float>& box, float width) {
        return {box.left + (box.Width() - width) / 2, box.top};
    }
    static FcPoint<float> Right(const FcRect<float>& box, float width) { return {box.right - width, box.top}; }

    static FcRect<float> MakeKeyBox(const FcRect<float>& box) {
        return {box.left, box.top, box.right, box.top + kBarHeight};
    }
    static FcRect<float> MakeBar(const FcRect<float>& box, float width) {
        return {box.left, box.top, box.left + width, box.top + kBarHeight};
    }

protected:
    FcStatisticLayout() = default;
    FcStatisticLayout(const FcStatisticLayout&) = default;
    FcStatisticLayout& operator=(const FcStatisticLayout&) = default;

    FcRect<float> m_rect;

private:
    const FcFont* m_p_font = nullptr;
    eJustification m_justification = eJustification::Left;
};

/// Lays the lines out one below the other, with the three boxes side by side.
class FcStatisticLayoutList : public FcStatisticLayout {
public:
    /// These take effect at the next SetRect. Unless set, the text has a third of the width and the value the rest.
    void SetTextBoxWidth(uint32_t width) { m_text_width = static_cast<float>(width); }
    void SetKeyBoxWidth(uint32_t width) { m_key_width = static_cast<float>(width); }
    void SetValueBoxWidth(uint32_t width) { m_value_width = static_cast<float>(width); }

    void SetRect(const FcRect<float>& rect) override;
    FcRect<float> TextBox() const override { return m_text_box; }
    FcRect<float> KeyBox() const override { return m_key_box; }
    FcRect<float> ValueBox() const override { return m_value_box; }
    void Used(float height) override;

private:
    static constexpr float kGap = 2;
    static constexpr float kDefaultKeyWidth = 10;

    std::optional<float> m_text_width;
    float m_key_width = kDefaultKeyWidth;
    std::optional<float> m_value_width;
    FcRect<float> m_text_box;
    FcRect<float> m_key_box;
    FcRect<float> m_value_box;
};
