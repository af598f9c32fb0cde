/*
 * Sizes an image once from its texture, and on each render cuts it to what the window shows. The
 * constructor fixes the width, the split around the baseline and the share of the texture in use.
 * Render then crops the sprite to the visible part before moving it there. Area is in canvas
 * coordinates, while MoveSprite adds the window's place on the screen.
 */
#include "engine/gui/text/HtmlImage.h"

#include <algorithm>

#include "engine/gui/text/HtmlStyle.h"
#include "engine/gui/text/HtmlTextCache.h"
#include "engine/gui/text/TextWindow.h"

namespace {

int32_t ShownLength(int32_t requested, int32_t available) {
    return requested < 0 ? available : std::min(requested, available);
}

// For Middle, a height of 15 gives 7 above the baseline, and the other 8 become the descent.
int32_t AboveBaseline(int32_t height, fcHtmlImage::eAlignment alignment) {
    switch (alignment) {
        case fcHtmlImage::eAlignment::Middle: return height / 2;
        case fcHtmlImage::eAlignment::Bottom: return 0;
        default: return height;
    }
}

}  // namespace

fcHtmlImage::fcHtmlImage(FcTextWindow* window, const FcString& request, eAlignment alignment, int32_t width,
                         int32_t height)
    : fcHtmlSprite(window, eKind::Image, request) {
    m_sprite.SetAdditive(false);
    m_sprite.SetTransparency(0);

    // The sprite has just taken the size of its texture.
    const FcPoint<float> texture_size(m_sprite.Width(), m_sprite.Height());
    const int32_t shown_height = ShownLength(height, FTruncate(texture_size.y));
    m_width = ShownLength(width, FTruncate(texture_size.x));
    m_ascent = AboveBaseline(shown_height, alignment);
    m_descent = shown_height - m_ascent;
    // A texture without a size ends here, before the divisions by that size.
    if (Area().IsEmpty())
        return;

    m_texture_extent = {float(m_width) / texture_size.x, float(shown_height) / texture_size.y};
    CropSprite({0, 0, m_width, shown_height});
}

void fcHtmlImage::SetX(int32_t x) {
    fcHtmlSprite::SetX(x);
    MoveSprite(Area().TopLeft());
}

void fcHtmlImage::SetY(int32_t y) {
    fcHtmlSprite::SetY(y);
    MoveSprite(Area().TopLeft());
}

void fcHtmlImage::Render(const FcRect<int>& clip, int32_t) {
    // Whether the image shows or not, the text after it does not follow on from the text before it.
    fcHtmlTextCache::Instance().Flush();
    if (!Window())
        return;
    const FcPoint<int> view = Window()->ViewOffset();
    // The clip becomes canvas coordinates. With the image at x 10, the view at 30 and a clip from
    // 0, the crop starts 20 pixels into the image and the sprite goes to 0.
    const FcRect<int> shown = Area().Intersection(clip + view);
    if (shown.IsEmpty())
        return;

    CropSprite(shown - Area().TopLeft());
    MoveSprite(shown.TopLeft() - view);
    m_sprite.Render();
    // Text that follows on the page needs this state again, whatever the sprite has set.
    FPrepareForHtmlText();
}

void fcHtmlImage::MoveSprite(const FcPoint<int>& point) {
    const FcPoint<float> on_screen = FToFloat(Window() ? point + Window()->GetDrawingOffset() : point);
    m_sprite.SetPos(on_screen.x, on_screen.y, 0);
}

// Showing 64 of 256 texels across gives an extent of 0.25, so pixel 32 maps to 32 / 64 * 0.25 =
// 0.125.
void fcHtmlImage::CropSprite(const FcRect<int>& part) {
    const auto on_texture = [this](const FcPoint<int>& pixel) {
        return FcPoint<float>(float(pixel.x) / float(m_width) * m_texture_extent.x,
                              float(pixel.y) / float(m_ascent + m_descent) * m_texture_extent.y);
    };
    m_sprite.SetWidth(float(part.Width()));
    m_sprite.SetHeight(float(part.Height()));
    m_sprite.SetPageArea({on_texture(part.TopLeft()), on_texture(part.BottomRight())});
}
