#pragma once

#include <cstdint>

#include "engine/frame/app/App.h"
#include "engine/utils/containers/Array.h"

/// An application with no window, such as the dedicated server. The host calls Main once and exits with its result.
/// One that runs for long calls FnSystem::Tick in its loop, which reports when the process has been told to stop.
class FcMainApp : public FcApp {
    ZELK_CLASS(FcMainApp, FcApp)

public:
    /// The first argument is the name of the program.
    virtual int Main(uint32_t count, FcArray<FcString> arguments);
};
