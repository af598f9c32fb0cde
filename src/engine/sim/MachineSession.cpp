// Tells the sims, which lie below the device, the client and the server, what part this machine plays.

#include "engine/sim/client/Client.h"
#include "engine/sim/server/Server.h"
#include "engine/sim/server/ServerResolver.h"

namespace {

FtSimSession MachineSession() {
    const FiNetworkDevice* device = FiNetworkDevice::Instance();
    const FcServerResolver* resolver = FcServerResolver::Instance();
    return {.is_server = device && device->IsServerSession(),
            .is_client = device && device->IsClientSession(),
            .server = resolver ? resolver->Server() : nullptr,
            .client = FcClient::Instance()};
}

[[maybe_unused]] const FtSimSession::Source g_replaced_source = FtSimSession::SetSource(MachineSession);

}  // namespace
