/*
 * Filters and tags the plug-in's trace messages, and turns result codes into success flags with a
 * readable log line. The checks build on one another: FCheckOrSignal() passes what FCheck()
 * answers to FRequire(), which signals the engine's error.
 */
#include "plugins/vidcore7/device/Trace.h"

#include "engine/utils/diagnostics/Trace.h"

void FTraceVidcore(FeVidcoreTraceLevel level, const char* format, ...) {
    // A higher level means more detail, so with a debug level of 3 a kLogDetail message, level 5,
    // ends here before any formatting.
    if (FDebugLevel() < level)
        return;
    va_list arguments;
    va_start(arguments, format);
    FDebugTraceMessage(level, "VIDCORE7", format, arguments);
    va_end(arguments);
}

bool FCheck(HRESULT result, const char* what, FeVidcoreTraceLevel level) {
    if (Failed(result))
        FTraceVidcore(level, "%s (%s)\n", what, FResultName(result));
    return !Failed(result);
}

bool FCheckOrSignal(HRESULT result, const char* what, uint32_t error) {
    // The trace is written before the error is signalled.
    return FRequire(FCheck(result, what), error);
}

bool FRequire(bool condition, uint32_t error) {
    if (!condition)
        FDebugSignalError(error);
    return condition;
}

const char* FResultName(HRESULT result) {
    // Some DirectDraw codes are the general system codes, and those go by their DirectDraw names.
    switch (static_cast<uint32_t>(result)) {
        case 0x80004005: return "DDERR_GENERIC";
        case 0x80004001: return "DDERR_UNSUPPORTED";
        case 0x8007000E: return "DDERR_OUTOFMEMORY";
        case 0x800401F0: return "DDERR_NOTINITIALIZED";
        default: break;
    }
    switch (result) {
        case DDERR_GENERIC: return "DDERR_GENERIC";
        case DDERR_UNSUPPORTED: return "DDERR_UNSUPPORTED";
        case DDERR_OUTOFMEMORY: return "DDERR_OUTOFMEMORY";
        case DDERR_NOTINITIALIZED: return "DDERR_NOTINITIALIZED";
        case DDERR_INVALIDPARAMS: return "DDERR_INVALIDPARAMS";
        case DDERR_INVALIDPIXELFORMAT: return "DDERR_INVALIDPIXELFORMAT";
        case DDERR_INVALIDMODE: return "DDERR_INVALIDMODE";
        case DDERR_NOTFOUND: return "DDERR_NOTFOUND";
        // Success is not an error code, so it shares the text of unlisted codes.
        case DD_OK: break;
    }
    return "Unknown error code";
}
