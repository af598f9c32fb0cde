#pragma once

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

/// A running program. It does not outlive this object, nor the test.
class Process {
public:
    /// Both of its outputs go to `output_file`, which is emptied first.
    Process(const std::vector<std::string>& command, std::string output_file);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool IsRunning();
    /// The exit status, as a shell gives it. Nothing when the program does not end.
    std::optional<int> Wait();
    std::string Output() const;

private:
    std::string m_output_file;
    pid_t m_id = 0;
    std::optional<int> m_status;
};
