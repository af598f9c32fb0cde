/*
 * Starts a program with fork and exec, and tracks it through m_status, which stays empty until the
 * child has been reaped. IsRunning does the reaping; Wait polls it, and End signals only while it
 * holds.
 */
#include "tests/support/Process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include "tests/support/Eventually.h"
#include "tests/support/Files.h"

namespace {

constexpr int kCannotRun = 127;
// Added to the signal's number, as shells do: a program ended by SIGKILL, 9, gives 137.
constexpr int kEndedBySignal = 128;

}  // namespace

Process::Process(const std::vector<std::string>& command, std::string output_file, int input)
    : m_output_file(std::move(output_file)) {
    std::vector<char*> arguments;
    for (const std::string& word : command)
        arguments.push_back(const_cast<char*>(word.c_str()));
    arguments.push_back(nullptr);

    const bool captured = !m_output_file.empty();
    // Close-on-exec drops this descriptor in the new program; the copies that dup2 makes stay
    // open.
    const int output =
        captured ? open(m_output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR) : -1;
    m_id = fork();
    if (m_id == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(input, STDIN_FILENO);
        if (captured) {
            dup2(output, STDOUT_FILENO);
            dup2(output, STDERR_FILENO);
        }
        execvp(arguments[0], arguments.data());
        // Not exit, which would run the test program's exit handlers and flush its buffers a
        // second time.
        _exit(kCannotRun);
    }
    if (captured)
        close(output);
    // After a failed fork the ID is -1, and kill(-1) would signal every process it may. A status
    // set here keeps End from getting that far.
    if (m_id < 0)
        m_status = kCannotRun;
}

Process::~Process() {
    // SIGTERM gives the program a chance to tidy up; Kill acts only if it is still running after
    // that wait.
    End(SIGTERM);
    Kill();
}

void Process::End(int signal) {
    if (IsRunning() && kill(m_id, signal) == 0)
        Wait();
}

bool Process::IsRunning() {
    // A child can be reaped only once, so its status is kept and waitpid is not called again. With
    // WNOHANG it returns 0 while the child runs.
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
