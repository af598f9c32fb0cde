#pragma once

#include <cstdio>

/// Takes whatever the process writes to standard error while this lives, and then passes it on as detail lines of
/// the trace. OpenAL and the drivers below it each print their own complaints there, and offer no common way to stop.
class fcStandardErrorDiversion {
public:
    /// Leaves standard error alone when it cannot be diverted.
    fcStandardErrorDiversion();
    ~fcStandardErrorDiversion();
    fcStandardErrorDiversion(const fcStandardErrorDiversion&) = delete;
    fcStandardErrorDiversion& operator=(const fcStandardErrorDiversion&) = delete;

private:
    std::FILE* m_p_lines = nullptr;
    int m_original = -1;  ///< A descriptor for the real standard error.
};
