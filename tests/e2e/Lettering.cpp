/*
 * Works out which pixels a text would light or leave dark, straight from the font's page and
 * metrics, and looks for that pattern in a picture. The constructor lays the text out once into
 * dots; each search then slides them over the picture, row by row, and stops at the first place
 * where they fit.
 */
#include "tests/e2e/Lettering.h"

#include <algorithm>
#include <map>

#include "engine/graphics/font/Font.h"
#include "tests/support/Graphics.h"

namespace {

/// Above the baseline. Further out there may be the tips of the neighbouring lines.
constexpr int32_t kRows = 7;
// Texels between 0 and this are the soft edges of the glyphs, which prove neither ink nor gap.
constexpr int kFullInk = 200;
constexpr int kLeastContrast = 60;

/// The red level of a texel in a ZTEX file whose second chunk is the RGB one.
uint8_t Texel(const std::string& texture, int32_t x, int32_t y) {
    enum Offset { kWidth = 8, kSecondChunk = 36, kLevelHeaderSize = 4 };
    const int32_t texels = LittleEndianAt(texture, kSecondChunk) + kLevelHeaderSize;
    // Three bytes a texel and no padding between rows: in a page 256 wide, texel (2, 1) starts 3 *
    // 258 = 774 bytes in.
    return texture.at(texels + 3 * (y * LittleEndianAt(texture, kWidth) + x));
}

}  // namespace

Lettering::Lettering(const std::string& font_name, const std::string& text, int32_t extra_kern, char pitch) {
    const ScopedGraphics graphics;
    const std::string path = "content/fonts/" + font_name;
    const FcFont& font = *FcResourceManager::Instance().Load<FcFont>(("font:/" + path).c_str());
    const std::string page = ReadFile(path + ".ztc");

    // Keyed by column first, so the dots come out ordered by x, which Find relies on. Where glyphs
    // overlap, their levels add up.
    std::map<std::pair<int32_t, int32_t>, int> coverage;
    int32_t pen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char character = text[i];
        const FcGlyph& glyph = *font.GetGlyph(character);
        const FcRect<int>& box = glyph.BlackBox();
        for (int32_t y = -kRows; y < 0; ++y) {
            for (int32_t x = box.left; x < box.right; ++x) {
                coverage[{pen + x, kRows + y}] +=
                    Texel(page, int32_t(glyph.OffsetX()) + x - box.left, int32_t(glyph.OffsetY()) + y - box.top);
            }
        }
        if (pitch != 0)
            pen += int32_t(font.GetGlyph(pitch)->Advance()) + extra_kern;
        else if (i + 1 < text.size())
            pen += glyph.CharacterCell().right + extra_kern + font.Kern(character, text[i + 1]);
    }

    for (const auto& [place, level] : coverage) {
        if (place.first >= 0 && (level == 0 || level >= kFullInk))
            m_dots.push_back({place.first, place.second, level > 0});
    }
    EXPECT_GT(m_dots.size(), 5 * text.size()) << "The font has next to no ink";
}

std::optional<FcRect<int32_t>> Lettering::Find(const Picture& picture) const {
    return Find(picture, {0, 0, picture.Width(), picture.Height()});
}

std::optional<FcRect<int32_t>> Lettering::Find(const Picture& picture, const FcRect<int32_t>& area) const {
    // The last dot has the greatest x. With no dots, IsAt would match anywhere, so the full width
    // is taken instead, which leaves no column to search.
    const int32_t width = m_dots.empty() ? picture.Width() : m_dots.back().x;
    const int32_t bottom = std::min(area.bottom, picture.Height() - kRows + 1);
    const int32_t right = std::min(area.right, picture.Width() - width);
    for (int32_t top = std::max(area.top, 0); top < bottom; ++top) {
        for (int32_t left = std::max(area.left, 0); left < right; ++left) {
            if (IsAt(picture, left, top))
                return FcRect<int32_t>(left, top, left + width + 1, top + kRows);
        }
    }
    return std::nullopt;
}

size_t Lettering::Ink() const {
    return size_t(std::count_if(m_dots.begin(), m_dots.end(), [](const Dot& dot) { return dot.is_ink; }));
}

bool Lettering::IsAt(const Picture& picture, int32_t left, int32_t top) const {
    int faintest_ink = UINT8_MAX;
    int brightest_gap = 0;
    for (const Dot& dot : m_dots) {
        const int level = picture.Level(left + dot.x, top + dot.y);
        if (dot.is_ink)
            faintest_ink = std::min(faintest_ink, level);
        else
            brightest_gap = std::max(brightest_gap, level);
        // The faintest ink only falls and the brightest gap only rises, so a failure here is
        // final. Ink at 180 passes with gaps up to 120, and fails at 121.
        if (faintest_ink < brightest_gap + kLeastContrast)
            return false;
    }
    return true;
}
