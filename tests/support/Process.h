#pragma once

#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

/// A running program. It does not outlive this object, nor the test.
class Process {
public:
    /// Both of its outputs go to `output_file`, which is emptied first, or with no file where the test's own go.
    /// It reads from the descriptor `input`.
    Process(const std::vector<std::string>& command, std::string output_file, int input = STDIN_FILENO);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool IsRunning();
    /// The exit status, as a shell gives it. Nothing when the program does not end.
    std::optional<int> Wait();
    /// Ends it at once, with no chance to tidy up.
    void Kill() { End(SIGKILL); }
    /// Asks it to end, as a shell's kill does, and gives its exit status.
    std::optional<int> Terminate() {
        End(SIGTERM);
        return m_status;
    }
    std::string Output() const;

private:
    void End(int signal);

    std::string m_output_file;
    pid_t m_id = 0;
    std::optional<int> m_status;
};
