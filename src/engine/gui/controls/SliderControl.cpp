#include "engine/gui/controls/SliderControl.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/gui/windows/Mouse.h"

ZELK_REGISTER(FcSliderControl);
ZELK_REGISTER(FcSliderControlAvatar);

namespace {

// These let a value that lies on a step count as that step, whichever way it was rounded.
constexpr float kStepCountSlack = 0.1f;
constexpr float kValueSlack = 0.000002f;
constexpr float kStepSlack = 0.000001f;

bool IsUsableStep(float step) {
    return step > 0 && std::isfinite(step);
}

/// Halves round down.
float NearestWhole(float value) {
    const float whole = std::floor(value);
    return value - whole > 0.5f ? whole + 1 : whole;
}

}  // namespace

FcSliderControl::FcSliderControl(FcWindowManager* manager) : FcWindow(manager) {
    SetAcceptFocus(true);
}

std::unique_ptr<FcObject> FcSliderControl::Clone() const {
    return std::make_unique<FcSliderControl>(*this);
}

bool FcSliderControl::Set(FcWindow* parent, const FcRect<int>& rect, float limit_a, float limit_b, float step) {
    m_minimum = std::min(limit_a, limit_b);
    m_maximum = std::max(limit_a, limit_b);
    m_step = step;
    if (IsUsableStep(step))
        m_maximum = m_minimum + NearestWhole((m_maximum - m_minimum) / step) * step;
    return FcWindow::Set(parent, rect);
}

bool FcSliderControl::OnControlFocusLeft() {
    if (!IsUsableStep(m_step))
        return true;
    if (m_value > m_minimum) {
        m_value -= m_step;
        QueueSound(kSoundAccept);
    }
    m_value = std::max(m_value, m_minimum);
    return true;
}

bool FcSliderControl::OnControlFocusRight() {
    if (!IsUsableStep(m_step))
        return true;
    if (m_value < m_maximum) {
        m_value += m_step;
        QueueSound(kSoundAccept);
    }
    m_value = std::min(m_value, m_maximum);
    return true;
}

bool FcSliderControl::OnLeftMouseDown() {
    const std::optional<FcPoint<int>> point = CursorOnTrack();
    if (!point || !CanMove())
        return true;

    m_drag.reset();
    if (Thumb().Contains(*point))
        m_drag = sDrag{FcMouse::Instance()->Cursor().GetPoint().x, m_value};
    else
        StepTowards(point->x);
    LockFocus();
    QueueSound(m_drag ? kSoundMove : kSoundAccept);
    return true;
}

bool FcSliderControl::OnLeftMouseDownHeld() {
    if (!LockingFocus() || !CanMove())
        return true;
    if (m_drag)
        Drag();
    else if (const std::optional<FcPoint<int>> point = CursorOnTrack())
        StepTowards(point->x);
    return true;
}

bool FcSliderControl::OnLeftMouseUp() {
    UnlockFocus();
    if (std::exchange(m_drag, std::nullopt))
        QueueSound(kSoundAccept);
    return true;
}

std::optional<FcPoint<int>> FcSliderControl::CursorOnTrack() const {
    const sHit hit = HitUnderCursor();
    if (hit.window != this || !Canvas().Contains(hit.point))
        return std::nullopt;
    return hit.point;
}

void FcSliderControl::StepTowards(int32_t x) {
    const FcRect<int> thumb = Thumb();
    if (x < thumb.left)
        m_value -= m_step;
    else if (x > thumb.right)
        m_value += m_step;
    m_value = Clamped(m_value);
}

void FcSliderControl::Drag() {
    if (FreeLength() <= 0)
        return;
    const int32_t pixels = FcMouse::Instance()->Cursor().GetPoint().x - m_drag->cursor_x;
    const float value = Clamped(m_drag->value + float(pixels) / FreeLength() * (m_maximum - m_minimum));
    m_value = m_minimum + NearestWhole((value - m_minimum) / m_step) * m_step;
}

float FcSliderControl::Clamped(float value) const {
    return std::min(std::max(value, m_minimum), m_maximum);
}

FcRect<int> FcSliderControl::Thumb() const {
    const float centre = CurrentPosition();
    return {FTruncate(centre - InitialGap()), 0, FTruncate(centre + InitialGap()), Canvas().Height()};
}

FcRect<int> FcSliderControl::ScrollableCanvas() const {
    FcRect<int> track = Canvas();
    track.left += m_scrollable_canvas_offset;
    track.right -= m_scrollable_canvas_offset;
    return track;
}

uint32_t FcSliderControl::NumSteps() const {
    if (!IsUsableStep(m_step))
        return 1;
    return static_cast<uint32_t>(FTruncate((m_maximum - m_minimum) / m_step + kStepCountSlack)) + 1;
}

uint32_t FcSliderControl::StepNumber() const {
    const auto step = FTruncate<uint32_t>((m_value + kValueSlack - m_minimum) / (m_step - kStepSlack));
    return std::min(step, NumSteps() - 1);
}

float FcSliderControl::ThumbLength() const {
    return std::max(float(ScrollableCanvas().Width()) / float(NumSteps()), m_minimum_thumb_width);
}

float FcSliderControl::FreeLength() const {
    return float(ScrollableCanvas().Width()) - ThumbLength();
}

float FcSliderControl::PositionOfNthStep(uint32_t step) const {
    const float first = float(ScrollableCanvas().left) + InitialGap();
    return CanMove() ? first + float(step) * FreeLength() / float(NumSteps() - 1) : first;
}

void FcSliderControlAvatar::Draw() {
    if (const FcSliderControl* slider = FCast<FcSliderControl>(Window())) {
        const FcPoint<int> origin = slider->GetDrawingOffset();
        FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
        graphics.SetBlend(FcGraphicsEngine::B_OnePlusOne);
        graphics.SetColour(FcColour::Blue());
        graphics.DrawFilledRect(VisibleRect() + origin);
        graphics.SetColour(FcColour::Red());
        graphics.DrawFilledRect(slider->Thumb().Intersection(VisibleRect()) + origin);
    }
    DrawChildren();
}
