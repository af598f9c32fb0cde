#pragma once

#include <filesystem>
#include <string>

/// Fills a folder with the files that the engine loads, made from a folder of text with the same layout:
///
///     name.image  ->  name.ztc              see ImageRecipe.h
///     name.mesh   ->  name.qxo              see MeshRecipe.h
///     name.font   ->  name.zrf, name.ztc    see FontRecipe.h
///     name.system ->  name.map              see SystemRecipe.h
///     name.sound  ->  name.wav              see SoundRecipe.h
///     name.hull   ->  name.lwo              see HullRecipe.h
///
/// Any other file is text that the engine reads itself, and is copied with the engine's line ends.
/// Returns a line for each mistake, or nothing when all went well.
std::string FBake(const std::filesystem::path& source, const std::filesystem::path& target,
                  const std::filesystem::path& typefaces);
