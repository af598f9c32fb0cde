/*
 * Turns the draws recorded by a device into short strings that a test can compare. Triangle lists
 * are taken to be text and are read back glyph by glyph from their texture coordinates, and other
 * draws become rectangles. TakePicture() goes through the draws in order and then clears the
 * device, so a second call sees only what was drawn since.
 */
#include "tests/engine/frame/debug/Picture.h"

#include <map>

#include "engine/utils/maths/Rect.h"

namespace {

using FtVertices = std::span<const FiGraphicsDevice::sVertex>;

std::string ColourName(const FiGraphicsDevice::sVertexState& state) {
    static const std::map<std::array<float, 3>, std::string> names = {
        {{0, 0, 0}, "black"}, {{1, 1, 1}, "white"}, {{0.5, 0.5, 0.5}, "grey"}, {{1, 0, 0}, "red"},
        {{0, 1, 0}, "green"}, {{0, 0, 1}, "blue"},  {{1, 1, 0}, "yellow"},
    };
    const auto found = names.find({state.r, state.g, state.b});
    // The match is exact, so a colour that is off by a rounding error counts as "other".
    return found == names.end() ? "other" : found->second;
}

FcRect<float> Extent(FtVertices vertices) {
    const auto [left, right] = std::ranges::minmax(vertices, {}, &FiGraphicsDevice::sVertex::x);
    const auto [top, bottom] = std::ranges::minmax(vertices, {}, &FiGraphicsDevice::sVertex::y);
    return {left.x, top.y, right.x, bottom.y};
}

std::string Place(float x, float y) {
    return std::to_string(std::lround(x)) + "," + std::to_string(std::lround(y));
}

std::string DescribeRectangle(FtVertices vertices) {
    // The vertices lie half a unit outside the edges that are reported: -0.5 to 30.5 reads as 0 to
    // 30.
    constexpr float kOutline = 0.5f;
    const FcRect<float> r = Extent(vertices);
    return Place(r.left + kOutline, r.top + kOutline) + "-" + Place(r.right - kOutline, r.bottom - kOutline);
}

std::string DescribeText(FtVertices vertices) {
    constexpr size_t kVerticesPerGlyph = 6;
    constexpr int kCellsAcross = 16;
    constexpr float kSpaceAboveInk = 2;
    const FcRect<float> ink = Extent(vertices);
    std::string text = Place(ink.left, ink.top - kSpaceAboveInk) + " ";
    // The number of vertices must be a multiple of six, as neither first() nor subspan() may reach
    // past the end.
    for (; !vertices.empty(); vertices = vertices.subspan(kVerticesPerGlyph)) {
        // The middle of a glyph tells which cell of the page it is from.
        float u = 0;
        float v = 0;
        // Each vertex adds a sixth, which makes u and v the mean of the six. A mean of 0.53 and
        // 0.28 is column 8 of row 4, so 4 * 16 + 8 = 72, an 'H'.
        for (const auto& vertex : vertices.first(kVerticesPerGlyph)) {
            u += vertex.state.u / kVerticesPerGlyph;
            v += vertex.state.v / kVerticesPerGlyph;
        }
        text +=
            static_cast<char>(static_cast<int>(v * kCellsAcross) * kCellsAcross + static_cast<int>(u * kCellsAcross));
    }
    return text;
}

}  // namespace

FtPicture TakePicture(RecordingDevice& device) {
    FtPicture picture;
    for (const RecordingDevice::sDraw& draw : device.draws) {
        const bool is_text = draw.type == FiGraphicsDevice::PT_Triangles;
        picture.push_back(ColourName(draw.vertices.front().state) + " " +
                          (is_text ? DescribeText(draw.vertices) : DescribeRectangle(draw.vertices)));
    }
    device.Clear();
    return picture;
}
