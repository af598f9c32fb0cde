#pragma once

#include "engine/utils/text/String.h"

/// The script functions that content hooks to a moment of the game, listed in "ini:/scripts" as the numbered values
/// of a key in a section: entering a system runs every function of [System] enter, in order.
///
///     [System]
///     enter[] = Story.OnSystemEntered
///     exit[] = Story.OnSystemLeft
inline constexpr const char* kScriptHooksFile = "ini:/scripts";

/// Calls each function hooked to that key, in order, each to its end; none when there is no hook file.
void CallScriptHooks(const FcString& section, const FcString& key);
