/*
 * Pins down the bytes that network messages take on the wire and what the decoder refuses.
 * WireForms pairs messages built in memory with hex written by hand, and two tests run through
 * that table: one encodes and decodes each pair, the other cuts each frame short at every length.
 * The remaining tests decode hand-written frames, or frames made by Encode, to check limits, loose
 * forms and values the decoder fills in itself. Numbers are little-endian throughout.
 */
#include <gmock/gmock.h>

#include "engine/sim/net/ControlMessages.h"
#include "engine/sim/net/GameMessages.h"
#include "engine/sim/net/MessageFrame.h"
#include "engine/sim/net/SimMessages.h"
#include "tests/support/SteppedClock.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Control spells this out low byte first as 05010002, so the two must change together.
constexpr uint32_t kSender = 0x02000105;
constexpr auto kPrompt = eBcastMessageType::Prompt;

/// Spaces are for the reader.
Bytes Hex(std::string text) {
    // After this the digits are read in pairs, so each byte needs both of its digits: "7" must be
    // written "07" or the pairs after it shift.
    std::erase(text, ' ');
    Bytes bytes;
    for (size_t i = 0; i < text.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

Bytes Encode(const FcPtr<FmBase>& message) {
    const FcArray<uint8_t> frame = FEncodeMessage(*message);
    return {frame.begin(), frame.end()};
}

/// The start of a frame from kSender: the class, the sender player and the sender, and for a game message 1.5 seconds.
std::string Control(const std::string& index) {
    return index + "000F00 00 05010002 ";
}
std::string Game(const std::string& index) {
    // 1.5 as a float is 0x3FC00000, which gives 00 00 C0 3F.
    return Control(index) + "0000C03F ";
}

FcBitArchive ThirteenBits() {
    FcBitArchive packet(FcArchive::eMode::Store);
    // Exactly 13 bits wide. They round up to two bytes, so the frame carries a count of 2 and then
    // BC 1A, with the top three bits of the last byte zero.
    const uint16_t bits = 0x1ABC;
    packet.StoreBits(&bits, 13);
    return packet;
}

struct sWireForm {
    FcPtr<FmBase> message;
    std::string hex;
};

std::vector<sWireForm> WireForms() {
    // A string starts with a 32-bit word: the top bit marks 8-bit characters and the rest counts
    // them, terminator included. So "a" is 0x80000002, then 61 00. An empty string is the zero
    // word alone.
    const std::string a = " 02000080 6100 ";
    const std::string b = " 02000080 6200 ";
    const std::string empty = " 00000000 ";
    const std::string data = " 02000000 BC1A ";
    const FtScoreTable table{{"a", "b", -2, 3, 0x104}};
    // One byte counts the lines. Each line is two strings and three 16-bit numbers: -2 is FEFF, 3
    // is 0300 and 0x104 is 0401.
    const std::string lines = "01" + a + b + "FEFF 0300 0401";

    // The wire order is not always the constructor's. WorldInfo takes the version first but writes
    // it after the three strings, EndGame writes its first string last, and UpdateSim puts the
    // data ahead of the delta and the flag. A swapped pair of fields therefore shows up here even
    // where both have the same type.
    return {
        {FMakePtr<FmMultiplaySendClientInfo>(kSender), Control("65")},
        {FMakePtr<FmMultiplayClientInfo>(kSender, 24, "abc", 0x0100007F),
         Control("66") + "18000000 04000080 61626300 7F000001"},
        {FMakePtr<FmMultiplayRejected>(kSender, "a"), Control("69") + a},
        {FMakePtr<FmMultiplayClientReady>(kSender), Control("6A")},
        {FMakePtr<FmMultiplayWorldInfo>(kSender, 24, "a", "", "b", true),
         Control("6B") + a + empty + b + "18000000 01"},
        {FMakePtr<FmMultiplayControlPing>(kSender, 0x1234, 4, 255), Control("6C") + "34120000 04000000 FF"},
        {FMakePtr<FmMultiplayClientReply>(kSender), Control("6D")},
        {FMakePtr<FmMultiplayEndGame>(kSender, table, "", "a", "b"), Control("CE") + lines + a + b + empty},
        {FMakePtr<FmMultiplayCreateSim>(kSender, 1.5f, "a", true, ThirteenBits()), Game("C8") + a + "01" + data},
        {FMakePtr<FmMultiplayDestroySim>(kSender, 1.5f), Game("C9")},
        {FMakePtr<FmMultiplayUpdateSim>(kSender, 1.5f, 0.25f, true, ThirteenBits()), Game("CA") + data + "0000803E 01"},
        {FMakePtr<FmMultiplayCollisionSim>(kSender, 1.5f, ThirteenBits()), Game("CB") + data},
        {FMakePtr<FmMultiplayDestroyPlayer>(kSender, 1.5f, 7), Game("CC") + "07000000"},
        {FMakePtr<FmMultiplayBroadcastPlayer>(kSender, 1.5f, "a", kPrompt), Game("CD") + a + "03000000"},
        {FMakePtr<FmMultiplayRespawnSim>(kSender, 1.5f, FcDoubleVector(1, -2, 0.5)),
         Game("CF") + "000000000000F03F 00000000000000C0 000000000000E03F"},
        {FMakePtr<FmMultiplayUser>(kSender, 1.5f, 7, 202, "a"), Game("D0") + "07000000 CA000000" + a},
        {FMakePtr<FmMultiplayBroadcastTeam>(kSender, 1.5f, "a", "b", kPrompt), Game("D1") + a + b + "03000000"},
        {FMakePtr<FmMultiplayFire>(kSender, 1.5f, "a", 7, "b"), Game("D2") + a + "07000000" + b},
        {FMakePtr<FmMultiplayResendRequest>(kSender, 1.5f, 7), Game("D3") + "07000000"},
        {FMakePtr<FmMultiplayServerPlayerID>(kSender, 1.5f), Game("D4")},
        {FMakePtr<FmMultiplayScores>(kSender, 1.5f, table, "b"), Game("D5") + lines + b},
        {FMakePtr<FmMultiplayScores>(kSender, 1.5f, FtScoreTable(), ""), Game("D5") + "00" + empty},
    };
}

TEST(MessagesTest, EachHasItsWireFormBothWays) {
    for (const auto& [message, hex] : WireForms()) {
        SCOPED_TRACE(message->Name());
        EXPECT_EQ(Encode(message), Hex(hex));

        // The player byte in these frames is 00 and a decoded message takes its player from the
        // second argument, so 0 is needed for the two encodings to match.
        const FcPtr<FmBase> decoded = FDecodeMessage(Hex(hex), 0);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(Encode(decoded), Hex(hex));
    }
}

TEST(MessagesTest, OneCutOffAnywhereIsDropped) {
    for (const auto& [message, hex] : WireForms()) {
        for (Bytes frame = Hex(hex); !frame.empty();) {
            // Shortening comes before decoding, so the whole frame is not tried and the empty one
            // is.
            frame.pop_back();
            EXPECT_FALSE(FDecodeMessage(frame, 2)) << message->Name() << " in " << frame.size() << " bytes";
        }
    }
}

TEST(MessagesTest, NoticesHaveAWireFormButAreNeverTakenFromAPeer) {
    const sWireForm notices[] = {
        {FMakePtr<FmNetworkClientJoin>(0, 3), "02000E00 00 00000000 03"},
        {FMakePtr<FmNetworkClientLeave>(0, 3), "03000E00 00 00000000 03"},
        {FMakePtr<FmNetworkSessionLost>(0), "04000E00 00 00000000"},
    };
    // The bytes refused here are the very ones Encode has just produced, so the refusal does not
    // come from a malformed frame.
    for (const auto& [notice, hex] : notices) {
        EXPECT_EQ(Encode(notice), Hex(hex));
        EXPECT_FALSE(FDecodeMessage(Hex(hex), 2)) << notice->Name();
    }
}

TEST(MessagesTest, HostileFramesAreDropped) {
    // Each frame has one fault. The lengths claim far more than the bytes that follow, such as
    // 0x7FFFFFFF characters with two bytes left. 0000C07F is a NaN and 0000807F is infinity. The
    // last position holds 1e300, which is finite and so needs a check of its own beyond the one
    // for NaN.
    const std::pair<const char*, std::string> frames[] = {
        {"another group", "01000100 00 00000000"},
        {"unknown class", Control("99")},
        {"huge string", Control("69") + "FFFFFFFF 6100"},
        {"huge wide string", Control("69") + "FFFFFF7F 6100"},
        {"huge data", Game("CB") + "FFFFFFFF 00"},
        {"missing score lines", Game("D5") + "FF 00000000"},
        {"NaN time", Control("C9") + "0000C07F"},
        {"infinite delta", Game("CA") + "00000000 0000807F 00"},
        {"NaN position", Game("CF") + "0000000000000000 000000000000F87F 0000000000000000"},
        {"position beyond the world", Game("CF") + "0000000000000000 9C7500883CE4377E 0000000000000000"},
    };
    for (const auto& [fault, hex] : frames)
        EXPECT_FALSE(FDecodeMessage(Hex(hex), 2)) << fault;
}

TEST(MessagesTest, ReadsLooseFormsAndTakesTheSenderPlayerFromTheConnection) {
    // Without the top bit the count is of 16-bit characters: a, 0xE9 and the terminator.
    const std::string wide = "03000000 6100 E900 0000";
    // Two 8-bit characters with no zero at the end; both must be kept.
    const std::string unterminated = "02000080 6263";
    const FcPtr<FmBase> message =
        FDecodeMessage(Hex("6B000F00 09 00000000" + wide + unterminated + "00000000 18000000 02"), 4);

    const auto* info = FCast<FmMultiplayWorldInfo>(message);
    ASSERT_TRUE(info);
    // The frame itself says player 09, which must lose to the 4 given by the caller.
    EXPECT_EQ(info->SenderPlayer(), 4);
    EXPECT_EQ(info->WorldName(), "a\xE9");
    EXPECT_EQ(info->PackageName(), "bc");
    // The flag byte was 02: anything but zero counts as true here.
    EXPECT_TRUE(info->ArcadeMode());
}

TEST(MessagesTest, OnlyTheFirst255ScoresAreSent) {
    FtScoreTable table;
    for (int16_t score = 0; score < 300; ++score)
        table.AddTail({"bot", "", score, 0, 0});

    const FcPtr<FmBase> message = FDecodeMessage(Encode(FMakePtr<FmMultiplayScores>(0, 0.f, table, "red")), 1);

    const auto* scores = FCast<FmMultiplayScores>(message);
    ASSERT_TRUE(scores);
    EXPECT_EQ(scores->Info().Count(), 255u);
    // Scores run from 0 in the order added, so the 255 that fit a one-byte count end at 254. The
    // team name follows the lines, so it only reads back correctly if the other 45 were left out
    // of the frame.
    EXPECT_EQ(scores->Info().Tail().Score(), 254);
    EXPECT_EQ(scores->WinningTeamName(), "red");
}

TEST(MessagesTest, PingIsAnsweredWithTheTimeSinceItWasRead) {
    using namespace std::chrono_literals;
    SteppedClock clock;
    clock.StartTimers(10ms);
    // These 50 ms pass before the ping is decoded and must not show in the answer; only the 20 ms
    // after it do.
    clock.RunFrames(5, 10ms);
    const FcPtr<FmBase> ping = FDecodeMessage(Encode(FMakePtr<FmMultiplayControlPing>(1, 1000, 0, 9)), 1);
    clock.RunFrames(2, 10ms);

    EXPECT_EQ(Encode(FCast<FmMultiplayControlPing>(ping)->Answer()),
              Encode(FMakePtr<FmMultiplayControlPing>(0, 1000, 20, 9)));
}

}  // namespace
