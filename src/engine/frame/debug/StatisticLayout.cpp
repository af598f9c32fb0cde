/*
 * Turns a rectangle into three columns and moves them down as lines are drawn. SetRect places the
 * columns and must come first; a visual then draws into them and calls Used, which makes way for
 * the next line.
 */
#include "engine/frame/debug/StatisticLayout.h"

#include "engine/frame/debug/StatisticVisual.h"

void FcStatisticLayout::Draw(FcStatisticVisual& visual, const FcList<const FcStatistic*>& statistics) {
    visual.Draw(*this, statistics);
}

void FcStatisticLayout::Draw(FcStatisticVisual& visual, const FcStatistic* statistic) {
    visual.Draw(*this, statistic);
}

FcPoint<float> FcStatisticLayout::Justify(const FcRect<float>& box, float width) const {
    switch (m_justification) {
        case eJustification::Centre: return Centre(box, width);
        case eJustification::Right: return Right(box, width);
        default: return Left(box, width);
    }
}

void FcStatisticLayoutList::SetRect(const FcRect<float>& rect) {
    FcStatisticLayout::SetRect(rect);
    const auto column = [&rect](float left, float width) { return FcRect(left, rect.top, left + width, rect.bottom); };

    // The factor is a third as a float, which is not quite what dividing by 3 gives.
    constexpr float kTextShare = 0.33333334f;
    // In a rect from 0 to 300 with no widths set, the text gets about 0 to 100, the key 102 to 112
    // and the value 114 to 300.
    m_text_box = column(rect.left, m_text_width.value_or(rect.Width() * kTextShare));
    m_key_box = column(m_text_box.right + kGap, m_key_width);
    const float value_left = m_key_box.right + kGap;
    m_value_box = column(value_left, m_value_width.value_or(rect.right - value_left));
}

void FcStatisticLayoutList::Used(float height) {
    // Only the tops move, so the columns keep their widths and bottoms until the next SetRect.
    for (FcRect<float>* box : {&m_rect, &m_text_box, &m_key_box, &m_value_box})
        box->top += height + kGap;
}
