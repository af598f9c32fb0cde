/*
 * Finds one IPv4 address from local sources: the host name when it parses as a dotted address, or
 * else a walk over the network interfaces.
 */
#include "engine/utils/native/HostAddress.h"

#include <climits>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <unistd.h>

namespace {

uint32_t InterfaceAddress() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return 0;

    uint32_t address = 0;
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !(entry->ifa_flags & IFF_UP))
            continue;
        address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr;
        if (!(entry->ifa_flags & IFF_LOOPBACK))
            break;
    }
    freeifaddrs(interfaces);
    return address;
}

}  // namespace

uint32_t FHostAddress() {
    char name[HOST_NAME_MAX + 1] = {};
    in_addr dotted{};
    if (gethostname(name, HOST_NAME_MAX) == 0 && inet_pton(AF_INET, name, &dotted) == 1)
        return dotted.s_addr;
    return InterfaceAddress();
}
