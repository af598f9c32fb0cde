/*
 * Paints the menu windows through the graphics engine: titles, borders, state pictures, icons,
 * focus marks, list bars, sliders and check boxes. Every Draw reads the window's area, focus and
 * selection afresh, paints its own layer and calls DrawChildren last, so children lie on top; when
 * the window is missing or of another class, only the children are drawn. The customisable
 * avatar's setters fill arrays that its Draw looks up by state. Flat fills need no texture bound,
 * so the textured steps unbind theirs when they finish.
 */
#include "game/app/skin/WindowAvatar.h"

#include <algorithm>

#include "engine/graphics/device/GraphicsDevice.h"
#include "engine/graphics/font/Font.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/gui/controls/ListBox.h"
#include "engine/gui/controls/SliderControl.h"
#include "engine/gui/windows/Window.h"

ZELK_REGISTER(icWindowAvatar);
ZELK_REGISTER(icCustomisableWindowAvatar);

// The fancy border's pieces in the GUI texture: 8 by 8 texel corners round a 16 by 16 block, and the straights
// between them.
const icWindowAvatar::FtBorderTexels icWindowAvatar::m_fancy_border_corner = {
    FcRect<float>{0, 0, 8, 8}, FcRect<float>{24, 0, 32, 8}, FcRect<float>{24, 24, 32, 32}, FcRect<float>{0, 24, 8, 32}};
// DrawBorder pairs entry n with its own straight_places[n], so the order here and there must
// change together.
const icWindowAvatar::FtBorderTexels icWindowAvatar::m_fancy_border_straight = {
    FcRect<float>{8, 0, 24, 8}, FcRect<float>{24, 8, 32, 24}, FcRect<float>{8, 24, 24, 32}, FcRect<float>{0, 8, 8, 24}};

namespace {

/// A quad of the pixel camera, textured by texels of the image when there is one.
void DrawPiece(FcGraphicsEngine& graphics, const FcRect<float>& where, FiTextureImage* image,
               const FcRect<float>& texels) {
    // Without an image the texels are ignored, and there is no size to divide by.
    if (!image) {
        graphics.DrawFilledRect(where);
        return;
    }
    // Texels become fractions of the image's size: on an image 64 texels wide, texel 24 maps to
    // 0.375.
    const auto width = static_cast<float>(image->Width());
    const auto height = static_cast<float>(image->Height());
    // A strip needs this zigzag order: top left, top right, bottom left, bottom right. Going round
    // the edge instead would fold the second triangle over the first.
    graphics.Begin(FcRenderState::PT_TriangleStrip);
    graphics.SetTexCoord(texels.left / width, texels.top / height);
    graphics.AddVertex(where.left, where.top, 0);
    graphics.SetTexCoord(texels.right / width, texels.top / height);
    graphics.AddVertex(where.right, where.top, 0);
    graphics.SetTexCoord(texels.left / width, texels.bottom / height);
    graphics.AddVertex(where.left, where.bottom, 0);
    graphics.SetTexCoord(texels.right / width, texels.bottom / height);
    graphics.AddVertex(where.right, where.bottom, 0);
    graphics.End();
}

FcRect<float> ToFloat(const FcRect<int>& rect, const FcPoint<int>& shift) {
    return {static_cast<float>(rect.left + shift.x), static_cast<float>(rect.top + shift.y),
            static_cast<float>(rect.right + shift.x), static_cast<float>(rect.bottom + shift.y)};
}

void DrawFocusMarks(FcGraphicsEngine& graphics, const std::array<FcRect<float>, 2>& marks) {
    graphics.SetTextureImage(nullptr);
    graphics.SetColour(icWindowAvatar::BrightOrange());
    graphics.SetAlpha(1);
    for (const FcRect<float>& mark : marks)
        graphics.DrawFilledRect(mark);
}

}  // namespace

void icWindowAvatar::DrawBorder(const FcRect<int>& outer, const FcRect<int>& inner, const FcPoint<int>& position,
                                int32_t border_width, FiTextureImage* texture, const FtBorderTexels& corners,
                                const FtBorderTexels& straights) {
    FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
    // DrawPiece takes only the size from the image, so the texture is bound here once for all
    // eight pieces.
    graphics.SetTextureImage(texture);
    graphics.SetLineWidth(0);
    const FcRect<float> o = ToFloat(outer, position);
    const FcRect<float> i = ToFloat(inner, position);
    const auto w = static_cast<float>(border_width);
    // Corners are measured from the outer rectangle and border_width alone; the inner rectangle
    // has no part in them.
    const FcRect<float> corner_places[4] = {
        {o.left, o.top, o.left + w, o.top + w},
        {o.right - w, o.top, o.right, o.top + w},
        {o.right - w, o.bottom - w, o.right, o.bottom},
        {o.left, o.bottom - w, o.left + w, o.bottom},
    };
    // The inner rectangle sets how thick the straights are. With outer 0,0 to 100,50, inner 8,8 to
    // 92,42 and a width of 8, the top straight covers x 8 to 92 and y 0 to 8. The outer rectangle
    // must be at least two border widths wide and high, or a straight's left or top passes its
    // opposite edge.
    const FcRect<float> straight_places[4] = {
        {o.left + w, o.top, o.right - w, i.top},
        {i.right, o.top + w, o.right, o.bottom - w},
        {o.left + w, i.bottom, o.right - w, o.bottom},
        {o.left, o.top + w, i.left, o.bottom - w},
    };
    for (int n = 0; n < 4; ++n) {
        DrawPiece(graphics, corner_places[n], texture, corners[n]);
        DrawPiece(graphics, straight_places[n], texture, straights[n]);
    }
    graphics.SetTextureImage(nullptr);
}

// Prints the title at the window's top left corner, brighter with the focus. An untitled window
// paints nothing of its own.
void icWindowAvatar::Draw() {
    if (FcWindow* window = Window(); window && !window->Title().IsEmpty()) {
        FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
        const FcPoint<int> at = window->GetDrawingOffset();
        graphics.SetColour(window->Focused() ? BrightOrange() : Orange());
        graphics.SetAlpha(1);
        graphics.DrawText({static_cast<float>(at.x), static_cast<float>(at.y)}, window->Title(),
                          window->FontResource());
    }
    DrawChildren();
}

std::array<FcRect<float>, 2> icCustomisableWindowAvatar::FocusMarks(const FcRect<int>& area, bool centred,
                                                                    uint32_t indent, int32_t text_height) {
    // Centred text keeps clear of marks inset from either end. Text from the left has the left mark just before it,
    // in its indent or else out in front of the box. Either way the text stands at the top of the box, so the marks
    // stand level with its line rather than with the middle of a box taller than the line.
    constexpr int32_t kGap = 3;
    const auto size = static_cast<int32_t>(kFocusMarkSize);
    // For an area from x 100 to 300 and an indent of 20, the left mark spans 109 to 117, three
    // pixels short of the text at 120. With no indent it spans 89 to 97, outside the box. Centred,
    // it spans 112 to 120.
    const int32_t left = centred ? area.left + kFocusMarkInset : area.left + static_cast<int32_t>(indent) - size - kGap;
    // The clamp keeps the marks inside the box when the font is taller than it: a 20 pixel line in
    // a 40 pixel box gives top + 10, a 60 pixel one gives top + 20. The area's height must not be
    // negative, as std::clamp needs ordered bounds.
    const float middle =
        static_cast<float>(area.top) + static_cast<float>(std::clamp(text_height, 0, area.Height())) / 2;
    const int32_t right = area.right - kFocusMarkInset;
    const float half = kFocusMarkSize / 2;
    return {FcRect<float>{static_cast<float>(left), middle - half, static_cast<float>(left + size), middle + half},
            FcRect<float>{static_cast<float>(right - size), middle - half, static_cast<float>(right), middle + half}};
}

void icCustomisableWindowAvatar::SetStateColours(const FcColour& neutral, const FcColour& focused,
                                                 const FcColour& selected) {
    // The order must follow eState, whose values index this array.
    m_colours = {neutral, focused, selected};
}

void icCustomisableWindowAvatar::SetStateTextures(const FcString& request, const std::array<FcRect<float>, 9>& parts) {
    FiGraphicsDevice* device = FiGraphicsDevice::Instance();
    // With no device or an empty request the background becomes null, and Draw then falls back to
    // the focus marks. The parts are stored either way.
    m_p_background = device && !request.IsEmpty()
                         ? device->LoadTexture(request, {}, FcRenderState::TT_Colour, FcRenderState::TQ_Normal, false)
                         : nullptr;
    m_parts = parts;
}

// The indent moves the icon and text drawn from the left; centred text takes its place from the
// box alone.
void icCustomisableWindowAvatar::SetTextFormatting(bool centred, uint32_t indent) {
    m_centred = centred;
    m_indent = indent;
}

void icCustomisableWindowAvatar::SetIcon(eState state, const sIcon& icon) {
    if (state >= STATE_COUNT)
        return;
    // Storing an icon that is not present takes away the state's earlier one.
    m_icons[state] = icon;
    // One texture serves the icons of all states, so it is loaded with the first icon that is
    // present. If there was no device then, a later call tries again.
    if (icon.present && !m_p_icons) {
        if (FiGraphicsDevice* device = FiGraphicsDevice::Instance())
            m_p_icons =
                device->LoadTexture(IconTexture, {}, FcRenderState::TT_ColourAlpha, FcRenderState::TQ_Normal, false);
    }
}

bool icCustomisableWindowAvatar::AlphaMappedIcon(sIcon& icon, uint32_t state) const {
    if (state >= STATE_COUNT || !m_icons[state].present)
        return false;
    // The caller's icon is written only on success; the early return leaves it as it was.
    icon = m_icons[state];
    return true;
}

icCustomisableWindowAvatar::eState icCustomisableWindowAvatar::DrawingState() const {
    const FcWindow* window = Window();
    if (!window)
        return NEUTRAL;
    if (window->Selected())
        return SELECTED;
    return window->Focused() ? FOCUSED : NEUTRAL;
}

// Paints from back to front: focus marks or background picture, icon, title, children. The marks
// and the picture exclude each other.
void icCustomisableWindowAvatar::Draw() {
    FcWindow* window = Window();
    if (!window) {
        DrawChildren();
        return;
    }
    FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
    const eState state = DrawingState();
    const FcPoint<int> at = window->GetDrawingOffset();
    const FcRect<int> area = window->ViewAreaAtOrigin() + at;
    // A window without a picture of its own shows the focus by marks, so that the arrows never work blind.
    if (!m_p_background && state == FOCUSED && area.Width() > kFocusMarksNeed) {
        // Without a font the box's own height stands in, which puts the marks at its middle.
        const FcFont* font = window->FontResource();
        const int32_t text_height = font ? static_cast<int32_t>(font->FontHeight()) : area.Height();
        DrawFocusMarks(graphics, FocusMarks(area, m_centred, m_indent, text_height));
    }
    if (m_p_background) {
        // The left and right parts are squares of the window's height; the middle stretches between them.
        const int32_t side = std::min(area.Height(), area.Width() / 2);
        // A 200 by 32 window gets ends 32 wide and a middle of 136. In a 40 by 32 window the
        // half-width limit makes each end 20 and the middle empty, so the ends never overlap.
        const FcRect<int> places[PART_COUNT] = {{area.left, area.top, area.left + side, area.bottom},
                                                {area.left + side, area.top, area.right - side, area.bottom},
                                                {area.right - side, area.top, area.right, area.bottom}};
        // White at full alpha replaces whatever colour earlier drawing left, so that the picture
        // is not tinted by it.
        graphics.SetColour(1, 1, 1);
        graphics.SetAlpha(1);
        graphics.SetTextureImage(m_p_background.Get());
        for (uint32_t part = 0; part < PART_COUNT; ++part)
            DrawPiece(graphics, ToFloat(places[part], {}), m_p_background.Get(),
                      m_parts[static_cast<uint32_t>(state) * PART_COUNT + part]);
        graphics.SetTextureImage(nullptr);
    }
    auto text_left = static_cast<float>(area.left + static_cast<int32_t>(m_indent));
    if (sIcon icon; AlphaMappedIcon(icon, state) && m_p_icons) {
        const FcRect<float> place{text_left, static_cast<float>(area.top), text_left + IconSize().x,
                                  static_cast<float>(area.top + IconSize().y)};
        graphics.SetColour(m_colours[state]);
        DrawPiece(graphics, place, m_p_icons.Get(), icon.texels);
        graphics.SetTextureImage(nullptr);
        // The offset counts from the icon's left edge: an icon at x 110 is 16 wide and ends at
        // 126, and the text starts at 133. A state without an icon leaves the text at the indent.
        text_left += IconOffset();
    }
    if (!window->Title().IsEmpty()) {
        graphics.SetColour(m_colours[state]);
        graphics.SetAlpha(1);
        const FcFont* font = window->FontResource();
        const float x = m_centred ? static_cast<float>(area.left + area.right) / 2 : text_left;
        // Text on a picture sits in the middle of its frame; at the top it ran over the frame's upper edge.
        auto y = static_cast<float>(area.top);
        // A 20 pixel font in a 32 pixel box moves down by 6. The halving is done in whole numbers,
        // so the text stays on whole pixels, and a font taller than the box starts at its top.
        if (m_p_background && font)
            y += static_cast<float>(std::max(area.Height() - static_cast<int32_t>(font->FontHeight()), 0) / 2);
        graphics.DrawText({x, y}, window->Title(), font, m_centred ? FcRenderState::AL_Centre : FcRenderState::AL_Left);
    }
    DrawChildren();
}

ZELK_REGISTER(icListBoxAvatar);

void icListBoxAvatar::Draw() {
    auto* list = FCast<FcListBox>(Window());
    if (m_orangy_bar && list) {
        // A negative index means that no entry has the focus, so it is tested before the cast to
        // unsigned, which would turn it into a huge index.
        const int32_t focused = list->FocusedEntry();
        const FcWindow* entry = focused >= 0 ? FFind<FcWindow>(list->Entry(static_cast<uint32_t>(focused))) : nullptr;
        if (entry && entry->Visible()) {
            FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
            const FcPoint<int> at = entry->GetDrawingOffset();
            graphics.SetTextureImage(nullptr);
            graphics.SetLineWidth(0);
            graphics.SetBlend(FcRenderState::B_AlphaPlusInvAlpha);
            graphics.SetColour(Orange());
            graphics.SetAlpha(kBarAlpha);
            graphics.DrawFilledRect(entry->ViewAreaAtOrigin() + at);
        }
    }
    DrawChildren();
}

ZELK_REGISTER(icSliderAvatar);

void icSliderAvatar::Draw() {
    auto* slider = FCast<FcSliderControl>(Window());
    if (!slider) {
        DrawChildren();
        return;
    }
    FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
    const FcRect<int> area = slider->ViewAreaAtOrigin() + slider->GetDrawingOffset();
    const float middle = static_cast<float>(area.top + area.bottom) / 2;
    // The thumb's centre travels half a thumb short of either end, so that the whole thumb stays
    // within the area.
    const auto left = static_cast<float>(area.left + kThumbWidth / 2);
    const auto right = static_cast<float>(area.right - kThumbWidth / 2);
    // The game's sliders run from 0 to 1.
    const float t = std::clamp(slider->Value(), 0.0f, 1.0f);
    // With the ends at 3 and 103, a value of 0.25 puts the centre at 28 and the thumb from 25 to
    // 31.
    const float thumb = left + t * (right - left);
    const bool focused = IsRowFocused(*slider);
    // The matching Pop comes before DrawChildren, so the blend set here does not reach the
    // children.
    graphics.Push(FcRenderState::kStateBlend);
    graphics.SetTextureImage(nullptr);
    graphics.SetBlend(FcRenderState::B_AlphaPlusInvAlpha);
    graphics.SetAlpha(1);
    // The track, filled up to the thumb with the brighter colour, so that the level reads at a glance.
    graphics.SetColour(DimmedOrange());
    graphics.DrawFilledRect(left, middle - kTrackHalfHeight, right, middle + kTrackHalfHeight);
    graphics.SetColour(focused ? BrightOrange() : Orange());
    // Painted over the dim track, so it must come after it; the thumb then takes the same colour.
    graphics.DrawFilledRect(left, middle - kTrackHalfHeight, thumb, middle + kTrackHalfHeight);
    graphics.DrawFilledRect(thumb - kThumbWidth / 2.0f, static_cast<float>(area.top + kThumbInset),
                            thumb + kThumbWidth / 2.0f, static_cast<float>(area.bottom - kThumbInset));
    graphics.Pop();
    DrawChildren();
}

ZELK_REGISTER(icCheckBoxAvatar);

void icCheckBoxAvatar::Draw() {
    FcWindow* box = Window();
    if (!box) {
        DrawChildren();
        return;
    }
    FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
    const FcRect<int> area = box->ViewAreaAtOrigin() + box->GetDrawingOffset();
    // A square at the left of the box's area, as high as the row less an inset.
    const int32_t side = std::max(area.Height() - 2 * kInset, 0);
    // A row 20 pixels high gives a square of 14, starting 3 below the row's top. A row of 6 or
    // less gives a side of 0.
    const FcRect<float> square{static_cast<float>(area.left), static_cast<float>(area.top + kInset),
                               static_cast<float>(area.left + side), static_cast<float>(area.top + kInset + side)};
    graphics.Push(FcRenderState::kStateBlend);
    graphics.SetTextureImage(nullptr);
    graphics.SetBlend(FcRenderState::B_AlphaPlusInvAlpha);
    graphics.SetAlpha(1);
    graphics.SetColour(IsRowFocused(*box) ? BrightOrange() : Orange());
    // The outline as four thin bars, which every device draws alike.
    graphics.DrawFilledRect(square.left, square.top, square.right, square.top + kEdge);
    graphics.DrawFilledRect(square.left, square.bottom - kEdge, square.right, square.bottom);
    graphics.DrawFilledRect(square.left, square.top, square.left + kEdge, square.bottom);
    graphics.DrawFilledRect(square.right - kEdge, square.top, square.right, square.bottom);
    // The filling starts 3 pixels in and the outline is 1 wide, which leaves a 2 pixel gap between
    // them. A 14 pixel square gets an 8 pixel filling.
    if (box->Selected())
        graphics.DrawFilledRect(square.left + kTick, square.top + kTick, square.right - kTick, square.bottom - kTick);
    graphics.Pop();
    DrawChildren();
}

bool IsRowFocused(const FcWindow& control) {
    // Climbs from the control itself through its parents. The cast gives null at the top or at a
    // parent that is not a window, which ends the climb.
    for (const FcWindow* window = &control; window; window = FCast<FcWindow>(window->Parent()))
        if (window->Focused())
            return true;
    return false;
}
