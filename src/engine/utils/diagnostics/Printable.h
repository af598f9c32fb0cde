#pragma once

#include "engine/utils/text/String.h"

/// Another machine's text as a trace line may quote it: each of Latin-1's control characters becomes '?', so that a
/// peer's words can neither break the log into lines of its own making nor act on the terminal that shows it.
FcString FDebugPrintable(const FcString& text);
