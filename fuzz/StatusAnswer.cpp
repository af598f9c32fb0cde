// What a browser may be told by the master server and by the servers. Each line of the input is a datagram.

#include "platform/query/ServerList.h"

namespace {

constexpr FcEndpoint kSender{FcEndpoint::kLoopbackAddress, 26900};

void Feed(FcServerList& list, std::string_view input) {
    for (uint32_t now = 0; !input.empty(); now += FcServerList::kWaitMilliseconds / 4) {
        const std::string_view line = input.substr(0, input.find('\n'));
        input.remove_prefix(std::min(line.size() + 1, input.size()));
        list.Receive({kSender, std::string(line)}, now);
        list.Think(now);
        while (const std::optional<FcServerList::sEvent> event = list.Next()) {
            event->server.status.Text("hostname");
            event->server.status.Number("hostport");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Never opened, so nothing is sent to the addresses that the input lists.
    FcServerList list({"game", "engine", "key", 2});
    list.UpdateFromMaster(kSender, 0);
    Feed(list, input);
    list.Scan(kSender.address, kSender.port, kSender.port, 0);
    Feed(list, input);
    return 0;
}
