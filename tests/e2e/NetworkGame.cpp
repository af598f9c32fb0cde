/*
 * Runs a real server and real games as child processes and drives them through pictures, log files
 * and key presses. Each machine gets a home folder under the test's working directory, and the
 * processes start inside it. StartServer reads the server's port from its log into m_port, which
 * AddPlayer's default address uses, so the server has to be started before a player who is to
 * reach it. Waiting goes through Awaits, and Sees adds the check that the player's game still
 * runs. TearDown reads the outputs before it lets the processes go.
 */
#include "tests/e2e/NetworkGame.h"

#include <filesystem>
#include <random>
#include <regex>
#include <thread>

#include <gmock/gmock.h>

#include "tests/support/Files.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

/// Ports are drawn from here; the device's searches use a hundred from the one drawn.
constexpr uint32_t kLowestPort = 30000;
// A draw gives 30000 to 54999, so even the highest, with the query offset added, is 55149 and
// stays below the limit of 65535.
constexpr uint32_t kPortRange = 25000;
// Beyond the hundred ports that a search covers: with 40000 drawn, searches end before 40100 and
// queries go to 40150.
constexpr uint32_t kQueryPortOffset = 150;

/// The server says so in its log once it plays, with the port that its device took.
const std::regex kPlaying(R"(Dedicated server playing .* port ([0-9]+))");

}  // namespace

std::string NetworkGameTest::sPlayer::Log() const {
    return ReadFile(home + "/zelk.log");
}

void NetworkGameTest::SetUp() {
    // The lettering that the stories look for is read from the fonts of the content.
    fs::create_directory_symlink(fs::absolute(BesideProgram("../content")), "content");
    std::random_device seed;
    m_search_port = kLowestPort + seed() % kPortRange;
}

// A sanitizer report from a player counts as a failure too, so the players after it and the server
// then print their output as well.
void NetworkGameTest::TearDown() {
    for (const auto& player : m_players) {
        if (player->game && HasFailure())
            ADD_FAILURE() << player->name << "'s game:\n" << player->game->Output() << player->Log();
        if (player->game) {
            EXPECT_THAT(player->game->Output(), Not(HasSubstr("Sanitizer"))) << player->name;
        }
    }
    // Within each player the game is destroyed before its desktop, as members go in reverse order
    // of declaration, so the display outlives the game's Process object.
    m_players.clear();
    if (m_server) {
        if (HasFailure())
            ADD_FAILURE() << "The server's output:\n" << m_server->Output() << ServerLog();
        // The server is stopped before its output is searched, so that a report written while it
        // shuts down is found too.
        m_server->Terminate();
        EXPECT_THAT(m_server->Output(), Not(HasSubstr("Sanitizer")));
    }
}

// The symlink call throws when the link exists, so a home can be written only once. That is why
// two players of one name in the game still need different `name` arguments.
void NetworkGameTest::WriteHome(const std::string& home, bool for_server) const {
    fs::create_directories(home + "/configs");
    fs::create_directory_symlink(fs::absolute(BesideProgram("../content")), home + "/content");
    // Every machine of the game searches the same ports of the loopback address only.
    const std::string network = "\n[fcNetworkDeviceENet]\nport = 0\nsearch_port = " + std::to_string(m_search_port) +
                                "\nsearch_address = 127.0.0.1\n\n[FcDiscovery]\nscan_address = 127.0.0.1\n";
    if (for_server) {
        WriteFile(home + "/zelk.ini", "[FcResourceManager]\nsearch_paths[] = content\n" + network +
                                          "\n[Debug]\ntrace_to_log = 1\ntrace_level = 3\n");
        return;
    }
    // The content folder is one link target shared by every home, while these files are copies
    // that belong to this home alone.
    for (const auto& file : fs::directory_iterator(home + "/content/configs"))
        fs::copy(file.path(), home + "/configs/" + file.path().filename().string());
    std::string settings = ReadFile(home + "/content/zelk.ini");
    if (m_developer_mode) {
        const std::string off = "developer_mode = 0";
        const size_t at = settings.find(off);
        // Without this check a missing entry would hand npos to replace, which throws
        // std::out_of_range. Only the first match is switched.
        ASSERT_NE(at, std::string::npos) << "the game's settings have no developer mode to switch on";
        settings.replace(at, off.size(), "developer_mode = 1");
    }
    // The network text begins with a line break, so its section header starts a line of its own
    // even when the settings do not end with one.
    WriteFile(home + "/zelk.ini", settings + network);
}

bool NetworkGameTest::StartServer(const std::string& package, const std::vector<std::string>& arguments) {
    WriteHome("server", true);
    // `env -C` changes the folder for the server only. The output path given to Process below
    // stays relative to the test's own folder.
    std::vector<std::string> command{"env",
                                     "-C",
                                     "server",
                                     BesideProgram("loader"),
                                     "-ac",
                                     "kavri.icServerApp",
                                     "-server_package",
                                     package,
                                     "-server_map",
                                     "ini:/multiplayer/maps/voroviriz",
                                     "-server_name",
                                     "Test arena",
                                     "-server_query_port",
                                     std::to_string(m_search_port + kQueryPortOffset)};
    command.insert(command.end(), arguments.begin(), arguments.end());
    m_server = std::make_unique<Process>(command, "server/output.txt");
    // The port is copied out while the log it was found in still exists.
    std::string port;
    // The wait also ends when the server exits, so a failed start does not use up the whole time
    // limit. The checks after it tell the two endings apart.
    const bool playing = Awaits([&] {
        const std::string log = ServerLog();
        std::smatch found;
        if (std::regex_search(log, found, kPlaying)) {
            port = found[1].str();
            return true;
        }
        return !m_server->IsRunning();
    });
    if (!playing || !m_server->IsRunning() || port.empty())
        return false;
    m_port = static_cast<uint32_t>(std::stoul(port));
    return true;
}

std::string NetworkGameTest::ServerLog() const {
    return ReadFile("server/zelk.log");
}

// The pointer returned stays good as more players are added, since the vector holds owning
// pointers and not the players themselves. A player whose menu never shows yields null but remains
// in m_players, so TearDown still prints its output.
NetworkGameTest::sPlayer* NetworkGameTest::AddPlayer(const std::string& name, const std::string& server,
                                                     const std::string& player_name) {
    auto player = std::make_unique<sPlayer>();
    player->name = name;
    player->home = name;
    WriteHome(name, false);
    WriteFile(name + "/zelk.ini", ReadFile(name + "/zelk.ini") + "\n[icClient]\nplayer_name = " +
                                      (player_name.empty() ? name : player_name) + "\n");
    player->desktop = std::make_unique<Desktop>(name);
    if (!player->desktop->IsReady())
        return nullptr;
    std::vector<std::string> command{"env", "-C", name};
    const std::vector<std::string> environment = player->desktop->Environment();
    // env reads its variable settings before the program's name, so the display's environment has
    // to go in ahead of the loader.
    command.insert(command.end(), environment.begin(), environment.end());
    command.insert(command.end(), {BesideProgram("loader"), "--host_ip_address", server});
    player->game = std::make_unique<Process>(command, name + "/loader.txt");
    player->desktop->Do({"mousemove", "512", "384"});
    sPlayer& added = *m_players.emplace_back(std::move(player));
    return Reads(added, Menu("New game")) ? &added : nullptr;
}

// The pointer first goes to the corner, so that the picture to compare with is taken away from the
// row. Return is pressed even if no change shows in time; the caller's next look tells whether the
// choice worked.
void NetworkGameTest::Choose(const sPlayer& player, int32_t y) const {
    player.desktop->Do({"mousemove", "10", "10"});
    const Picture before = player.Look();
    player.desktop->Do({"mousemove", "512", std::to_string(y)});
    // The row takes the focus from the pointer, which shows as a change of the picture.
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (player.Look().Difference(before) == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    player.Press("Return");
}

void NetworkGameTest::Join(sPlayer& player) {
    // One look may fall on a frame where the page's glare crosses its buttons: the player waits for either menu.
    bool at_page = false;
    // at_page comes from the same look that ended the wait, so it tells which of the two menus to
    // start from. A second Join after a failed one thus skips the main menu.
    ASSERT_TRUE(Sees(player, [&](const Picture& screen) {
        at_page = AtNetworkPage(screen);
        return at_page || Menu("New game").IsIn(screen);
    }));
    if (!at_page) {
        Choose(player, kFirstRowMiddle + kMultiplayerRow * kRowHeight);
        ASSERT_TRUE(Reads(player, Menu("Join")));
    }
    Choose(player, kJoinMiddle);
}

// Unlike Join, this does not look where the player is: the main menu must already be showing.
bool NetworkGameTest::OpenNetworkPage(sPlayer& player) {
    Choose(player, kFirstRowMiddle + kMultiplayerRow * kRowHeight);
    return Reads(player, Menu("Join"));
}

bool NetworkGameTest::JoinAndFly(sPlayer& player) {
    Join(player);
    // The reticle's left ring, in the HUD's yellow and green, shows only in flight; the line that says what is being
    // joined stands in the middle of the screen as well, so the strip of the ship's systems at the top has to show too.
    constexpr FcRect<int32_t> kRings(420, 366, 452, 402);
    constexpr FcRect<int32_t> kSystemsStrip(470, 4, 556, 24);
    constexpr uint8_t kBright = 150;
    constexpr int32_t kRingPixels = 30;
    constexpr int32_t kStripPixels = 400;
    // Both counts come from one picture. More than 30 of the ring area's 1152 pixels (32 by 36)
    // and more than 400 of the strip's 1720 (86 by 20) must be bright.
    return Sees(player, [&](const Picture& screen) {
        return screen.Count(kBright, kRings) > kRingPixels && screen.Count(kBright, kSystemsStrip) > kStripPixels;
    });
}

// The two areas lie mirrored about x = 512, each 20 by 60 pixels. Something bright on one side
// alone is not enough.
bool NetworkGameTest::ShowsLoadingScreen(const Picture& screen) {
    constexpr FcRect<int32_t> kFrameLeftEnd(306, 480, 326, 540);
    constexpr FcRect<int32_t> kFrameRightEnd(698, 480, 718, 540);
    constexpr uint8_t kAmber = 100;
    constexpr int32_t kEndPixels = 100;
    return screen.Count(kAmber, kFrameLeftEnd) > kEndPixels && screen.Count(kAmber, kFrameRightEnd) > kEndPixels;
}

// The condition is tried at least once, and the clock is read only after it fails. A slow
// condition can therefore overrun the limit, and a late success still counts.
bool NetworkGameTest::Awaits(const std::function<bool()>& condition, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool NetworkGameTest::Sees(sPlayer& player, const std::function<bool(const Picture&)>& condition,
                           std::chrono::seconds limit) {
    // A game that has ended stops the wait at once, and the second check turns that into false. So
    // a condition such as "the text is gone" cannot pass because the game died.
    return Awaits([&] { return !player.game->IsRunning() || condition(player.Look()); }, limit) &&
           player.game->IsRunning();
}

bool NetworkGameTest::PressScoreKeyUntil(sPlayer& player, const std::function<bool(const Picture&)>& condition) {
    // Each press gets up to kScoreAnswer, ten seconds, inside the outer limit of 120, which leaves
    // room for about a dozen presses.
    return Awaits([&] {
        player.Press("F4");
        return Sees(player, condition, kScoreAnswer);
    });
}

// Blocks the test for the whole time. The key is released on the same display before the call
// returns.
void NetworkGameTest::Hold(const sPlayer& player, const std::string& key, int milliseconds) {
    player.desktop->Do({"keydown", key});
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    player.desktop->Do({"keyup", key});
}
