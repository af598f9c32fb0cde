/*
 * Points standard error at a temporary file, then restores it and copies the file to the trace.
 */
#include "platform/sound/StandardErrorDiversion.h"

#include <fcntl.h>
#include <unistd.h>

#include "engine/utils/diagnostics/Trace.h"

namespace {

constexpr int kMaxLineSize = 512;

}  // namespace

fcStandardErrorDiversion::fcStandardErrorDiversion()
    : m_original(fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1)) {
    if (m_original < 0)
        return;
    m_p_lines = std::tmpfile();
    if (m_p_lines)
        dup2(fileno(m_p_lines), STDERR_FILENO);
}

fcStandardErrorDiversion::~fcStandardErrorDiversion() {
    if (m_original < 0)
        return;
    // Restored before the lines are traced, so that nothing written meanwhile lands in the file
    // being read.
    dup2(m_original, STDERR_FILENO);
    close(m_original);
    if (!m_p_lines)
        return;

    std::rewind(m_p_lines);
    // Each line keeps its own newline, and a longer one arrives in pieces of up to 511 characters.
    for (char line[kMaxLineSize]; std::fgets(line, kMaxLineSize, m_p_lines);)
        FDebugTraceEngine(kTraceDetail, "%s", line);
    std::fclose(m_p_lines);
}
