// What a server's query port may receive.

#include <cstdlib>

#include "platform/query/StatusReporter.h"
#include "platform/query/StatusText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The input is the query, and also the name of every player on a crowded server.
    const auto players = [input](char* buffer, uint32_t buffer_size) {
        FcStatusWriter text;
        for (int player = 0; player < 8; ++player)
            text.Add("player_" + std::to_string(player), input);
        buffer[text.Text().copy(buffer, buffer_size - 1)] = '\0';
    };
    const FcEndpoint master{FcEndpoint::kLoopbackAddress, 1};
    FcStatusReporter reporter({.game_name = "game", .secret_key = "key", .master_server = master, .players = players});

    // Whatever is answered must be whole at its last datagram, and no sooner.
    const std::vector<std::string> datagrams = reporter.Answer(input, master);
    FcAnswerAssembler assembler;
    for (const std::string& datagram : datagrams) {
        if (assembler.Add(datagram).has_value() != (&datagram == &datagrams.back()))
            std::abort();
    }
    return 0;
}
