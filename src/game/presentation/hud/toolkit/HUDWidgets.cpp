// The HUD's recurring widgets: capped panels with an icon and a label, frames, segmented bars and gauges.

#include <algorithm>
#include <cmath>

#include "engine/graphics/device/TextureImage.h"
#include "game/presentation/hud/toolkit/HUDElement.h"
#include "game/presentation/hud/toolkit/HUDMaths.h"

namespace {

constexpr uint32_t kPanelCap = 40;
constexpr uint32_t kPanelMiddle = 41;
constexpr uint32_t kGaugeLowMarker = 38;
constexpr uint32_t kGaugeHighMarker = 39;
constexpr uint32_t kFrameEdge = 85;
constexpr std::array<uint32_t, 4> kFrameCorners{80, 81, 82, 83};
constexpr uint32_t kVerticalSegment = 15;
constexpr float kVerticalPitch = 4;
constexpr uint32_t kFullStyle = 3;
constexpr uint32_t kRuledStyle = 1;  ///< Drawn over a line, its icon on a backdrop of its own.
constexpr float kFullAbove = 0.99f;
constexpr float kIconRoom = 36;  ///< What an icon adds to a panel's width: itself and a gap before the label.

/// How the panels and gauges lie about their bars, in pixels. A bar's caps are 16 wide and stand out past its ends,
/// so a measured label's panel is its width less one cap; the label, or first its icon, starts in the left cap.
struct sWidgetLayout {
    float nudge = 1;           ///< A panel starts this far left of the x it is given.
    float measured_trim = 16;  ///< A measured label's width less this is the bar's length.
    float left_extra = 16;     ///< A panel placed left of x moves by its bar's length and this.
    float label_back = 8;      ///< Where the label starts, back from the bar's start.
    float icon_on = 12;        ///< An icon stands this far on from there,
    float past_icon = 20;      ///< and the label this far past the icon's middle, clear of a round or square one.
    // A gauge: a capped one's icon starts back in the cap, a full-style one's capped bar is shorter, and the bar
    // takes what the icon leaves.
    float gauge_icon_back = 8;
    float full_style_trim = 8;
    float gauge_past_icon = 15.5f;
    float gauge_icon_room = 27.5f;
    float bar_past_icon = 28;
    float usable_icon_room = 16;
    float rule_lead = 0.75f, rule_past = 12;  ///< The underline of style 1 starts before the bar and ends past it.
    float segment_rise = 3;  ///< Style 1's segments stand above the line, by this and half their height.
    float marker_inset = 2;  ///< The markers sit this far inside the cap's top and bottom.
    float full_mark_drop = 1;
    // A frame's sides run outside its corners, which are 16 wide, from a pixel below the top corners.
    float frame_corner = 16;
    float frame_side_inset = 3;
    float frame_side_drop = 1;
};
constexpr sWidgetLayout kLayout;
constexpr float kAlarmBright = 1.0f;
constexpr float kAlarmDim = 0.4f;

float LitAlpha(bool lit) {
    return lit ? 1.0f : iiHUDElement::kUnlitAlpha;
}

FcGraphicsEngine& Engine() {
    return FcGraphicsEngine::Instance();
}

float TextWidth(const FcString& text) {
    float width = 0;
    float height = 0;
    iiHUDElement::MeasureText(iiHUDElement::F_Medium, text, width, height);
    return width;
}

/// The bar's length of a panel measured to its label and icon.
float MeasuredLength(const FcString& text, uint32_t icon) {
    return TextWidth(text) + (icon ? kIconRoom : 0) - kLayout.measured_trim;
}

/// A strip over a sprite's texture rectangle, stretched to the box.
void StretchSprite(const iiHUDElement::sSprite& sprite, float left, float top, float right, float bottom,
                   float inset = 0) {
    FcGraphicsEngine& engine = Engine();
    engine.Begin(FcGraphicsEngine::PT_TriangleStrip);
    const auto corner = [&](float x, float y, float u, float v) {
        engine.SetTexCoord(u, v);
        engine.AddVertex(x, y, iiHUDElement::kDepth);
    };
    corner(left, top, sprite.left, sprite.top);
    corner(left, bottom, sprite.left, sprite.bottom);
    corner(right, top, sprite.right - inset, sprite.top);
    corner(right, bottom, sprite.right - inset, sprite.bottom);
    engine.End();
}

}  // namespace

void iiHUDElement::BeginSpriteList(bool lit) {
    FcGraphicsEngine& engine = Engine();
    engine.SetBlend(FcGraphicsEngine::B_AlphaPlusOne);
    engine.SetTexture(m_textures[TX_Sprites]);
    engine.SetTextureFilter(FcGraphicsEngine::TF_None);
    engine.SetAlpha(LitAlpha(lit));
}

void iiHUDElement::DrawRectangle(float left, float top, float right, float bottom) {
    FcGraphicsEngine& engine = Engine();
    engine.Begin(FcGraphicsEngine::PT_TriangleStrip);
    engine.AddVertex(left, top, kDepth);
    engine.AddVertex(right, top, kDepth);
    engine.AddVertex(left, bottom, kDepth);
    engine.AddVertex(right, bottom, kDepth);
    engine.End();
}

void iiHUDElement::DrawCappedBar(float x, float y, float length, bool lit, uint32_t cap, uint32_t bar) {
    BeginSpriteList(lit);
    x = std::floor(x);
    y = std::floor(y);
    FcGraphicsEngine& engine = Engine();
    engine.Begin(FcGraphicsEngine::PT_Triangles);
    AddSprite(x, y, cap);
    AddSprite(x + length, y, cap, M_Horizontal);
    engine.End();
    const sSprite& middle = m_sprites[bar];
    const FiTextureImage* image = m_textures[TX_Sprites].Image();
    const float texel = image && image->Width() > 0 ? 1.0f / float(image->Width()) : 1 / kSheetSize;
    StretchSprite(middle, x, y - middle.hot_y, x + length, y - middle.hot_y + middle.height, texel);
}

void iiHUDElement::DrawTextPanel(float x, float y, const FcString& text, uint32_t icon, const FcColour& colour,
                                 uint32_t mode, bool lit, float width) {
    const float w = width == kMeasured ? MeasuredLength(text, icon) : width;
    float left = std::floor(x) - kLayout.nudge;
    const float top = std::floor(y);
    if (mode == PM_Left)
        left -= w + kLayout.left_extra;
    DrawCappedBar(left, top, w, lit, kPanelCap, kPanelMiddle);
    left -= kLayout.label_back;
    FcGraphicsEngine& engine = Engine();
    if (icon) {
        left += kLayout.icon_on;
        BeginSpriteList(true);
        engine.SetColour(colour);
        engine.Begin(FcGraphicsEngine::PT_Triangles);
        if (lit)
            AddSprite(left, top, SP_Backdrop);
        AddSprite(left, top, icon);
        engine.End();
        engine.SetColour(kGreen);
        left += kLayout.past_icon;
    }
    if (!text.IsEmpty())
        DrawText(F_Medium, lit ? S_Normal : S_Dim, left, top, text, H_Left, V_Centre);
}

namespace {

/// Where a tab's panel goes for a bar of that length.
float TabLeft(float x, float length, uint32_t alignment) {
    float left = std::floor(x) - kLayout.nudge;
    if (alignment == iiHUDElement::H_Centre)
        left -= std::floor(length / 2);
    else if (alignment == iiHUDElement::H_Right)
        left -= length;
    return left;
}

}  // namespace

void iiHUDElement::DrawTab(float x, float y, const FcString& text, uint32_t icon, const FcColour& colour,
                           uint32_t alignment, bool lit) {
    const float w = MeasuredLength(text, icon);
    DrawTextPanel(TabLeft(x, w, alignment), std::floor(y), text, icon, colour, PM_Right, lit, float(FTruncate(w)));
}

FcRect<float> iiHUDElement::TabBox(float x, float y, const FcString& text, uint32_t icon, uint32_t alignment) {
    const float w = MeasuredLength(text, icon);
    // The panel starts a nudge left of the place that it is given, and its caps stand out past both ends of the bar;
    // the label starts in the left cap, or past the icon there.
    const float left = std::floor(TabLeft(x, w, alignment)) - kLayout.nudge;
    const float top = std::floor(y);
    const float length = float(FTruncate(w));
    const sSprite& cap = m_sprites[kPanelCap];
    const FcRect<float> box{left - cap.width, top - cap.hot_y, left + length + cap.width, top - cap.hot_y + cap.height};
    const float label = left - kLayout.label_back + (icon ? kLayout.icon_on + kLayout.past_icon : 0);
    const FcRect<float> words = TextBox(F_Medium, label, top, text, H_Left, V_Centre);
    return {std::min(box.left, words.left), std::min(box.top, words.top), std::max(box.right, words.right),
            std::max(box.bottom, words.bottom)};
}

void iiHUDElement::DrawFrame(float x, float y, float width, float height, bool lit) {
    FcGraphicsEngine& engine = Engine();
    engine.SetColour(kGreen);
    BeginSpriteList(lit);
    x = std::floor(x);
    y = std::floor(y);
    width = std::floor(width);
    height = std::floor(height);
    engine.Begin(FcGraphicsEngine::PT_Triangles);
    AddSprite(x, y, kFrameCorners[0]);
    AddSprite(x + width, y, kFrameCorners[1]);
    AddSprite(x, y + height, kFrameCorners[2]);
    AddSprite(x + width, y + height, kFrameCorners[3]);
    engine.End();
    if (height <= 0)
        return;
    const sSprite& edge = m_sprites[kFrameEdge];
    const float left = x + kLayout.frame_side_inset - (kLayout.frame_corner + edge.hot_x);
    const float right = x + width + kLayout.frame_corner - (edge.hot_x + kLayout.frame_side_inset);
    const float top = y + kLayout.frame_side_drop;
    StretchSprite(edge, left, top, left + edge.width, top + height);
    StretchSprite(edge, right, top, right + edge.width, top + height);
}

void iiHUDElement::DrawSegmentBar(float x, float y, float width, float fraction, uint32_t style, bool capped) {
    const sBarStyle& bar = kBarStyles[std::min<uint32_t>(style, kBarStyles.size() - 1)];
    const float pitch = bar.Pitch();
    const float available = capped ? width - bar.end_width : width;
    const float count = available / pitch;
    const float filled = (std::floor(count) + (capped ? 1.0f : 0.0f)) * FClamp01(fraction);
    const float full = std::floor(filled);
    BeginSpriteList(true);
    FcGraphicsEngine& engine = Engine();
    engine.Begin(FcGraphicsEngine::PT_Triangles);
    for (int32_t i = 0; i < FTruncate(full); ++i)
        AddSprite(x + float(i) * pitch, y, bar.segment);
    engine.SetAlpha(filled - full);
    AddSprite(x + full * pitch, y, capped ? bar.end : bar.segment);
    engine.End();
}

void iiHUDElement::DrawVerticalSegmentBar(float x, float y, float height, float fraction) {
    const float filled = std::floor(height / kVerticalPitch) * FClamp01(fraction);
    const float full = std::floor(filled);
    BeginSpriteList(true);
    FcGraphicsEngine& engine = Engine();
    engine.Begin(FcGraphicsEngine::PT_Triangles);
    for (int32_t i = 0; i < FTruncate(full); ++i)
        AddSprite(x, y + height - kVerticalPitch * float(i), kVerticalSegment);
    engine.SetAlpha(filled - full);
    AddSprite(x, y + height - kVerticalPitch * full, kVerticalSegment);
    engine.End();
}

float iiHUDElement::sGauge::BarStart() const {
    float start = x;
    if (capped && icon)
        start -= kLayout.gauge_icon_back;
    if (icon)
        start += kLayout.bar_past_icon;
    return start;
}

float iiHUDElement::sGauge::UsableLength() const {
    float usable = length;
    if (capped && icon)
        usable -= kLayout.gauge_icon_back;
    if (icon)
        usable -= kLayout.usable_icon_room;
    return usable;
}

uint32_t iiHUDElement::sGauge::Segments() const {
    const float pitch = kBarStyles[std::min<uint32_t>(style, kBarStyles.size() - 1)].Pitch();
    return uint32_t(FTruncate<int64_t>(std::max(0.0f, std::floor((std::floor(UsableLength()) + 1) / pitch))));
}

void iiHUDElement::DrawGauge(const sGauge& gauge, float value, uint32_t marker, float marker_position) {
    DrawGaugeFrame(gauge);
    DrawGaugeBar(gauge, value);
    if (marker != MK_None)
        DrawGaugeMarker(gauge, marker, marker_position);
}

void iiHUDElement::DrawGaugeFrame(const sGauge& gauge) {
    FcGraphicsEngine& engine = Engine();
    engine.SetColour(gauge.colour);
    BeginSpriteList(gauge.lit);
    float length = gauge.length - (gauge.style == kFullStyle && gauge.capped ? kLayout.full_style_trim : 0);
    if (gauge.capped)
        DrawCappedBar(gauge.x, gauge.y, length, gauge.lit, kPanelCap, kPanelMiddle);
    float p = gauge.x;
    if (gauge.icon) {
        if (gauge.capped) {
            p -= kLayout.gauge_icon_back;
            length += kLayout.gauge_icon_back;
        }
        p += kLayout.icon_on;
        BeginSpriteList(true);
        engine.Begin(FcGraphicsEngine::PT_Triangles);
        if (gauge.lit)
            AddSprite(p, gauge.y, SP_Backdrop);
        if (gauge.style == kRuledStyle)
            AddSprite(p, gauge.y, SP_SelectedBackdrop);
        AddSprite(p, gauge.y, gauge.icon);
        engine.End();
        p += kLayout.gauge_past_icon;
        length -= kLayout.gauge_icon_room;
    }
    engine.SetAlpha(LitAlpha(gauge.lit));
    if (gauge.style == kRuledStyle) {
        engine.SetTextureImage(nullptr);
        engine.DrawLine(p - kLayout.rule_lead, gauge.y, p + length + kLayout.rule_past, gauge.y, 1, 1);
    }
}

void iiHUDElement::DrawGaugeBar(const sGauge& gauge, float value) {
    FcGraphicsEngine& engine = Engine();
    engine.SetTextureImage(nullptr);
    const float v = FClamp01(value);
    const float filled = float(gauge.Segments()) * v;
    const float full = std::floor(filled);
    const bool safe = gauge.alarm_below ? value >= gauge.alarm_level : value <= gauge.alarm_level;
    if (safe) {
        engine.SetColour(gauge.colour);
    } else {
        const float seconds = GameSeconds();
        engine.SetColour(FractionalPart(seconds) > 0.5f ? kAlarmBright : kAlarmDim, 0, 0);
    }
    for (uint32_t i = 0;; ++i) {
        if (float(i) < full) {
            engine.SetAlpha(1);
        } else if (float(i) == full && filled > full) {
            engine.SetAlpha(filled - full);
        } else {
            break;
        }
        DrawGaugeSegment(gauge, i);
    }
    if (gauge.style == kFullStyle && value > kFullAbove)
        DrawGaugeFullMark(gauge);
}

void iiHUDElement::DrawGaugeSegment(const sGauge& gauge, uint32_t index) {
    const sBarStyle& bar = kBarStyles[std::min<uint32_t>(gauge.style, kBarStyles.size() - 1)];
    const float y = gauge.style == kRuledStyle ? gauge.y - (bar.segment_height / 2 + kLayout.segment_rise) : gauge.y;
    FcGraphicsEngine& engine = Engine();
    const float alpha = engine.VertexState().alpha / std::max(engine.GlobalAlpha(), kTolerance);
    BeginSpriteList(true);
    engine.SetAlpha(alpha);
    engine.Begin(FcGraphicsEngine::PT_Triangles);
    AddSprite(gauge.BarStart() + bar.Pitch() * float(index), y, bar.segment);
    engine.End();
}

void iiHUDElement::DrawGaugeMarker(const sGauge& gauge, uint32_t marker, float position) {
    FcGraphicsEngine& engine = Engine();
    engine.SetColour(gauge.colour);
    BeginSpriteList(gauge.lit);
    const sSprite& cap = m_sprites[kPanelCap];
    const float mx = gauge.BarStart() + gauge.UsableLength() * position;
    engine.Begin(FcGraphicsEngine::PT_Triangles);
    if (marker != MK_Lower)
        AddSprite(mx, gauge.y + kLayout.marker_inset - cap.hot_y, kGaugeHighMarker);
    if (marker != MK_Upper)
        AddSprite(mx, gauge.y + cap.height - cap.hot_y - kLayout.marker_inset, kGaugeLowMarker);
    engine.End();
}

void iiHUDElement::DrawGaugeFullMark(const sGauge& gauge) {
    const sBarStyle& bar = kBarStyles[std::min<uint32_t>(gauge.style, kBarStyles.size() - 1)];
    BeginSpriteList(true);
    FcGraphicsEngine& engine = Engine();
    engine.Begin(FcGraphicsEngine::PT_Triangles);
    AddSprite(gauge.BarStart() + float(gauge.Segments()) * bar.Pitch(), gauge.y + kLayout.full_mark_drop, bar.end);
    engine.End();
}
