#pragma once

#include <memory>

class FcServer;
class FcStatusReporter;
class FcString;

/// Makes a server known for as long as it lives: it answers the status queries of browsers and of the master
/// server, and sends that server its heartbeats. The answers come from FcServer's four Query operations, which are
/// defined with this class.
class FcServerStatus {
public:
    /// Listens on the first free port from the server's query port up. Null when there is none.
    static std::unique_ptr<FcServerStatus> Start(const FcServer& server, const FcString& game_name);
    ~FcServerStatus();

    /// Answers what has arrived and, when `send_heartbeats` is set, sends a heartbeat if one is due.
    void Tick(bool send_heartbeats);
    void AnnounceStateChange();
    /// The port that the answers go out from, which is the query port unless that was taken.
    uint32_t Port() const;

private:
    explicit FcServerStatus(std::unique_ptr<FcStatusReporter> reporter);

    std::unique_ptr<FcStatusReporter> m_p_reporter;
};
