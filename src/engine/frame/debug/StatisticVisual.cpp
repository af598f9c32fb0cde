/*
 * Draws statistics as text and coloured bars through a layout. A visual asks the layout for its
 * boxes, draws into them and reports the height it used, so that the next line lands below. The
 * tree visuals recurse through a statistic's children until they reach one without any, which
 * becomes a counter or timer line. Bar segments and keys take their colours from one palette by
 * index, which is how a key can be matched to its segment.
 */
#include "engine/frame/debug/StatisticVisual.h"

#include "engine/frame/debug/StatisticLayout.h"
#include "engine/graphics/font/Font.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/maths/Truncate.h"

namespace {

constexpr FcColour kRed(1, 0, 0);
constexpr FcColour kGreen(0, 1, 0);
constexpr FcColour kYellow(1, 1, 0);
constexpr std::array<FcColour, 8> kKeyPalette = {
    {FcColour::White(), kRed, kGreen, {0, 0, 1}, kYellow, {0, 1, 1}, {1, 0, 1}, {0.5f, 0.5f, 0.5f}}};

constexpr float kShareBarWidth = 200;
/// Lines of plain text are set closer than their full height.
constexpr float kTextLineFactor = 0.6f;

struct sTextSize {
    float width = 0;
    float height = 0;
};

sTextSize Measure(const FcStatisticLayout& layout, const FcString& text) {
    sTextSize size;
    if (layout.Font())
        layout.Font()->GetTextSize(text, size.width, size.height);
    return size;
}

void Write(const FcStatisticLayout& layout, const FcPoint<float>& position, const FcString& text) {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.SetColour(FcColour::White());
    engine.DrawText(position, text, layout.Font());
}

/// Writes into the text box by the layout's justification, and returns the text's height.
float WriteLabel(const FcStatisticLayout& layout, const FcString& text) {
    const sTextSize size = Measure(layout, text);
    Write(layout, layout.Justify(layout.TextBox(), size.width), text);
    return size.height;
}

void Fill(const FcRect<float>& rect, const FcColour& colour) {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.SetColour(colour);
    engine.DrawFilledRect(rect);
}

const FcColour& KeyColour(uint32_t index) {
    // Indexes past the eighth colour wrap round, so 8 gives white again.
    return kKeyPalette[index % kKeyPalette.size()];
}

/// Draws a child's part of a bar at the left of `room`, and takes that much off the room.
void FillShare(FcRect<float>& room, float bar_width, const FcStatistic& group, uint32_t child) {
    // The group's value must not be 0, which the callers check first. With a bar of 200 pixels, a
    // group of 50 and a child of 10, the share is 0.2: 40 pixels are filled and the room then
    // starts 40 further right.
    const float share = static_cast<float>(group.NthChild(child)->Value()) / static_cast<float>(group.Value());
    Fill(FcStatisticLayout::MakeBar(room, bar_width * share), KeyColour(child));
    room.left += bar_width * share;
}

FcString FormatCount(int32_t value) {
    constexpr int32_t kKilo = 1024;
    constexpr int32_t kMega = kKilo * kKilo;
    // Negative values and 1024 itself print plainly; 1536 gives 1.50K, and 1048576 still gives
    // 1024.00K.
    if (value <= kKilo)
        return FcString::Formatted("%d", value);
    if (value <= kMega)
        return FcString::Formatted("%.2fK", static_cast<double>(value) / kKilo);
    return FcString::Formatted("%.2fM", static_cast<double>(value) / kMega);
}

const FcColour& TimeColour(float time) {
    constexpr int32_t kLongestGreen = 10;
    constexpr int32_t kLongestYellow = 20;
    // Cutting off the fraction keeps 10.9 green and 20.9 yellow; red starts at 21.
    const int32_t whole = FTruncate(time);
    return whole <= kLongestGreen ? kGreen : whole <= kLongestYellow ? kYellow : kRed;
}

}  // namespace

void FcStatisticVisual::Draw(FcStatisticLayout& layout, const FcList<const FcStatistic*>& statistics) {
    for (const FcStatistic* statistic : statistics)
        Draw(layout, statistic);
}

void FcStatisticVisualDecoratorNoKey::Draw(FcStatisticLayout& layout, const FcStatistic* statistic) {
    // The flag lives in the wrapped visual, so it is cleared there for this draw and set again for
    // what that visual draws afterwards.
    ClearFlag(kDrawKey);
    FcStatisticVisualDecorator::Draw(layout, statistic);
    SetFlag(kDrawKey);
}

void FcStatisticVisualAxis::Draw(FcStatisticLayout& layout, const FcStatistic* /*statistic*/) {
    constexpr int kTickCount = 10;
    constexpr float kTickHeight = 2;
    const FcRect<float> box = layout.ValueBox();
    for (int tick = 0; tick < kTickCount; ++tick) {
        // Ticks fall at 0, 20 and so on up to 180 pixels, with none at the bar's right end.
        const float x = box.left + static_cast<float>(tick) * (kShareBarWidth / kTickCount);
        Fill({x, box.top, x + 1, box.top + kTickHeight}, FcColour::White());
    }
    layout.Used(kTickHeight);
}

void FcStatisticVisualText::Draw(FcStatisticLayout& layout, const FcStatistic* /*statistic*/) {
    layout.Used(WriteLabel(layout, m_p_text) * kTextLineFactor);
}

void FcStatisticVisualShareBar::Draw(FcStatisticLayout& layout, const FcStatistic* statistic) {
    if (!statistic)
        return;
    FcRect<float> room = layout.ValueBox();
    for (uint32_t child = 0; child < statistic->ChildrenCount(); ++child) {
        // A group of 0 draws no segments but still takes its line below, and the check keeps 0 out
        // of the division. Children at or below 0 are skipped without shifting the colours of the
        // others.
        if (statistic->NthChild(child)->Value() > 0 && statistic->Value() != 0)
            FillShare(room, kShareBarWidth, *statistic, child);
    }
    layout.Used(FcStatisticLayout::kBarHeight);
}

void FcStatisticVisualPercentBar::Draw(FcStatisticLayout& layout, const FcStatistic* statistic) {
    if (!statistic || statistic->Value() == 0)
        return;
    FcRect<float> room = layout.ValueBox();
    // The full box width is passed each time, because the room itself narrows as shares are taken
    // off it.
    for (uint32_t child = 0; child < statistic->ChildrenCount(); ++child)
        FillShare(room, layout.ValueBox().Width(), *statistic, child);
    layout.Used(FcStatisticLayout::kBarHeight);
}

void FcStatisticVisualValueList::Draw(FcStatisticLayout& layout, const FcStatistic* statistic) {
    constexpr float kIndentationStep = 16;
    if (!statistic)
        return;
    if (statistic->ChildrenCount() == 0) {
        DrawCounter(layout, *statistic);
        return;
    }
    FcStatisticVisualText heading(statistic->Name());
    layout.Draw(heading, statistic);
    // Counters one level down start 16 pixels further right. The step is taken back after the
    // children, so that later siblings line up again.
    m_indentation += kIndentationStep;
    for (uint32_t child = 0; child < statistic->ChildrenCount(); ++child)
        Draw(layout, statistic->NthChild(child));
    m_indentation -= kIndentationStep;
}

void FcStatisticVisualValueList::DrawCounter(FcStatisticLayout& layout, const FcStatistic& counter) const {
    const FcString label = FcString::Formatted("%s =", counter.Name());
    // Placed by hand and not by the layout's justification, so that the indentation counts from
    // the left edge.
    Write(layout, {layout.TextBox().left + m_indentation, layout.TextBox().top}, label);
    Write(layout, layout.ValueBox().TopLeft(), FormatCount(counter.Value()));
    layout.Used(Measure(layout, counter.Name()).height * kTextLineFactor);
}

void FcStatisticVisualListBar::Draw(FcStatisticLayout& layout, const FcStatistic* statistic) {
    // Restarts the palette for each call, to match the share bar, which counts children from 0.
    m_key_index = 0;
    if (statistic)
        DrawTree(layout, *statistic);
}

void FcStatisticVisualListBar::DrawTree(FcStatisticLayout& layout, const FcStatistic& statistic) {
    if (statistic.ChildrenCount() == 0) {
        DrawTimer(layout, statistic);
    } else if (statistic.ChildrenCount() == 1) {
        // A group of one gets no share bar, so a key would have no segment to point at. Going
        // through the layout ends in Draw again, which also restarts the key index.
        FcStatisticVisualDecoratorNoKey without_key(this);
        layout.Draw(without_key, statistic.NthChild(0));
    } else {
        FcStatisticVisualShareBar().Draw(layout, &statistic);
        FcStatisticVisualAxis().Draw(layout);
        for (uint32_t child = 0; child < statistic.ChildrenCount(); ++child)
            DrawTree(layout, *statistic.NthChild(child));
        FcStatisticVisualAxis().Draw(layout);
    }
}

void FcStatisticVisualListBar::DrawTimer(FcStatisticLayout& layout, const FcStatistic& timer) {
    constexpr float kThousand = 1000;
    constexpr float kLabelGap = 3;
    const float line_height = WriteLabel(layout, timer.Name());
    if (IsFlagSet(kDrawKey))
        Fill(FcStatisticLayout::MakeKeyBox(layout.KeyBox()), KeyColour(m_key_index));
    // Counts on even when no key or bar is drawn, so that in a group of plain timers the key of
    // the nth timer has the colour of the nth segment.
    ++m_key_index;

    // Loading timers count milliseconds, and all others microseconds.
    const char* unit = timer.Parent() == FcStatisticRegistry::Instance().LoadTimer() ? "s" : "ms";
    const float time = static_cast<float>(timer.Value()) / kThousand;
    // A frame timer of 25000 gives 25: a red bar 25 pixels wide, labelled 25ms. A loading timer of
    // 2500 gives 2.5 and the label 2.5s.
    const FcRect<float> bar = FcStatisticLayout::MakeBar(layout.ValueBox(), time);
    if (time > 0)
        Fill(bar, TimeColour(time));
    Write(layout, {bar.right + kLabelGap, bar.top}, FcString::Formatted("%.3g%s", time, unit));
    layout.Used(line_height);
}
