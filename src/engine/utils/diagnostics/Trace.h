#pragma once

#include <cstdarg>
#include <cstdint>

class FcString;

// Every library reports in the same two ways. Progress and problems are trace lines, which go to the log
// file and the consoles as the "Debug" section of the configuration directs. A failing operation also
// records a numeric code, which stays until somebody collects it.

/// A line is written when its level is at most the configured `trace_level`.
enum FeTraceLevel : uint32_t {
    kTraceAlways = 0,    ///< Failures that always matter.
    kTraceFailure = 1,   ///< Failed start-up steps.
    kTraceProgress = 2,  ///< Start-up progress and script linking problems.
    kTraceWarning = 3,   ///< Warnings and notable events.
    kTraceScreens = 4,   ///< Screen transitions.
    kTraceDetail = 5,    ///< Device creation detail.
};

/// Writes a line with the engine's tag, if its level passes. End the format with a line feed: otherwise
/// the last character is replaced by one. Any other control character in the line, as in text that another machine
/// sent, shows as '?', so that a line is always one line.
[[gnu::format(printf, 2, 3)]] void FDebugTraceEngine(uint32_t level, const char* format, ...);
/// Writes a line under any tag, or none. The caller has already filtered by level.
[[gnu::format(printf, 3, 0)]] void FDebugTraceMessage(uint32_t level, const char* tag, const char* format,
                                                      va_list arguments);
/// Sends finished text to every enabled sink. The first call reads the "Debug" section and writes the header.
void FDebugTrace(const char* line);
uint32_t FDebugLevel();

/// Names the function that shows a line on the on-screen console; null when there is no console.
void FDebugSetConsoleSink(void (*sink)(const char* line));
/// Forgets the settings, so that the next line is a first line again.
void FDebugRestartTrace();

/// Records the code as the last error. The location is not kept.
void FDebugSignalError(uint32_t code, const char* file = nullptr, int line = 0);
/// Records the code and gives false, for a failing function to return.
inline bool FDebugFail(uint32_t code) {
    FDebugSignalError(code);
    return false;
}
/// Returns the last error code and resets it to 0.
uint32_t FDebugLastError();
FcString FDebugDescribeError(uint32_t code);
FcString FDebugLocationString(const char* file, int line);

/// Brackets operations that are expected to fail now and then. Calls nest. Codes are recorded regardless.
void FDebugSuppressErrors(bool on);
int32_t FDebugSuppressLevel();
