/*
 * Builds trace lines and sends them out. FDebugTraceEngine filters by level, FDebugTraceMessage
 * formats the line and replaces control characters, and FDebugTrace hands it to SendToSinks. The
 * first line to reach FDebugTrace also loads the settings and writes the header. The last error
 * code and the suppression level are kept here too, apart from the trace settings.
 */
#include "engine/utils/diagnostics/Trace.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "engine/utils/config/Config.h"
#include "engine/utils/config/DeveloperMode.h"
#include "engine/utils/diagnostics/Printable.h"
#include "engine/utils/native/FileSystem.h"
#include "engine/utils/native/NativeConsole.h"
#include "engine/utils/native/SystemInfo.h"

namespace {

constexpr const char* kEngineTag = "ZELK";
constexpr const char* kSection = "Debug";
constexpr size_t kLineSize = 1024;
constexpr int kTagWidth = 10;
constexpr size_t kSeparatorWidth = 182;

constexpr std::pair<const char*, FcDeveloperMode::eOption> kOptionKeys[] = {
    {"dev_string_statistics", FcDeveloperMode::eOption::StringStatistics},
    {"dev_call_tracing", FcDeveloperMode::eOption::CallTracing},
    {"dev_memory", FcDeveloperMode::eOption::Memory},
    {"dev_package_trace", FcDeveloperMode::eOption::PackageTrace},
    {"dev_package_assert", FcDeveloperMode::eOption::PackageAssert},
};

/// Plain data, so that static constructors and destructors can trace too.
struct sSettings {
    bool started = false;
    uint32_t level = kTraceDetail;
    bool to_log = false;
    bool to_console = false;
    char log_file[kLineSize] = {};
};

constinit sSettings g_settings;
// Kept outside g_settings, so FDebugRestartTrace leaves the sink installed.
void (*g_console_sink)(const char*) = nullptr;
uint32_t g_last_error = 0;
int32_t g_suppress_level = 0;

/// The file is closed after every line, so that the log survives a crash.
bool WriteLog(const char* open_mode, const char* text) {
    FILE* file = std::fopen(g_settings.log_file, open_mode);
    if (!file)
        return false;
    std::fputs(text, file);
    std::fclose(file);
    return true;
}

bool CreateLog(const FcString& name) {
    std::snprintf(g_settings.log_file, kLineSize, "%s", FnFileSystemWin32::NativePath(name).c_str());
    // Mode "w" empties an earlier log and shows that the file can be opened; an empty name or a
    // failure leaves logging off.
    return !name.IsEmpty() && WriteLog("w", "");
}

void SendToSinks(const char* line) {
    if (g_settings.to_log)
        WriteLog("a", line);
    FnNativeConsoleWin32::Output(line);
    if (g_settings.to_console && g_console_sink)
        g_console_sink(line);
}

void ReadSettings() {
    // Lines traced during this load go out ahead of the header and only to the native console, as
    // both switches are still false.
    const FcConfig& config = FcConfig::Instance();
    if (config.Boolean(kSection, "trace_to_log"))
        g_settings.to_log = CreateLog(config.String(kSection, "log_file", "zelk.log"));
    g_settings.to_console = config.Boolean(kSection, "trace_to_console");
    g_settings.level = config.Integer(kSection, "trace_level");

    FcDeveloperMode::Enable(config.Boolean(kSection, "developer_mode"));
    for (const auto& [key, option] : kOptionKeys)
        FcDeveloperMode::EnableOption(option, config.Boolean(kSection, key));
}

void WriteHeader() {
    const std::string separator = std::string(kSeparatorWidth, '-') + '\n';
    const std::time_t now = std::time(nullptr);
    const FcSystemInfo info = FcSystemInfo::Query();

    SendToSinks(separator.c_str());
    SendToSinks("Zelk trace output started\n");
    // ctime ends its text with a newline, so the format adds none.
    SendToSinks(FcString::Formatted("Time: %s", std::ctime(&now)).CString());
    SendToSinks(
        FcString::Formatted("User: \"%s\" on \"%s\"\n", info.user.CString(), info.computer.CString()).CString());
    SendToSinks(FcString::Formatted("Operating system: %s version %d.%d [Build #%d]\n", info.system.CString(),
                                    info.major_version, info.minor_version, info.build)
                    .CString());
    if (g_settings.to_log)
        SendToSinks("Trace messages routed to log file\n");
    SendToSinks(separator.c_str());
}

}  // namespace

void FDebugTraceEngine(uint32_t level, const char* format, ...) {
    // Until a first line has loaded the settings, this level is the default kTraceDetail, whatever
    // trace_level says.
    if (level > FDebugLevel())
        return;
    va_list arguments;
    va_start(arguments, format);
    FDebugTraceMessage(level, kEngineTag, format, arguments);
    va_end(arguments);
}

void FDebugTraceMessage(uint32_t, const char* tag, const char* format, va_list arguments) {
    const std::string label = tag ? std::string(tag) + ':' : "";
    char line[kLineSize];
    // The label is padded to ten columns, so "ZELK:" gets five spaces and, after "[unknown] ", the
    // message starts at offset 20.
    std::snprintf(line, sizeof line, "%-*s[unknown] ", kTagWidth, label.c_str());
    const size_t prefix_length = std::strlen(line);
    std::vsnprintf(line + prefix_length, sizeof line - prefix_length, format, arguments);
    // An empty message leaves length equal to prefix_length. The max below then gives a span of 0,
    // where length - 1 - prefix_length would wrap to a huge size.
    const size_t length = std::strlen(line);
    // A line may quote another machine's words: a player's chat, a server's reason, a template that either names.
    // Whatever they hold, the line stays one line of text.
    FDebugMakePrintable({line + prefix_length, std::max(length - 1, prefix_length) - prefix_length});
    // This overwrites the last character, so a format is expected to end in a newline. A line cut
    // at 1023 characters gives up its last one.
    line[length - 1] = '\n';
    FDebugTrace(line);
}

void FDebugTrace(const char* line) {
    // Marked first, because loading the configuration may itself trace.
    if (!std::exchange(g_settings.started, true)) {
        ReadSettings();
        WriteHeader();
    }
    SendToSinks(line);
}

uint32_t FDebugLevel() {
    return g_settings.level;
}

void FDebugSetConsoleSink(void (*sink)(const char*)) {
    g_console_sink = sink;
}

void FDebugRestartTrace() {
    // The next line traced then applies the settings again and writes a new header; if logging is
    // on, the log starts empty.
    g_settings = {};
}

void FDebugSignalError(uint32_t code, const char*, int) {
    g_last_error = code;
}

uint32_t FDebugLastError() {
    // Reading clears the code, so a second call gives 0 until another error is signalled.
    return std::exchange(g_last_error, 0);
}

FcString FDebugDescribeError(uint32_t) {
    return "(message unavailable)";
}

FcString FDebugLocationString(const char* file, int line) {
    return FcString::Formatted("%s (%d) : ", file ? file : "", line);
}

void FDebugSuppressErrors(bool on) {
    // Calls nest: each true needs its own false to bring the level back.
    g_suppress_level += on ? 1 : -1;
}

int32_t FDebugSuppressLevel() {
    return g_suppress_level;
}
