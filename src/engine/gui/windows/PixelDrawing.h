#pragma once

class FcGraphicsEngine;

/// Sets the engine up for flat drawing over the whole window: in pixels, white, opaque, unfiltered, without depth.
void FPrepareForPixelDrawing(FcGraphicsEngine& graphics);
