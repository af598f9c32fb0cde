#pragma once

#include "tools/bake/Recipe.h"
#include "tools/writers/ByteWriter.h"

/// Builds the collision hull of a ".hull" recipe: the LightWave object that a sim's template names under
/// [CollisionHull]. A hull is made of boxes, one a line, which may overlap; the nose points along z and y is up.
///
///     box at=x,y,z size=x,y,z        a box of that full size about the point
///
/// The sim's own size and radius come from the hull's bounds, so the boxes should cover the model closely.
FtBytes FBuildHull(FcRecipe& recipe);
