#pragma once

#include <cstdint>

#include "engine/frame/screens/Screen.h"
#include "engine/frame/screens/ScreenOverlayManager.h"

class FcObject;
class FmBase;
class icClient;

/// The bottom overlay of the in-flight screen, which owns the game client: it makes the client, starts it as a
/// single-player or a network game, ticks it and has it draw every frame. It pauses and resumes the game, opens
/// the PDA, and leaves the flight for the player's base or the network screen.
///
/// What kind of game runs is a setting of the whole class, which the HUD and the ships read; only the script
/// packages' natives change it.
class icSpaceFlightScreenOverlay : public FiScreen {
    ZELK_CLASS(icSpaceFlightScreenOverlay, FiScreen)

public:
    /// Every type but a network game plays as single player.
    enum eGameType : uint32_t {
        GAME_SINGLE_PLAYER = 0,
        GAME_NETWORK = 3,
    };

    /// The indices of the "SpaceFlight." commands.
    enum eCommand : uint32_t {
        CMD_QUIT = 0,
        CMD_PAUSE = 2,
        CMD_PDA = 3,
        CMD_SCORES = 4,  ///< A network game's score key.
    };
    static inline const char* const kScoresCommand = "Multiplayer.Score";
    static inline const char* const kFinalTablePage = "icMultiplayScreen";
    static inline const char* const kScoresPage = "icMultiplayScreenInGame";

    static inline const char* const kPauseScreen = "icPauseScreen";
    static inline const char* const kPDAManager = "icPDAOverlayManager";
    static inline const char* const kFlightPDA = "icSPFlightPDAScreen";
    static inline const char* const kNetworkScreen = "icNetworkScreen";
    static inline const char* const kBaseScreen = "icSPPlayerBaseScreen";
    static inline const char* const kMasterScreen = "icSPMasterScreen";

    static eGameType GameType() { return m_game_type; }
    static void SetGameType(eGameType type) { m_game_type = type; }
    static bool IsNetworkGame() { return m_game_type == GAME_NETWORK; }
    /// Plays the next flight as a network game in the device's session of that index.
    static void JoinNetworkGame(uint32_t session_index);
    /// Plays the next flight as a network game that a lobby has set up.
    static void JoinNetworkGameFromLobby();

    /// Leaves the flight for the player's base, or in a network game for the network screen.
    static void QuitToBase();
    /// Ends a single-player session altogether.
    static void QuitToPDA();
    /// Leaves the flight, which must be the current screen, for the network page of the PDA it was joined from.
    static void ReturnToNetworkScreen();
    /// Closes the PDA and whatever else was opened over the flight, so that the next page shows over the flight.
    static void CloseScreensOverFlight();

    icSpaceFlightScreenOverlay();
    /// Takes the client's world down with it, and undoes a pause that is still on.
    ~icSpaceFlightScreenOverlay() override;
    icSpaceFlightScreenOverlay(const icSpaceFlightScreenOverlay&) = delete;
    icSpaceFlightScreenOverlay& operator=(const icSpaceFlightScreenOverlay&) = delete;

    void OnMessage(FcPtr<FmBase> message) override;
    /// Takes the flight's keys and lets a paused flight go on.
    void OnActivate() override;
    /// Pauses the flight, unless it already is, and gives the keys back.
    void OnDeactivate() override;
    /// The flight pauses while the game's window is away.
    void OnSuspend() override;
    void OnResume() override;
    /// Builds the client's world on the first frames and then runs it; leaves when it is rejected or cut off.
    void Tick() override;
    void Render() override;

    /// Only while the game is playing.
    void Pause(bool show_pause_screen);
    void Unpause();
    bool IsPaused() const { return m_paused; }
    bool IsPauseScreenShown() const { return m_pause_screen; }

    /// While the pause screen is up, only this overlay hears messages, unless a network session runs.
    static bool PausedMessageFilter(FcPtr<FmBase> message, FcObject* target, void* overlay_id);

private:
    bool InitialiseClient();
    /// A network game that was refused goes back to the network page; a single-player one to the main menu.
    void LeaveRejectedFlight();
    /// A player who leaves a network game, or whose game ended or failed, is back at the network page.
    static void LeaveForNetworkScreen();
    void TogglePause();
    void OpenPDA();
    /// Asks for the current scores, which the score page shows when they come; the page's own key closes it.
    void ShowScores();
    /// Whether an overlay of that class lies over the flight, such as the page of a game's final table.
    static bool IsOverlayShown(const char* class_name);
    /// Whether the client is building a world, which nothing may interrupt.
    bool IsBuildingWorld() const;
    /// Whether a network game waits for its server to let it in, before the world is built.
    static bool IsJoining();
    /// The overlay of the flight that is the current screen, or null.
    static icSpaceFlightScreenOverlay* CurrentOverlay();

    static eGameType m_game_type;
    static bool m_network_lobbied;
    static uint32_t m_network_session_index;

    bool m_paused = false;
    bool m_pause_screen = false;     ///< The pause screen and the message filter are installed.
    bool m_pause_after_pda = false;  ///< The PDA was opened over the player's pause, which it gives back.
    bool m_leaving = false;          ///< The flight has been sent back to the network page.
    bool m_quit_when_built = false;  ///< The player asked to leave while the world was being built.
};

/// Flying in space: the overlay that owns the client, under whatever overlays the flight opens.
class icSpaceFlightScreen : public FcScreenOverlayManager {
    ZELK_CLASS(icSpaceFlightScreen, FcScreenOverlayManager)

public:
    icSpaceFlightScreen();
};
