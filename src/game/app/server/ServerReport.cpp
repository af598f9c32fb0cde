/*
 * Formats one printf-style report twice, first to standard error behind the program's name and
 * then into the trace.
 */
#include "game/app/server/ServerReport.h"

#include <cstdarg>
#include <cstdio>

#include "game/app/session/DebugTrace.h"

namespace {

constexpr uint32_t kTraceAlways = 0;
constexpr const char* kProgramName = "kavri server";

}  // namespace

void IServerReport(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list copy;
    // The first vfprintf uses up `arguments`, so the second formatting needs a list of its own.
    va_copy(copy, arguments);
    std::fprintf(stderr, "%s: ", kProgramName);
    std::vfprintf(stderr, format, arguments);
    std::fflush(stderr);
    va_end(arguments);

    char line[1024];
    std::vsnprintf(line, sizeof line, format, copy);
    va_end(copy);
    FDebugTraceLevel(kTraceAlways, "%s", line);
}
