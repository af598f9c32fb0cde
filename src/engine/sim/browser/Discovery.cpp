/*
 * Holds the network settings as static properties and turns the two address texts into endpoints
 * on each call, so a changed setting takes effect at the next one.
 */
#include "engine/sim/browser/Discovery.h"

#include "engine/utils/diagnostics/Trace.h"

namespace {

constexpr uint16_t kDefaultMasterPort = 27900;

}  // namespace

FcString FcDiscovery::m_game_name = "kavri";
FcString FcDiscovery::m_secret_key;
FcString FcDiscovery::m_master_server;
FcString FcDiscovery::m_scan_address = "255.255.255.255";

ZELK_REGISTER(FcDiscovery, StaticProperty("game_name", &m_game_name), StaticProperty("secret_key", &m_secret_key),
              StaticProperty("master_server", &m_master_server), StaticProperty("scan_address", &m_scan_address));

std::optional<FcEndpoint> FcDiscovery::MasterServer() {
    if (m_master_server.IsEmpty())
        return std::nullopt;
    // The default port only fills a gap: "host" gives port 27900, while "host:28000" keeps 28000.
    const std::optional<FcEndpoint> master = FcEndpoint::Resolve(m_master_server, kDefaultMasterPort);
    if (!master)
        FDebugTraceEngine(kTraceFailure, "Could not find the master server \"%s\"\n", m_master_server.CString());
    return master;
}

std::optional<uint32_t> FcDiscovery::ScanAddress() {
    // The port is given as 0 because only the address is used.
    const std::optional<FcEndpoint> scan = FcEndpoint::Parse(m_scan_address, 0);
    return scan ? std::optional(scan->address) : std::nullopt;
}
