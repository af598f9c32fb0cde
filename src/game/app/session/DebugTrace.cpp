/*
 * Passes a printf-style message on under one tag, unless the debug level is below the message's.
 */
#include "game/app/session/DebugTrace.h"

#include <cstdarg>

#include "engine/utils/diagnostics/Trace.h"

void FDebugTraceLevel(uint32_t level, const char* format, ...) {
    if (FDebugLevel() < level)
        return;
    va_list arguments;
    va_start(arguments, format);
    FDebugTraceMessage(level, "ZELK", format, arguments);
    va_end(arguments);
}
