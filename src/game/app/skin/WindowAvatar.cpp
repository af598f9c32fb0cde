#include "game/app/skin/WindowAvatar.h"

#include <algorithm>

#include "engine/graphics/device/GraphicsDevice.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/gui/controls/ListBox.h"
#include "engine/gui/windows/Window.h"

ZELK_REGISTER(icWindowAvatar);
ZELK_REGISTER(icCustomisableWindowAvatar);

// The fancy border's pieces in the GUI texture: 8 by 8 texel corners round a 16 by 16 block, and the straights
// between them.
const icWindowAvatar::FtBorderTexels icWindowAvatar::m_fancy_border_corner = {
    FcRect<float>{0, 0, 8, 8}, FcRect<float>{24, 0, 32, 8}, FcRect<float>{24, 24, 32, 32}, FcRect<float>{0, 24, 8, 32}};
const icWindowAvatar::FtBorderTexels icWindowAvatar::m_fancy_border_straight = {
    FcRect<float>{8, 0, 24, 8}, FcRect<float>{24, 8, 32, 24}, FcRect<float>{8, 24, 24, 32}, FcRect<float>{0, 8, 8, 24}};

namespace {

/// A quad of the pixel camera, textured by texels of the image when there is one.
void DrawPiece(FcGraphicsEngine& graphics, const FcRect<float>& where, FiTextureImage* image,
               const FcRect<float>& texels) {
    if (!image) {
        graphics.DrawFilledRect(where);
        return;
    }
    const auto width = static_cast<float>(image->Width());
    const auto height = static_cast<float>(image->Height());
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

}  // namespace

void icWindowAvatar::DrawBorder(const FcRect<int>& outer, const FcRect<int>& inner, const FcPoint<int>& position,
                                int32_t border_width, FiTextureImage* texture, const FtBorderTexels& corners,
                                const FtBorderTexels& straights) {
    FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
    graphics.SetTextureImage(texture);
    graphics.SetLineWidth(0);
    const FcRect<float> o = ToFloat(outer, position);
    const FcRect<float> i = ToFloat(inner, position);
    const auto w = static_cast<float>(border_width);
    const FcRect<float> corner_places[4] = {
        {o.left, o.top, o.left + w, o.top + w},
        {o.right - w, o.top, o.right, o.top + w},
        {o.right - w, o.bottom - w, o.right, o.bottom},
        {o.left, o.bottom - w, o.left + w, o.bottom},
    };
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

void icCustomisableWindowAvatar::SetStateColours(const FcColour& neutral, const FcColour& focused,
                                                 const FcColour& selected) {
    m_colours = {neutral, focused, selected};
}

void icCustomisableWindowAvatar::SetStateTextures(const FcString& request, const std::array<FcRect<float>, 9>& parts) {
    FiGraphicsDevice* device = FiGraphicsDevice::Instance();
    m_p_background = device && !request.IsEmpty()
                         ? device->LoadTexture(request, {}, FcRenderState::TT_Colour, FcRenderState::TQ_Normal, false)
                         : nullptr;
    m_parts = parts;
}

void icCustomisableWindowAvatar::SetTextFormatting(bool centred, uint32_t indent) {
    m_centred = centred;
    m_indent = indent;
}

void icCustomisableWindowAvatar::SetIcon(eState state, const sIcon& icon) {
    if (state >= STATE_COUNT)
        return;
    m_icons[state] = icon;
    if (icon.present && !m_p_icons) {
        if (FiGraphicsDevice* device = FiGraphicsDevice::Instance())
            m_p_icons =
                device->LoadTexture(IconTexture, {}, FcRenderState::TT_ColourAlpha, FcRenderState::TQ_Normal, false);
    }
}

bool icCustomisableWindowAvatar::AlphaMappedIcon(sIcon& icon, uint32_t state) const {
    if (state >= STATE_COUNT || !m_icons[state].present)
        return false;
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
    if (m_p_background) {
        // The left and right parts are squares of the window's height; the middle stretches between them.
        const int32_t side = std::min(area.Height(), area.Width() / 2);
        const FcRect<int> places[PART_COUNT] = {{area.left, area.top, area.left + side, area.bottom},
                                                {area.left + side, area.top, area.right - side, area.bottom},
                                                {area.right - side, area.top, area.right, area.bottom}};
        graphics.SetColour(1, 1, 1);
        graphics.SetAlpha(1);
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
        text_left += IconOffset();
    }
    if (!window->Title().IsEmpty()) {
        graphics.SetColour(m_colours[state]);
        graphics.SetAlpha(1);
        const float x = m_centred ? static_cast<float>(area.left + area.right) / 2 : text_left;
        graphics.DrawText({x, static_cast<float>(area.top)}, window->Title(), window->FontResource(),
                          m_centred ? FcRenderState::AL_Centre : FcRenderState::AL_Left);
    }
    DrawChildren();
}

ZELK_REGISTER(icListBoxAvatar);

void icListBoxAvatar::Draw() {
    auto* list = FCast<FcListBox>(Window());
    if (m_orangy_bar && list) {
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
