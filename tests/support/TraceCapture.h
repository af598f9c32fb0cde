#pragma once

#include <string>

#include "engine/utils/config/Config.h"
#include "engine/utils/diagnostics/Trace.h"

/// Collects the trace lines written while it exists, by standing in for the on-screen console. Both making and
/// destroying it read the "Debug" section afresh, which sets the developer switches too.
class TraceCapture {
public:
    explicit TraceCapture(int32_t level = kTraceDetail) {
        FcConfig::Instance().SetValue("Debug", "trace_to_console", true);
        FcConfig::Instance().SetValue("Debug", "trace_level", level);
        Restart();
        m_p_active = this;
        FDebugSetConsoleSink([](const char* line) { m_p_active->m_text += line; });
    }
    ~TraceCapture() {
        FcConfig::Instance().RemoveSection("Debug");
        Restart();
    }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    const std::string& Text() const { return m_text; }

private:
    static void Restart() {
        FDebugSetConsoleSink(nullptr);
        FDebugRestartTrace();
        FDebugTrace("");
    }

    static inline TraceCapture* m_p_active = nullptr;

    std::string m_text;
};
