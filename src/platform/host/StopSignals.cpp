#include "platform/host/StopSignals.h"

#include <atomic>
#include <csignal>

namespace {

// Atomic, because the signal may arrive on a thread of the audio or graphics driver.
std::atomic<bool> g_received = false;

}  // namespace

void FCatchStopSignals() {
    for (const int number : {SIGINT, SIGTERM})
        std::signal(number, [](int) { g_received = true; });
}

bool FStopSignalReceived() {
    return g_received;
}
