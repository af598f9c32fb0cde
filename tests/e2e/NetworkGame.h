#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/Desktop.h"
#include "tests/e2e/Lettering.h"
#include "tests/support/Process.h"

/// A network game as its players meet it: the real dedicated server in a home folder of its own, and players each
/// with the real game in a home folder and on a virtual display of their own, joined to it over 127.0.0.1 and
/// driven by keys. The ports are drawn at random, so that tests of other people on the machine are not met.
class NetworkGameTest : public testing::Test {
protected:
    /// One player's machine.
    struct sPlayer {
        std::string name;
        std::string home;
        std::unique_ptr<Desktop> desktop;
        std::unique_ptr<Process> game;

        Picture Look() const { return desktop->Look(); }
        void Press(const std::string& key) const { desktop->Press(key); }
        std::string Log() const;
    };

    /// Rows of the menus, as the main menu and the network page stack them.
    static constexpr int32_t kFirstRowMiddle = Desktop::kHeight / 3 + 18;
    static constexpr int32_t kRowHeight = 48;
    static constexpr int32_t kMultiplayerRow = 1;
    static constexpr int32_t kJoinMiddle = Desktop::kHeight / 2 + 18;
    static constexpr std::chrono::seconds kPatience{120};

    void SetUp() override;
    void TearDown() override;

    /// Starts the server with the package and its further arguments, and waits until it plays. False when it
    /// does not.
    [[nodiscard]] bool StartServer(const std::string& package, const std::vector<std::string>& arguments = {});
    /// A player by that name, whose game is started and waits at the main menu; null when it does not get there.
    /// `server` is the address that the game is started for. The player's name in the game is `player_name`, when
    /// one is given, so that two players can share one.
    sPlayer* AddPlayer(const std::string& name, const std::string& server, const std::string& player_name = {});
    sPlayer* AddPlayer(const std::string& name) { return AddPlayer(name, ServerAddress()); }
    /// From the main menu to the network page, and Join.
    void Join(sPlayer& player);
    /// From the main menu to the network page, which then shows the server that Join would join.
    [[nodiscard]] bool OpenNetworkPage(sPlayer& player);
    /// Join, and wait for the flight.
    [[nodiscard]] bool JoinAndFly(sPlayer& player);

    std::string ServerAddress() const { return "127.0.0.1:" + std::to_string(m_port); }
    std::string ServerLog() const;

    [[nodiscard]] bool Awaits(const std::function<bool()>& condition, std::chrono::seconds limit = kPatience);
    [[nodiscard]] bool Sees(sPlayer& player, const std::function<bool(const Picture&)>& condition,
                            std::chrono::seconds limit = kPatience);
    [[nodiscard]] bool Reads(sPlayer& player, const Lettering& text, std::chrono::seconds limit = kPatience) {
        return Sees(
            player, [&](const Picture& screen) { return text.IsIn(screen); }, limit);
    }
    /// Presses the score key until the condition holds. The table comes with the server's answer to a press, and the
    /// same key closes it: a press that went again while the answer to the last was on its way would close the table
    /// that the answer opens, so each press is given the time of an answer on a busy machine before the next.
    [[nodiscard]] bool PressScoreKeyUntil(sPlayer& player, const std::function<bool(const Picture&)>& condition);
    static constexpr std::chrono::seconds kScoreAnswer{10};
    /// Holds a key down for a while of real time.
    static void Hold(const sPlayer& player, const std::string& key, int milliseconds);

    static Lettering Menu(const char* text) { return {"ocrb_18pt", text}; }
    /// The network page: Back stands under Join. The line of a join under way begins with "Join" as well.
    static bool AtNetworkPage(const Picture& screen) { return Menu("Join").IsIn(screen) && Menu("Back").IsIn(screen); }
    /// The loading screen of the world of a joined game: both ends of its bar's frame, below the middle.
    static bool ShowsLoadingScreen(const Picture& screen);
    static Lettering Small(const char* text) {
        constexpr int32_t kSmallSpacing = 1;
        return {"ocrb_8pt", text, kSmallSpacing, 'M'};
    }

    std::unique_ptr<Process> m_server;
    std::vector<std::unique_ptr<sPlayer>> m_players;
    /// Whether the players added from now on play in developer mode.
    bool m_developer_mode = false;
    uint32_t m_search_port = 0;
    uint32_t m_port = 0;

private:
    void WriteHome(const std::string& home, bool for_server) const;
    void Choose(const sPlayer& player, int32_t y) const;
};
