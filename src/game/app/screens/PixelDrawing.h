#pragma once

#include "engine/graphics/renderer/GraphicsEngine.h"

/// Readies the graphics engine for a screen's flat drawing, in pixels from the top left: the fog, geometry and
/// polygon state are saved for the caller to pop, fog is off and nothing is transformed.
inline void FBeginPixelDrawing(FcGraphicsEngine& graphics) {
    graphics.Push(FcRenderState::kStateFog | FcRenderState::kStateGeometry | FcRenderState::kStatePolygon);
    graphics.EnableFog(false);
    graphics.SetPixelCamera();
    graphics.SetIdentityTransform();
}
