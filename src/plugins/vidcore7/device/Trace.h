#pragma once

#include <cstdint>

#include "platform/direct3d/Result.h"

/// The plug-in's own use of the engine's trace levels.
enum FeVidcoreTraceLevel : uint32_t {
    kLogFailure = 0,        ///< A call of the display layer failed.
    kLogVerdict = 1,        ///< The driver cannot run the engine.
    kLogFrame = 2,          ///< Failures while frames are running.
    kLogProgress = 3,       ///< What the device is doing.
    kLogConfiguration = 4,  ///< What it makes of the driver's capabilities.
    kLogDetail = 5,         ///< Each format, and each best case.
};

/// Writes a line with the plug-in's tag, if its level passes.
[[gnu::format(printf, 2, 3)]] void FTraceVidcore(FeVidcoreTraceLevel level, const char* format, ...);

/// True for success. A failure is traced as "<what> (<the result's name>)".
bool FCheck(HRESULT result, const char* what, FeVidcoreTraceLevel level = kLogFailure);
/// The same, and a failure also signals `error`.
bool FCheckOrSignal(HRESULT result, const char* what, uint32_t error);
/// Signals `error` unless the condition holds, and passes the condition on.
bool FRequire(bool condition, uint32_t error);

/// The symbolic name of an error code.
const char* FResultName(HRESULT result);
