#pragma once

#include "tools/bake/Canvas.h"
#include "tools/bake/Recipe.h"

/// Paints the image of an ".image" recipe. It starts with one of
///
///     canvas size= [colour=]      a size in pixels, which is a power of two
///     copy of=                    the image of another recipe in the same folder
///
/// and goes on with any of these, or of those in Sky.h, Plating.h and Symbols.h. Places and lengths are fractions of
/// the size.
///
///     tint colour=                                    multiplies every pixel
///     gradient colours=                               adds a ramp of evenly spaced colours, from the top down
///     polygon points= colour=                         fills it
///     glow at= radius= colour= [falloff=]             adds an ellipse that fades to its edge
///     ring at= radius= width= colour=                 adds a soft circle
///     rays at= radius= count= colour= [falloff=]      adds a star's spikes
FcCanvas FPaintImage(FcRecipe& recipe);
