// The HUD's recurring widgets: capped panels with an icon and a label, frames, segmented bars and gauges.

#include <cmath>

#include "engine/graphics/device/TextureImage.h"
#include "game/presentation/hud/toolkit/HUDElement.h"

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
constexpr float kFullAbove = 0.99f;
constexpr float kIconRoom = 32;  ///< What an icon adds to a panel's width.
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
    const float w = width == kMeasured ? TextWidth(text) + (icon ? kIconRoom : 0) - 16 : width;
    float left = std::floor(x) - 1;
    const float top = std::floor(y);
    if (mode == PM_Left)
        left -= w + 16;
    DrawCappedBar(left, top, w, lit, kPanelCap, kPanelMiddle);
    left -= 8;
    FcGraphicsEngine& engine = Engine();
    if (icon) {
        left += 12;
        BeginSpriteList(true);
        engine.SetColour(colour);
        engine.Begin(FcGraphicsEngine::PT_Triangles);
        if (lit)
            AddSprite(left, top, SP_Backdrop);
        AddSprite(left, top, icon);
        engine.End();
        engine.SetColour(kGreen);
        left += 16;
    }
    if (!text.IsEmpty())
        DrawText(F_Medium, lit ? S_Normal : S_Dim, left, top, text, H_Left, V_Centre);
}

void iiHUDElement::DrawTab(float x, float y, const FcString& text, uint32_t icon, const FcColour& colour,
                           uint32_t alignment, bool lit) {
    const float w = TextWidth(text) + (icon ? kIconRoom : 0) - 16;
    float left = std::floor(x) - 1;
    if (alignment == H_Centre)
        left -= std::floor(w / 2);
    else if (alignment == H_Right)
        left -= w;
    DrawTextPanel(left, std::floor(y), text, icon, colour, PM_Right, lit, float(FTruncate(w)));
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
    // The sides run outside the corners' inner edges: 16 is a corner's width, 2 and 5 the edge's hot spot and width.
    const sSprite& edge = m_sprites[kFrameEdge];
    constexpr float kCorner = 16;
    const float left = x + 3 - (kCorner + edge.hot_x);
    const float right = x + width + kCorner - (edge.hot_x + 3);
    StretchSprite(edge, left, y + 1, left + edge.width, y + 1 + height);
    StretchSprite(edge, right, y + 1, right + edge.width, y + 1 + height);
}

void iiHUDElement::DrawSegmentBar(float x, float y, float width, float fraction, uint32_t style, bool capped) {
    const sBarStyle& bar = kBarStyles[std::min<uint32_t>(style, kBarStyles.size() - 1)];
    const float pitch = bar.Pitch();
    const float available = capped ? width - bar.end_width : width;
    const float count = available / pitch;
    const float filled =
        (std::floor(count) + (capped ? 1.0f : 0.0f)) * std::clamp(std::isnan(fraction) ? 0.0f : fraction, 0.0f, 1.0f);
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
    const float filled =
        std::floor(height / kVerticalPitch) * std::clamp(std::isnan(fraction) ? 0.0f : fraction, 0.0f, 1.0f);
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
        start -= 8;
    if (icon)
        start += 28;
    return start;
}

float iiHUDElement::sGauge::UsableLength() const {
    float usable = length;
    if (capped && icon)
        usable -= 8;
    if (icon)
        usable -= 16;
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
    float length = gauge.length - (gauge.style == kFullStyle && gauge.capped ? 8 : 0);
    if (gauge.capped)
        DrawCappedBar(gauge.x, gauge.y, length, gauge.lit, kPanelCap, kPanelMiddle);
    float p = gauge.x;
    if (gauge.icon) {
        if (gauge.capped) {
            p -= 8;
            length += 8;
        }
        p += 12;
        BeginSpriteList(true);
        engine.Begin(FcGraphicsEngine::PT_Triangles);
        if (gauge.lit)
            AddSprite(p, gauge.y, SP_Backdrop);
        if (gauge.style == 1)
            AddSprite(p, gauge.y, SP_SelectedBackdrop);
        AddSprite(p, gauge.y, gauge.icon);
        engine.End();
        p += 15.5f;
        length -= 27.5f;
    }
    engine.SetAlpha(LitAlpha(gauge.lit));
    if (gauge.style == 1) {
        engine.SetTextureImage(nullptr);
        engine.DrawLine(p - 0.75f, gauge.y, p + length + 12, gauge.y, 1, 1);
    }
}

void iiHUDElement::DrawGaugeBar(const sGauge& gauge, float value) {
    FcGraphicsEngine& engine = Engine();
    engine.SetTextureImage(nullptr);
    const float v = std::clamp(std::isnan(value) ? 0.0f : value, 0.0f, 1.0f);
    const float filled = float(gauge.Segments()) * v;
    const float full = std::floor(filled);
    const bool safe = gauge.alarm_below ? value >= gauge.alarm_level : value <= gauge.alarm_level;
    if (safe) {
        engine.SetColour(gauge.colour);
    } else {
        const float seconds = GameSeconds();
        engine.SetColour(seconds - std::floor(seconds) > 0.5f ? kAlarmBright : kAlarmDim, 0, 0);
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
    const float y = gauge.style == 1 ? gauge.y - (bar.segment_height / 2 + 3) : gauge.y;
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
        AddSprite(mx, gauge.y + 2 - cap.hot_y, kGaugeHighMarker);
    if (marker != MK_Upper)
        AddSprite(mx, gauge.y + cap.height - cap.hot_y - 2, kGaugeLowMarker);
    engine.End();
}

void iiHUDElement::DrawGaugeFullMark(const sGauge& gauge) {
    const sBarStyle& bar = kBarStyles[std::min<uint32_t>(gauge.style, kBarStyles.size() - 1)];
    BeginSpriteList(true);
    FcGraphicsEngine& engine = Engine();
    engine.Begin(FcGraphicsEngine::PT_Triangles);
    AddSprite(gauge.BarStart() + float(gauge.Segments()) * bar.Pitch(), gauge.y + 1, bar.end);
    engine.End();
}
