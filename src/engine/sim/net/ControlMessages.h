#pragma once

#include "engine/sim/net/MultiplayRecords.h"
#include "engine/sim/net/NetworkMessages.h"

/// The base of the messages that open, watch over and end a client's stay on a server. Unless a class says
/// otherwise, the sender is the client or server object. The handshake runs:
///
///     server  FmMultiplaySendClientInfo
///     client  FmMultiplayClientInfo
///     server  FmMultiplayWorldInfo, or FmMultiplayRejected
///     client  FmMultiplayClientReply, as often as it likes while it builds its world
///     client  FmMultiplayClientReady
class FmMultiplayControl : public FmNetworkControl {
    ZELK_MESSAGE(FmMultiplayControl, FmNetworkControl, 0x000F0002)

public:
    using FmNetworkControl::FmNetworkControl;
};

class FmMultiplaySendClientInfo : public FmMultiplayControl {
    ZELK_MESSAGE(FmMultiplaySendClientInfo, FmMultiplayControl, 0x000F0065)

public:
    using FmMultiplayControl::FmMultiplayControl;
};

class FmMultiplayClientInfo : public FmMultiplayControl {
    ZELK_MESSAGE(FmMultiplayClientInfo, FmMultiplayControl, 0x000F0066)

public:
    FmMultiplayClientInfo() = default;
    FmMultiplayClientInfo(uint32_t sender, uint32_t version, const FcString& player, uint32_t ip_address)
        : FmMultiplayControl(sender), m_version(version), m_player(player), m_ip_address(ip_address) {}

    void Serialise(FcBitArchive& archive) override;

    uint32_t Version() const { return m_version; }
    /// The client's password. Keep it out of the log.
    const FcString& Player() const { return m_player; }
    /// In network byte order. It is the client's own word, so decide nothing by it.
    uint32_t IPAddress() const { return m_ip_address; }

private:
    uint32_t m_version = 0;
    FcString m_player;
    uint32_t m_ip_address = 0;
};

class FmMultiplayRejected : public FmMultiplayControl {
    ZELK_MESSAGE(FmMultiplayRejected, FmMultiplayControl, 0x000F0069)

public:
    FmMultiplayRejected() = default;
    FmMultiplayRejected(uint32_t sender, const FcString& reason) : FmMultiplayControl(sender), m_reason(reason) {}

    void Serialise(FcBitArchive& archive) override;

    /// A text, or a key of the localised text, which a plus sign and a quoted detail may follow.
    const FcString& Reason() const { return m_reason; }

private:
    FcString m_reason;
};

class FmMultiplayClientReady : public FmMultiplayControl {
    ZELK_MESSAGE(FmMultiplayClientReady, FmMultiplayControl, 0x000F006A)

public:
    using FmMultiplayControl::FmMultiplayControl;
};

class FmMultiplayWorldInfo : public FmMultiplayControl {
    ZELK_MESSAGE(FmMultiplayWorldInfo, FmMultiplayControl, 0x000F006B)

public:
    FmMultiplayWorldInfo() = default;
    FmMultiplayWorldInfo(uint32_t sender, uint32_t protocol_version, const FcString& world_name,
                         const FcString& package_name, const FcString& package_ini, bool arcade_mode)
        : FmMultiplayControl(sender),
          m_world_name(world_name),
          m_package_name(package_name),
          m_package_ini(package_ini),
          m_protocol_version(protocol_version),
          m_arcade_mode(arcade_mode) {}

    void Serialise(FcBitArchive& archive) override;

    const FcString& WorldName() const { return m_world_name; }
    const FcString& PackageName() const { return m_package_name; }
    const FcString& PackageINI() const { return m_package_ini; }
    uint32_t ProtocolVersion() const { return m_protocol_version; }
    bool ArcadeMode() const { return m_arcade_mode; }

private:
    FcString m_world_name;
    FcString m_package_name;
    FcString m_package_ini;
    uint32_t m_protocol_version = 0;
    bool m_arcade_mode = false;
};

/// Measures the round trip. Its sender is not an object but an eKind. Times are application milliseconds.
class FmMultiplayControlPing : public FmMultiplayControl {
    ZELK_MESSAGE(FmMultiplayControlPing, FmMultiplayControl, 0x000F006C)

public:
    enum eKind : uint32_t { kAnswer = 0, kFromServer = 1, kFromClient = 2 };

    FmMultiplayControlPing() = default;
    FmMultiplayControlPing(uint32_t kind, uint32_t sent_time, uint32_t handling_delay, uint8_t sequence_number)
        : FmMultiplayControl(kind),
          m_sent_time(sent_time),
          m_handling_delay(handling_delay),
          m_sequence_number(sequence_number) {}

    void Serialise(FcBitArchive& archive) override;

    /// When the asking side sent the ping, by its own clock, and how long the answering side sat on it.
    void TimeStamps(uint32_t& sent_time, uint32_t& handling_delay) const;
    uint8_t SequenceNumber() const { return m_sequence_number; }
    /// When this machine read the ping off the wire; 0 for one made here.
    uint32_t ReceivedTime() const { return m_received_time; }

    /// The answer to this ping, as of now.
    FcPtr<FmBase> Answer() const;

private:
    uint32_t m_sent_time = 0;
    uint32_t m_handling_delay = 0;
    uint32_t m_received_time = 0;
    uint8_t m_sequence_number = 0;
};

/// Its sender is 0.
class FmMultiplayClientReply : public FmMultiplayControl {
    ZELK_MESSAGE(FmMultiplayClientReply, FmMultiplayControl, 0x000F006D)

public:
    using FmMultiplayControl::FmMultiplayControl;
};

/// The game is over, and the server has forgotten the client. Its sender is 0.
class FmMultiplayEndGame : public FmMultiplayControl {
    ZELK_MESSAGE(FmMultiplayEndGame, FmMultiplayControl, 0x000F00CE)

public:
    FmMultiplayEndGame() = default;
    FmMultiplayEndGame(uint32_t sender, const FtScoreTable& info, const FcString& winning_team,
                       const FcString& next_package, const FcString& next_map)
        : FmMultiplayControl(sender),
          m_info(info),
          m_next_package(next_package),
          m_next_map(next_map),
          m_winning_team(winning_team) {}

    void Serialise(FcBitArchive& archive) override;

    const FtScoreTable& Info() const { return m_info; }
    /// Empty when the server does not cycle.
    const FcString& NextPackage() const { return m_next_package; }
    const FcString& NextMap() const { return m_next_map; }
    const FcString& WinningTeamName() const { return m_winning_team; }

private:
    FtScoreTable m_info;
    FcString m_next_package;
    FcString m_next_map;
    FcString m_winning_team;
};
