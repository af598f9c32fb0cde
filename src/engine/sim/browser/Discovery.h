#pragma once

#include <optional>

#include "engine/utils/object/Object.h"
#include "platform/query/UdpSocket.h"

/// The settings by which servers and browsers find each other, kept in the configuration section "FcDiscovery".
class FcDiscovery : public FcObject {
    ZELK_CLASS(FcDiscovery, FcObject)

public:
    /// A server answers on its query port or at most this far above it.
    static constexpr uint32_t kQueryPortRange = 100;

    /// Nothing when none is set or its name is unknown. Looking up a name may block.
    static std::optional<FcEndpoint> MasterServer();
    /// Nothing when the setting is not a dotted address.
    static std::optional<uint32_t> ScanAddress();

    /// What a browser tells the master server until its Initialise names others.
    static FcString m_game_name;
    static FcString m_secret_key;
    /// "host" or "host:port". When empty, servers send no heartbeats and a list from the master server is empty.
    static FcString m_master_server;
    /// Where a scan of the local network sends its queries.
    static FcString m_scan_address;
};
