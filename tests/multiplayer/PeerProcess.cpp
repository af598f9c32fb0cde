/*
 * Starts a peer program and talks to it over a socket pair, one command and one answer at a time.
 * A failed exchange sets a flag that makes the repeating checks give up early. Closing the test's
 * end tells the peer to finish.
 */
#include "tests/multiplayer/PeerProcess.h"

#include <sys/socket.h>
#include <unistd.h>

#include "tests/support/Eventually.h"
#include "tests/support/Files.h"

PeerProcess::PeerProcess(const std::string& folder) {
    std::array<int, 2> ends{};
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends.data()), 0);
    m_socket = ends[0];
    m_process.emplace(std::vector{BesideProgram("test_peer"), folder}, "", ends[1]);
    // With this copy left open, a dead peer would never read as a closed socket, and recv would
    // wait forever.
    close(ends[1]);
}

PeerProcess::~PeerProcess() {
    // Must come before the wait, since the peer runs until its input closes.
    close(m_socket);
    if (m_process) {
        EXPECT_EQ(m_process->Wait(), 0) << "A peer did not end cleanly";
    }
}

void PeerProcess::Kill() {
    if (m_process)
        m_process->Kill();
    m_process.reset();
}

std::string PeerProcess::Do(const std::string& command) {
    std::array<char, 1024> answer{};
    m_gone = send(m_socket, command.data(), command.size(), MSG_NOSIGNAL) < 0 ||
             recv(m_socket, answer.data(), answer.size() - 1, 0) <= 0;
    EXPECT_FALSE(m_gone) << "The peer did not live to answer: " << command;
    return answer.data();
}

testing::AssertionResult PeerProcess::Answers(const std::string& command, const std::string& expected) {
    std::string answer;
    if (Eventually([&] { return (answer = Do(command)) == expected || m_gone; }) && !m_gone)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "The last answer was: " << answer;
}

testing::AssertionResult PeerProcess::Notes(const std::string& event) {
    const auto has_noted = [&] {
        // Drains the peer's queue. An empty answer ends the loop, and so does a failed exchange.
        for (std::string next; !(next = Do("event")).empty();)
            m_events.push_back(next);
        return m_gone || std::ranges::count(m_events, event) > 0;
    };
    if (Eventually(has_noted) && !m_gone)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "It noted only: " << testing::PrintToString(m_events);
}
