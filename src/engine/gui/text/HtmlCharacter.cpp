#include "engine/gui/text/HtmlCharacter.h"

#include <algorithm>

#include "engine/gui/text/HtmlStyle.h"
#include "engine/gui/text/HtmlTextCache.h"
#include "engine/gui/text/TextWindow.h"

namespace {

constexpr int32_t kUnderlineDrop = 2;  ///< Below the baseline.

}  // namespace

FcRect<int> fcHtmlCharacter::Cell() const {
    const FcGlyph* glyph = Font() ? Font()->GetGlyph(m_character) : nullptr;
    return glyph ? glyph->CharacterCell() : FcRect<int>();
}

FcRect<int> fcHtmlCharacter::Area() const {
    const FcRect<int> cell = Cell();
    return {X() + cell.left, Y() - Ascent(), X() + cell.right, Y() + Descent()};
}

void fcHtmlCharacter::Render(const FcRect<int>& clip, int32_t) {
    if (!Window() || !Font())
        return;
    fcHtmlTextCache& cache = fcHtmlTextCache::Instance();
    cache.Add(*this, clip);
    if (!Link().IsEmpty() && !Link().StartsWith(FcHotspot::kAnchorMark))
        Underline(clip);
    if (m_ends_run)
        cache.Flush();
}

void fcHtmlCharacter::Underline(const FcRect<int>& clip) const {
    const FcPoint<int> view = Window()->ViewOffset();
    const FcRect<int> area = Area() - view;
    const int32_t y = Y() - view.y + kUnderlineDrop;
    const int32_t left = std::max(area.left, clip.left);
    const int32_t right = std::min(area.right, clip.right);
    if (y < clip.top || y > clip.bottom || left >= right)
        return;

    const FcPoint<int> origin = Window()->GetDrawingOffset();
    FDrawHtmlLine(origin.x + left, origin.x + right, origin.y + y);
}
