#include "tools/bake/HullRecipe.h"

#include <array>
#include <cstdint>
#include <vector>

#include "tools/writers/LWOWriter.h"

namespace {

constexpr uint32_t kCorners = 8;
/// An object's points are numbered in 16 bits.
constexpr size_t kMostPoints = 0xFFFF;

/// The faces of a box by the numbers of its corners, clockwise as seen from outside: corner i has +x when bit 0
/// is set, +y with bit 1 and +z with bit 2.
constexpr std::array<std::array<uint16_t, 4>, 6> kFaces = {{
    {0, 2, 3, 1},
    {4, 5, 7, 6},
    {0, 4, 6, 2},
    {1, 3, 7, 5},
    {0, 1, 5, 4},
    {2, 6, 7, 3},
}};

void AddBox(FtStep& step, std::vector<FcVector>& points, std::vector<std::vector<uint16_t>>& polygons) {
    const FcVector at = step.Vector("at", FcVector());
    const FcVector half = step.Vector("size") * 0.5f;
    if (half.x <= 0 || half.y <= 0 || half.z <= 0) {
        step.Fail("a box has a size above 0 on every axis");
        return;
    }
    if (points.size() + kCorners > kMostPoints) {
        step.Fail("a hull has too many boxes");
        return;
    }
    const auto first = uint16_t(points.size());
    for (uint32_t corner = 0; corner < kCorners; ++corner)
        points.push_back(
            at + FcVector(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y, corner & 4 ? half.z : -half.z));
    for (const auto& face : kFaces)
        polygons.push_back({uint16_t(first + face[0]), uint16_t(first + face[1]), uint16_t(first + face[2]),
                            uint16_t(first + face[3])});
}

}  // namespace

FtBytes FBuildHull(FcRecipe& recipe) {
    std::vector<FcVector> points;
    std::vector<std::vector<uint16_t>> polygons;
    for (FtStep& step : recipe.Steps()) {
        if (step.Command() == "box")
            AddBox(step, points, polygons);
        else
            step.Fail("unknown command \"" + step.Command() + "\"");
    }
    // An empty recipe is reported by the recipe itself.
    return polygons.empty() ? FtBytes() : FWriteLWO(points, polygons);
}
