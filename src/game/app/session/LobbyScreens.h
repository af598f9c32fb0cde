#pragma once

#include <cstdint>

#include "game/app/screens/SPGUIScreen.h"

// The pages of the multiplayer front end. Most only build their windows; the LAN page owns the server browser,
// and the three pages of the game being joined keep its client ticking while they are up.

/// Finds games on the local network with a server browser of its own making.
class icMultiplayLANScreen : public iiSPGUIScreen {
    ZELK_CLASS(icMultiplayLANScreen, iiSPGUIScreen)

public:
    static inline const char* const kGameName = "kavri";

    icMultiplayLANScreen();
    /// Deletes the browser, even one that was there before.
    ~icMultiplayLANScreen() override;
    icMultiplayLANScreen(const icMultiplayLANScreen&) = delete;
    icMultiplayLANScreen& operator=(const icMultiplayLANScreen&) = delete;

    void Tick() override;

protected:
    FcString ScriptFunction() const override { return "iNetworkGUI.NetworkLANScreen"; }
};

KAVRI_SCRIPT_SCREEN(icMultiplayOptionsScreen, "iNetworkGUI.PlayerOptions");
KAVRI_SCRIPT_SCREEN(icMultiplayServerScreen, "iNetworkGUI.NetworkServerScreen");
KAVRI_SCRIPT_SCREEN(icMultiplayServerScreenEx, "iNetworkGUI.NetworkServerScreenAdvanced");

/// The base of the pages that the game being joined builds with its package's ClientGUI. They keep the network
/// client ticking, and leave when the server rejects the player, unless they lie over the flight, whose own
/// overlay ticks the client and leaves for it.
class iiMultiplayClientScreen : public iiSPGUIScreen {
    ZELK_CLASS(iiMultiplayClientScreen, iiSPGUIScreen)

public:
    /// Follows the client's package name: the function that builds the windows of the game being joined.
    static inline const char* const kClientFunction = ".ClientGUI";

protected:
    iiMultiplayClientScreen() = default;

    /// The package's ClientGUI; empty without a client, or when the package's name is not one.
    FcString ScriptFunction() const override;
    /// False without a client, or without a ClientGUI to call.
    bool Initialise() override;
    /// Ticks the client, or pops the current screen once the client is rejected. False after the pop.
    bool TickClient();
};

/// Shown while joining a game; hands the player back to the lobby when the server moves on to the next map.
class icMultiplayScreen : public iiMultiplayClientScreen {
    ZELK_CLASS(icMultiplayScreen, iiMultiplayClientScreen)

public:
    /// A request to cycle is heeded only once the page has been up this long.
    static constexpr uint32_t kCycleGraceMilliseconds = 12000;
    static inline const char* const kFlightOverlay = "icSpaceFlightScreenOverlay";
    static inline const char* const kPDAManager = "icPDAOverlayManager";
    static inline const char* const kNetworkScreen = "icNetworkScreen";

    ~icMultiplayScreen() override;
    void Tick() override;

protected:
    bool Initialise() override;

private:
    uint32_t m_start_time = 0;  ///< System milliseconds when the page was built.
};

/// The scores in flight; the score command closes it and whatever lies on it.
class icMultiplayScreenInGame : public iiMultiplayClientScreen {
    ZELK_CLASS(icMultiplayScreenInGame, iiMultiplayClientScreen)

public:
    static inline const char* const kScoreCommand = "Multiplayer.Score";
    static inline const char* const kFlightOverlay = "icSpaceFlightScreenOverlay";
    static constexpr uint32_t kScoreIndex = 0;

    ~icMultiplayScreenInGame() override;
    void OnMessage(FcPtr<FmBase> message) override;
    void Tick() override;

protected:
    bool Initialise() override;
};

/// The choice of a team.
class icMultiplayTeamScreen : public iiMultiplayClientScreen {
    ZELK_CLASS(icMultiplayTeamScreen, iiMultiplayClientScreen)

public:
    void Tick() override;
};
