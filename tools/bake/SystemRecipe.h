#pragma once

#include "tools/bake/Recipe.h"
#include "tools/writers/SystemWriter.h"

/// Builds the file of a star system out of a ".system" recipe: one body a line, in the order of their record
/// numbers, the first being the system's centre. A name cannot hold a blank, so "_" stands for one.
///
///     <kind> name= [at=x,y,z] [turn=w,x,y,z] [parent=]          every body; parent is a record number
///     planet ... [type=] [radius=] [class=] [surface=a,b] [tint=r,g,b] [tint2=r,g,b] [colour=r,g,b]
///                [atmosphere=] [rings=]                        colours from 0 to 255; atmosphere may be -1
///     station ... [scene=] [state=] [allegiance=] [population=]   population in people, kept in 200s
///     lpoint ... [second=] [links=a;b]                          the systems its jumps lead to
///     belt ... [radius=] [width=]
///     sun ... [class=] [radius=]
///     gunstar ...
///     nebula ... [radius=]
FcSystemWriter FBuildSystem(FcRecipe& recipe);
