#pragma once

#include <cstdint>

/// The bottom overlay of the in-flight screen, which owns the game client. What kind of game runs is a setting
/// of the whole class, which the HUD and the ships read; only the script packages' natives change it.
class icSpaceFlightScreenOverlay {
public:
    /// Every type but a network game plays as single player.
    enum eGameType : uint32_t {
        GAME_SINGLE_PLAYER = 0,
        GAME_NETWORK = 3,
    };

    static eGameType GameType() { return m_game_type; }
    static void SetGameType(eGameType type) { m_game_type = type; }
    /// Plays the next flight as a network game in the device's session of that index.
    static void JoinNetworkGame(uint32_t session_index);
    /// Plays the next flight as a network game that a lobby has set up.
    static void JoinNetworkGameFromLobby();

private:
    static eGameType m_game_type;
    static bool m_network_lobbied;
    static uint32_t m_network_session_index;
};
