#pragma once

#include "tools/bake/Canvas.h"
#include "tools/bake/Recipe.h"

/// The image command `symbol cell=x,y,width,height shape= [hot=x,y] [colour=1]` paints one of the head-up
/// display's line-art symbols into a cell of the canvas, given in whole pixels rather than fractions, so that a
/// sheet of sprites can be laid out to the texel. Black stays clear where the symbols are drawn additively. The
/// hot spot, from the cell's top left, is where the symbol is centred or, for corners and arcs, where its inner
/// corner lies. The shapes: frame, fill, bar, dot, ring, cross, diamond, triangle_up, triangle_down, arrow_up,
/// arrow_down, arrow_left, arrow_right, corner, arc, star, rock, station, dashes and lcd.
void FPaintSymbol(FcCanvas& canvas, FtStep& step);
