#pragma once

#include "tools/bake/Canvas.h"
#include "tools/bake/Recipe.h"

/// The image command `plating plate= seed=` shades the canvas into hull plates of about that size, with seams, rivets,
/// hatches, vents and wear. The result tiles.
void FPaintPlating(FcCanvas& canvas, FtStep& step);
