#pragma once

#include "tools/bake/Canvas.h"
#include "tools/bake/Recipe.h"

// The image commands that paint space. The same seed always gives the same picture.

/// `stars count= brightness= seed=` adds stars up to that brightness: many faint ones and a few bright.
void FPaintStars(FcCanvas& canvas, FtStep& step);

/// `nebula at= radius= colour= seed= [slant=] [scale=]` adds wisps of gas within an ellipse, which is turned by `slant`
/// degrees. `scale` is how many wisps fit across the image.
void FPaintNebula(FcCanvas& canvas, FtStep& step);

/// `planet at= radius= sun= sea= land= air= seed=` paints a world with clouds and an atmosphere. `sun` points to the
/// light: x right, y down, z out of the image.
void FPaintPlanet(FcCanvas& canvas, FtStep& step);
