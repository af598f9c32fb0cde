// Plays a hostile server to one game client that lasts the whole run, as a player's client lasts through a long
// network game: every input is a further run of the server's game messages (sims announced, destroyed and shot down,
// broadcast lines of every type and length, user messages, "player left" words, respawns and score tables), read
// off the wire by the client in a star system of the sample content. Whatever a server sends, what the client keeps
// of it must stay within fixed bounds, so that its memory levels off however long the run; each input ends by
// checking those bounds.

#include <iterator>
#include <memory>
#include <string>

#include "engine/resources/text/LocalisedText.h"
#include "engine/sim/body/SimMemento.h"
#include "engine/sim/net/GameMessages.h"
#include "engine/sim/net/PeerSim.h"
#include "engine/sim/net/SimMessages.h"
#include "fuzz/ClientMachine.h"
#include "game/app/client/NetworkNames.h"
#include "game/career/Conversation.h"
#include "game/career/Log.h"
#include "game/world/system/SolarSystem.h"

namespace {

constexpr std::chrono::milliseconds kFrame{250};
/// Each input lets this much game time pass at its end, so that what was shot down has exploded and gone within a
/// few inputs.
constexpr int kFramesAfterInput = 2;
constexpr int kMaxEvents = 64;
/// The server's sims are its machine's, and the bytes pick one of this many of them.
constexpr uint32_t kServerSims = 0x01000000;
constexpr uint32_t kIdentifierMask = 0x1FFF;
/// A flood announces up to 32 times this many sims at once, so that a run soon meets the client's limit.
constexpr uint32_t kFloodStep = 16;
/// A long text is up to this many times 512 bytes, 64 KiB at the most.
constexpr size_t kLongTextUnit = 512;

/// The templates of the sample content that a server of a network game announces.
constexpr const char* kTemplates[] = {
    "ini:/sims/ships/multiplayer/grey_skua",
    "ini:/ships/raider",
    "ini:/sims/objects/cargo_pod",
    "ini:/sims/fields/rock",
    "ini:/sims/ordnance/decoy",
    "ini:/sims/ordnance/missile",
};

enum eEvent : uint8_t {
    E_Announce,
    E_Destroy,
    E_ShootDown,
    E_Broadcast,
    E_UserMessage,
    E_Respawn,
    E_Scores,
    E_Tick,
    E_Events
};

/// The input, with what a hostile server's messages are made of.
class cBytes : public cFuzzBytes {
public:
    using cFuzzBytes::cFuzzBytes;

    /// One of the server's sims, or with the top bit of the first byte none.
    uint32_t ServerID() {
        const uint32_t high = Byte();
        const uint32_t low = Byte();
        return high & 0x80 ? 0 : kServerSims | ((high << 8 | low) & kIdentifierMask);
    }
    FcDoubleVector Position() {
        constexpr double kMetresPerStep = 400;
        const auto coordinate = [this] { return (static_cast<int8_t>(Byte())) * kMetresPerStep; };
        const double x = coordinate();
        const double y = coordinate();
        const double z = coordinate();
        return {x, y, z};
    }
    /// A length byte and that many bytes; with the top bit set, the bytes that follow repeated to a long text.
    FcString Text() {
        const uint8_t length = Byte();
        if (!(length & 0x80))
            return FcString(Take(length));
        const std::string_view pattern = Take(Byte() % 16 + 1);
        std::string text;
        const size_t wanted = (length & 0x7F) * kLongTextUnit + 1;
        while (!pattern.empty() && text.size() < wanted)
            text += pattern;
        return FcString(std::string_view(text).substr(0, wanted));
    }
};

/// The content's system of Ossian stands in for the map that the server names.
class cClient : public icClient {
protected:
    FcWorld* CreateWorld(const FcString&, const FcString&) override {
        auto* system = new icSolarSystem;
        system->Build(OssianFile(), "map:/geog/farreach/ossian");
        system->SetAsActiveWorld();
        return system;
    }
};

/// The game that lasts the whole run: a client that has joined, built its world and plays.
struct sGame {
    sGame() {
        machine.Join(client, "ini:/maps/fuzz", "iFuzz");
        if (client.State() != FcClient::eState::Playing || !client.World())
            std::abort();
        // What the client sends is no part of the test, and would pile up.
        machine.device.discarding = true;
        texts_at_start = FcLocalisedText::Instance().KeyCount();
    }

    sClientMachine machine{kFrame};
    icLog log;
    cClient client;
    /// The keys of the texts once the world is built.
    uint32_t texts_at_start = 0;
};

sGame* g_game = nullptr;

void StartContent() {
    StartSampleContent();
    // A template that the client would refuse ends the game, which no input must do here.
    for (const char* request : kTemplates) {
        FcString rejection;
        if (!FCreatePeerSim(request, "client", rejection))
            std::abort();
    }
}

float Now() {
    return static_cast<float>(FnTimeWin32::GameTime()) * 0.001f;
}

/// The message by which the server announces a sim of that template, under that name and identifier.
FcPtr<FmBase> Announcement(uint32_t id, const char* request, const FcString& name, const FcDoubleVector& position,
                           bool server_sim) {
    std::unique_ptr<FiSim> model = FiSim::Create(request);
    if (!model)
        std::abort();
    model->SetName(name);
    model->SetPosition(position);
    std::unique_ptr<FiSimMemento> memento = model->CreateMemento();
    FcPtr<FmBase> message = FAnnounceSim(*model, *memento, server_sim);
    message->SetSender(id);
    return message;
}

void FromServer(const FcPtr<FmBase>& message) {
    g_game->machine.device.Receive(FiNetworkDevice::kServerMachine, message);
}

void Play(cBytes& bytes) {
    icClient& client = g_game->client;
    for (int event = 0; event < kMaxEvents && !bytes.IsEmpty(); ++event) {
        switch (static_cast<eEvent>(bytes.Byte() % E_Events)) {
            case E_Announce: {
                const char* request = kTemplates[bytes.Byte() % std::size(kTemplates)];
                const uint32_t id = bytes.ServerID();
                const uint8_t flags = bytes.Byte();
                FcString name = bytes.Text();
                if (flags & 2)
                    name = FcString(icNetworkNames::kPlayerNamePrefix) + name;
                const FcPtr<FmBase> announcement = Announcement(id, request, name, bytes.Position(), flags & 1);
                // A flood announces a run of sims alike, under the identifiers that follow.
                const uint32_t count = flags & 4 ? (flags / 8 + 1) * kFloodStep : 1;
                for (uint32_t i = 0; i < count; ++i) {
                    announcement->SetSender(kServerSims | ((id + i) & kIdentifierMask));
                    FromServer(announcement);
                }
                break;
            }
            case E_Destroy: FromServer(FMakePtr<FmMultiplayDestroySim>(bytes.ServerID(), Now())); break;
            case E_ShootDown: {
                const uint32_t victim = bytes.ServerID();
                FromServer(FMakePtr<FmMultiplayDestroyPlayer>(victim, Now(), bytes.ServerID()));
                break;
            }
            case E_Broadcast: {
                const auto type = static_cast<eBcastMessageType>(bytes.Byte() % 5);
                const uint32_t sender = bytes.ServerID();
                FromServer(FMakePtr<FmMultiplayBroadcastPlayer>(sender, Now(), bytes.Text(), type));
                break;
            }
            case E_UserMessage: {
                const uint8_t kind = bytes.Byte();
                const uint32_t type = kind & 1 ? icNetworkNames::kPlayerLeft : bytes.Word();
                const uint32_t sender = bytes.ServerID();
                const uint32_t second = bytes.ServerID();
                FromServer(FMakePtr<FmMultiplayUser>(sender, Now(), second, type, bytes.Text()));
                break;
            }
            case E_Respawn: {
                const uint32_t id = bytes.ServerID();
                FromServer(FMakePtr<FmMultiplayRespawnSim>(id, Now(), bytes.Position()));
                break;
            }
            case E_Scores: {
                FtScoreTable table;
                for (uint8_t rows = bytes.Byte() % 12; rows > 0; --rows) {
                    const FcString name = bytes.Text();
                    const auto score = static_cast<int16_t>(bytes.Byte());
                    table.AddTail({name, "", score, 0, static_cast<int16_t>(bytes.Byte())});
                }
                FromServer(FMakePtr<FmMultiplayScores>(sClientMachine::kServerObjectID, Now(), table, bytes.Text()));
                break;
            }
            case E_Tick:
            case E_Events:
                g_game->machine.clock.RunFrames(1, kFrame);
                client.Tick();
                break;
        }
    }
}

/// What the client keeps of the server's words, each within its bound.
void CheckBounds() {
    const icClient& client = g_game->client;
    const FcWorld* world = client.World();
    if (client.State() != FcClient::eState::Playing || !world)
        std::abort();
    if (client.ReplicaCount() > FcClient::kMaxReplicas)
        std::abort();
    // Names and words of leaving are kept only of ships that are still there.
    if (client.PlayerNameCount() > world->SimCount() || client.LeftShipCount() > world->SimCount())
        std::abort();
    if (const icConversation* chat = icComms::Instance()->CurrentConversation()) {
        if (chat->Lines().Count() > icConversation::kMaxLines || chat->Bytes() > icConversation::kMaxBytes)
            std::abort();
    }
    // Beyond the texts there were at the start: the score page's, this player's name as the server gave it, and the
    // names of the players whose ships are here.
    constexpr uint32_t kGameTexts = icClient::kScoreRows + 2;
    if (FcLocalisedText::Instance().KeyCount() > g_game->texts_at_start + kGameTexts + client.PlayerNameCount())
        std::abort();
    const icLog& log = g_game->log;
    for (uint32_t entry = 0; entry < log.HistoryCount(); ++entry) {
        if (log.HistoryEntry(entry).text.Length() > icLog::kMaxLineLength)
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartContent();
    g_game = new sGame;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cBytes bytes({data, size});
    Play(bytes);
    for (int frame = 0; frame < kFramesAfterInput; ++frame) {
        g_game->machine.clock.RunFrames(1, kFrame);
        g_game->client.Tick();
    }
    CheckBounds();
    return 0;
}
