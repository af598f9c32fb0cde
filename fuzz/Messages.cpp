// Plays a hostile peer to a server, or with an odd first byte to a client. The rest of the input is a run of records:
// a byte of options, a length byte, and a frame of that length.

#include <cstring>

#include "tests/support/ScriptedPeers.h"

namespace {

constexpr uint8_t kMachineBits = 0x03;  ///< Which of the server's four clients sends the frame.
constexpr uint8_t kThenUpdate = 0x04;
/// The server's identifiers differ from run to run, so the frame's sender can be replaced by that of a sim in its
/// world.
constexpr uint8_t kNameASim = 0x08;
constexpr int kSimShift = 4;
constexpr size_t kSenderOffset = 5;

using Frame = std::vector<uint8_t>;

template <typename Visitor>
void ForEachRecord(std::span<const uint8_t> input, Visitor visit) {
    while (input.size() >= 2) {
        const auto frame = input.subspan(2, std::min<size_t>(input[1], input.size() - 2));
        visit(input[0], Frame(frame.begin(), frame.end()));
        input = input.subspan(2 + frame.size());
    }
}

void NameASim(Frame& frame, const FcWorld& world, uint32_t number) {
    if (world.SimCount() == 0 || frame.size() < kSenderOffset + sizeof(uint32_t))
        return;
    const uint32_t id = world.Sims().begin()[number % world.SimCount()]->ID();
    std::memcpy(&frame[kSenderOffset], &id, sizeof id);
}

void AttackServer(std::span<const uint8_t> input) {
    constexpr uint8_t kVictim = 6;
    HostedGame game;
    game.server.Spawn("ini:/rock", "rock");
    const uint32_t victim_ship = game.JoinWithShip(kVictim, "Victim").ID();
    game.JoinWithShip(2, "Ann");
    game.Join(3);
    game.Admit(4);
    game.Connect(5);

    ForEachRecord(input, [&](uint8_t options, Frame frame) {
        if (options & kNameASim)
            NameASim(frame, *game.server.World(), options >> kSimShift);
        game.device.Receive(2 + (options & kMachineBits), frame);
        game.device.Update();
        if (options & kThenUpdate)
            game.Update();
    });
    game.server.AddSendScores(0);
    game.Update();

    const FcServer::Client* victim = game.server.Record(kVictim);
    if (!victim || victim->state != FcServer::Client::eControlState::Playing || victim->PlayerSimID() != victim_ship)
        std::abort();
}

void AttackClient(std::span<const uint8_t> input, bool playing) {
    JoinedGame game;
    if (playing) {
        game.Play();
        game.client.Spawn("ini:/ship", "Ann");
        game.Update();
    }

    ForEachRecord(input, [&](uint8_t options, Frame frame) {
        if ((options & kNameASim) && game.client.World())
            NameASim(frame, *game.client.World(), options >> kSimShift);
        game.device.Receive(FiNetworkDevice::kServerMachine, frame);
        game.client.Tick();
        if (options & kThenUpdate)
            game.Update();
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScratchFolder folder;
    if (size == 0)
        return 0;

    const std::span input(data + 1, size - 1);
    if (data[0] & 1)
        AttackClient(input, data[0] & 2);
    else
        AttackServer(input);

    if (FcWorld::DeleteWorldlessSims())
        std::abort();
    return 0;
}
