#pragma once

#include <cstdint>

#include "engine/utils/containers/List.h"

class FcStatistic;
class FcStatisticLayout;

/// One way to draw a statistic, or a tree of them, into a layout. Visuals are small values that a debug overlay
/// makes for each frame. They draw with whatever camera and blend the graphics engine has.
class FcStatisticVisual {
public:
    /// The flag that gives each bar a colour key.
    static constexpr uint32_t kDrawKey = 1;

    virtual ~FcStatisticVisual() = default;

    virtual bool IsFlagSet(uint32_t flag) const { return (m_flags & flag) != 0; }
    virtual void SetFlag(uint32_t flag) { m_flags |= flag; }
    virtual void ClearFlag(uint32_t flag) { m_flags &= ~flag; }

    virtual void Draw(FcStatisticLayout& layout, const FcList<const FcStatistic*>& statistics);
    virtual void Draw(FcStatisticLayout& layout) { Draw(layout, nullptr); }
    /// The statistic may be null.
    virtual void Draw(FcStatisticLayout& layout, const FcStatistic* statistic) = 0;

protected:
    explicit FcStatisticVisual(uint32_t flags = 0) : m_flags(flags) {}
    FcStatisticVisual(const FcStatisticVisual&) = default;
    FcStatisticVisual& operator=(const FcStatisticVisual&) = default;

private:
    uint32_t m_flags = 0;
};

/// Passes everything on to another visual, which it does not own.
class FcStatisticVisualDecorator : public FcStatisticVisual {
public:
    explicit FcStatisticVisualDecorator(FcStatisticVisual* inner) : m_p_inner(inner) {}

    bool IsFlagSet(uint32_t flag) const override { return m_p_inner->IsFlagSet(flag); }
    void SetFlag(uint32_t flag) override { m_p_inner->SetFlag(flag); }
    void ClearFlag(uint32_t flag) override { m_p_inner->ClearFlag(flag); }

    using FcStatisticVisual::Draw;
    void Draw(FcStatisticLayout& layout, const FcStatistic* statistic) override { m_p_inner->Draw(layout, statistic); }

private:
    FcStatisticVisual* m_p_inner = nullptr;
};

/// Draws the other visual without keys, and leaves them switched on.
class FcStatisticVisualDecoratorNoKey : public FcStatisticVisualDecorator {
public:
    using FcStatisticVisualDecorator::FcStatisticVisualDecorator;

    using FcStatisticVisual::Draw;
    void Draw(FcStatisticLayout& layout, const FcStatistic* statistic) override;
};

/// Ten tick marks, a tenth of a share bar apart.
class FcStatisticVisualAxis : public FcStatisticVisual {
public:
    using FcStatisticVisual::Draw;
    void Draw(FcStatisticLayout& layout, const FcStatistic* statistic) override;
};

/// A line of text, such as a title.
class FcStatisticVisualText : public FcStatisticVisual {
public:
    /// The text is not copied.
    explicit FcStatisticVisualText(const char* text) : m_p_text(text) {}

    using FcStatisticVisual::Draw;
    void Draw(FcStatisticLayout& layout, const FcStatistic* statistic) override;

private:
    const char* m_p_text = nullptr;
};

/// A bar of two pixels to the percent, split among those of a group's children that are above 0.
class FcStatisticVisualShareBar : public FcStatisticVisual {
public:
    using FcStatisticVisual::Draw;
    void Draw(FcStatisticLayout& layout, const FcStatistic* statistic) override;
};

/// A bar as wide as the value box, split among a group's children. A group that adds up to 0 takes no line.
class FcStatisticVisualPercentBar : public FcStatisticVisual {
public:
    using FcStatisticVisual::Draw;
    void Draw(FcStatisticLayout& layout, const FcStatistic* statistic) override;
};

/// A tree of counters as indented lines of "name = value".
class FcStatisticVisualValueList : public FcStatisticVisual {
public:
    using FcStatisticVisual::Draw;
    void Draw(FcStatisticLayout& layout, const FcStatistic* statistic) override;

private:
    void DrawCounter(FcStatisticLayout& layout, const FcStatistic& counter) const;

    float m_indentation = 0;
};

/// A tree of timers. Each has a bar of one pixel to the millisecond, and each group a share bar above its members.
class FcStatisticVisualListBar : public FcStatisticVisual {
public:
    FcStatisticVisualListBar() : FcStatisticVisual(kDrawKey) {}

    using FcStatisticVisual::Draw;
    void Draw(FcStatisticLayout& layout, const FcStatistic* statistic) override;

private:
    void DrawTree(FcStatisticLayout& layout, const FcStatistic& statistic);
    void DrawTimer(FcStatisticLayout& layout, const FcStatistic& timer);

    uint32_t m_key_index = 0;
};
