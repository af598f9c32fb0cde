#pragma once

#include <vector>

#include "tools/bake/Recipe.h"

/// Makes the samples of a ".sound" recipe: one channel at 22050 a second, from -1 to 1. It starts with
///
///     length seconds=                         silence of that length
///
/// and goes on with any of these, each added to what is there. Times are in seconds.
///
///     tone frequency= amplitude= [to=] [shape=sine|square|saw]
///                                             a wave, gliding to the frequency `to` by the end
///     noise amplitude= [seed=]                white noise
///     crackle rate= amplitude= [seed=]        sharp clicks, about `rate` a second, each a burst that dies away
///
/// or with one of these, which shape all that is there so far:
///
///     fade in= out=                           ramps the start up from silence and the end down to it
///     decay time=                             halves the level every `time` seconds from the start
///     lowpass cutoff= [to=]                   takes away what lies above a frequency, which may glide
///     gain by=                                scales the samples
std::vector<float> FMakeSound(FcRecipe& recipe);
