#pragma once

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/Process.h"

/// Another machine in a test game: a running test_peer, whose commands are listed in PeerMain.cpp. Unless it has been
/// killed, it has to be alive at the end of the test and to leave cleanly.
class PeerProcess {
public:
    explicit PeerProcess(const std::string& folder);
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    /// Gives the answer.
    std::string Do(const std::string& command);
    /// Repeats a command until it gets that answer.
    [[nodiscard]] testing::AssertionResult Answers(const std::string& command, const std::string& expected);
    /// Waits for the client or server to note that event.
    [[nodiscard]] testing::AssertionResult Notes(const std::string& event);
    /// Those that Notes has come across so far.
    const std::vector<std::string>& Events() const { return m_events; }

    void Kill();

private:
    std::optional<Process> m_process;  ///< Empty once killed.
    int m_socket = -1;
    bool m_gone = false;
    std::vector<std::string> m_events;
};
