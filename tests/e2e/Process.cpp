/*
 * Starts a program with its outputs sent to a file, follows it until it ends, and stops it on
 * destruction. IsRunning does the reaping and keeps the exit status, and Wait and the destructor
 * both go through it.
 */
#include "tests/e2e/Process.h"

#include <csignal>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/Eventually.h"
#include "tests/support/Files.h"

namespace {

constexpr int kCannotRun = 127;
constexpr int kEndedBySignal = 128;

}  // namespace

Process::Process(const std::vector<std::string>& command, std::string output_file)
    : m_output_file(std::move(output_file)) {
    std::vector<char*> arguments;
    for (const std::string& word : command)
        arguments.push_back(const_cast<char*>(word.c_str()));
    arguments.push_back(nullptr);

    const int output = open(m_output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    m_id = fork();
    if (m_id == 0) {
        // Has the kernel kill the child if the test dies without running the destructor.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        execvp(arguments[0], arguments.data());
        // Reached only if execvp failed. _exit skips the exit handlers and buffers copied from the
        // test.
        _exit(kCannotRun);
    }
    close(output);
    if (m_id < 0)
        m_status = kCannotRun;
}

Process::~Process() {
    // SIGKILL is sent only if the program is still running after the wait that follows SIGTERM.
    for (const int signal : {SIGTERM, SIGKILL}) {
        if (IsRunning() && kill(m_id, signal) == 0)
            Wait();
    }
}

bool Process::IsRunning() {
    // A child can be reaped only once, so its status is kept. Death by signal 9 gives 128 + 9 =
    // 137.
    if (int status = 0; !m_status && waitpid(m_id, &status, WNOHANG) == m_id)
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : kEndedBySignal + WTERMSIG(status);
    return !m_status;
}

std::optional<int> Process::Wait() {
    return Eventually([&] { return !IsRunning(); }) ? m_status : std::nullopt;
}

std::string Process::Output() const {
    return ReadFile(m_output_file);
}
