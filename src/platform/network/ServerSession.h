#pragma once

#include <deque>
#include <map>
#include <vector>

#include "engine/utils/text/String.h"
#include "platform/network/Session.h"
#include "platform/query/StatusReporter.h"

/// The server's part in a session. It admits clients of the same application, and tells searching machines about the
/// session. A message's sender is the machine whose link it came by, whatever the frame says.
///
/// A machine takes one of the players' places only once the server sends it the world to build, which it does when
/// the machine has given the right version and password. Until then it is joining, and costs the players nothing: a
/// stranger who never gets that far cannot keep them out. A machine that has not even confirmed its number by the
/// handshake time is dropped.
class fcServerSession : public fiSession {
public:
    struct sDescription {
        FcString name;
        FcString application;   ///< What a search looks for.
        uint32_t greeting = 0;  ///< What a client has to bring.
        uint32_t max_players = 0;
    };

    /// What keeps strangers from taking up the links.
    struct sGuard {
        uint32_t handshake_timeout = 0;  ///< Milliseconds.
        uint32_t links_per_address = 0;
    };

    fcServerSession(const sDescription& description, uint32_t timeout, const sGuard& guard);
    /// Tells every machine in the session that the server is going.
    ~fcServerSession() override;
    fcServerSession(const fcServerSession&) = delete;
    fcServerSession& operator=(const fcServerSession&) = delete;

    /// Takes the first free one of `port_count` ports from each of the two up. For 0 the system chooses.
    bool Host(uint32_t first_port, uint32_t first_search_port, uint32_t port_count);
    /// The map that searching machines are told of.
    void SetMap(const FcString& map) { m_map = map; }

    bool IsServer() const override { return true; }
    uint16_t HostPort() const override { return m_links.Port(); }
    void Flush() override;
    std::optional<FcPtr<FmBase>> Receive() override;
    void Send(uint8_t machine, FmBase& message) override;
    void Dismiss(uint8_t machine) override;

private:
    struct sMachine {
        uint32_t link = 0;
        uint32_t admission_time = 0;  ///< System milliseconds.
        bool welcomed = false;        ///< It has acknowledged its number.
        bool playing = false;         ///< It has taken a player's place.
    };

    std::optional<uint32_t> LinkTo(uint8_t machine) const override;
    FcPtr<FmBase> Interpret(const fcLinks::sEvent& event);
    FcPtr<FmBase> Admit(uint32_t link, uint32_t greeting);
    /// False when there is no place left, and then the machine is refused.
    bool Seat(uint8_t machine);
    void RefuseForLackOfPlace(uint32_t link);
    void DropSilentMachines();
    void Forget(uint8_t machine);
    uint8_t TakeMachineNumber();
    uint32_t PlayerCount() const;
    void Describe(char* buffer, uint32_t size) const;

    sDescription m_description;
    FcString m_map;
    sGuard m_guard;
    FcStatusReporter m_reporter;

    std::map<uint8_t, sMachine> m_machines;
    std::vector<uint8_t> m_machine_by_link;  ///< 0 for a link that is not in the session.
    uint8_t m_last_machine = UINT8_MAX;
    /// Machines that are gone, of which the listener has still to be told.
    std::deque<uint8_t> m_departed;
    /// The addresses of machines turned away for a full server, of which the listener has still to be told.
    std::deque<FcString> m_refused;
};
