// Here rather than with the rest of FcBounds, because it needs the graphics engine's camera.

#include <algorithm>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/utils/geometry/Bounds.h"

FcRect<float> FcBounds::GetScreenBounds() const {
    FcRect<float> extent(kLargestFloat, kLargestFloat, -kLargestFloat, -kLargestFloat);
    if (!IsValid())
        return extent;

    std::array<FcVector, 8> corners = Corners();
    FcGraphicsEngine::Instance().TransformWorldToViewport(corners);
    for (const FcVector& corner : corners) {
        extent = {std::min(extent.left, corner.x), std::min(extent.top, corner.y), std::max(extent.right, corner.x),
                  std::max(extent.bottom, corner.y)};
    }
    return extent;
}
