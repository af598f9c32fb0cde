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
///     face file= pixels= ascent= descent= points=
///
/// `file` is a typeface anywhere below `typefaces`, and `pixels` the width and height of its em. `ascent` and `descent`
/// make up the height of a line, and `points` is only what the font calls its size.
FsRasterisedFont FRasteriseFont(FcRecipe& recipe, const std::filesystem::path& typefaces);
