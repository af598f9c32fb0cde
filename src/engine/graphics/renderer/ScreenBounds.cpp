// Here rather than with the rest of FcBounds, because it needs the graphics engine's camera.

#include <algorithm>
#include <span>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/utils/geometry/Bounds.h"

FcRect<float> FcBounds::GetScreenBounds() const {
    if (!IsValid())
        return {kLargestFloat, kLargestFloat, -kLargestFloat, -kLargestFloat};

    // The extremes come from the corners alone: a corner on the near plane, at depth 0, lands at
    // infinity.
    std::array<FcVector, 8> corners = Corners();
    FcGraphicsEngine::Instance().TransformWorldToViewport(corners);
    FcRect<float> extent(corners[0].x, corners[0].y, corners[0].x, corners[0].y);
    for (const FcVector& corner : std::span(corners).subspan(1)) {
        extent = {std::min(extent.left, corner.x), std::min(extent.top, corner.y), std::max(extent.right, corner.x),
                  std::max(extent.bottom, corner.y)};
    }
    return extent;
}
