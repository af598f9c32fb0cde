#pragma once

#include <filesystem>

#include "tools/bake/Canvas.h"
#include "tools/bake/Recipe.h"
#include "tools/writers/FontWriter.h"

struct FsRasterisedFont {
    FcFontWriter font;
    FcCanvas page;  ///< To be written beside the font, under the name that the font gives.
};

/// Rasterises the printable Latin-1 characters for a ".font" recipe, which has one step:
///
///     face file= pixels= ascent= descent= points= [padding=0] [first=32]
///
/// `file` is a typeface anywhere below `typefaces`, and `pixels` the width and height of its em. `ascent` and `descent`
/// make up the height of a line, and `points` is only what the font calls its size. `padding` pixels widen every
/// character's cell after its ink, for texts that take the spacing back when they draw. The font's range starts at
/// the character `first`; the control characters from there up to the space are in it, and draw nothing.
FsRasterisedFont FRasteriseFont(FcRecipe& recipe, const std::filesystem::path& typefaces);
