#pragma once

#include "tools/bake/Recipe.h"
#include "tools/writers/ModelWriter.h"

/// Builds the model of a ".mesh" recipe out of lofts (see FcLoft). The nose points along z, and y is up.
///
///     material name= [base=] [shine=] [glow=] [environment=] [tile=] [alpha=]
///         The first three name images beside the recipe, and `environment` one in "images/envmaps" that is reflected
///         where `shine` is bright. A glow alone, with an alpha below 1, adds its light to what is behind it.
///     outline name= points=     or     outline name= sides=
///         A cross-section about 1 in radius, clockwise with its second coordinate up; or a regular polygon.
///     loft outline= material= [along=] [at=] [mirror=1]
///         Starts a loft whose sections follow each other towards -z, or towards +x or +y with `along`; then the
///         outline's first coordinate is z. With `mirror` there is a second one on the other side of the model.
///     section at= size= [material=] [v=]
///         The outline, scaled and placed from the loft's own `at`. A size of 0 closes the loft. `material` is for the
///         band that ends here.
FcModelWriter FBuildMesh(FcRecipe& recipe);
