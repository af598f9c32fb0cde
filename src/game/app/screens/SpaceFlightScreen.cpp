#include "game/app/screens/SpaceFlightScreen.h"

icSpaceFlightScreenOverlay::eGameType icSpaceFlightScreenOverlay::m_game_type = GAME_SINGLE_PLAYER;
bool icSpaceFlightScreenOverlay::m_network_lobbied = false;
uint32_t icSpaceFlightScreenOverlay::m_network_session_index = 0;

void icSpaceFlightScreenOverlay::JoinNetworkGame(uint32_t session_index) {
    m_game_type = GAME_NETWORK;
    m_network_session_index = session_index;
}

void icSpaceFlightScreenOverlay::JoinNetworkGameFromLobby() {
    m_game_type = GAME_NETWORK;
    m_network_lobbied = true;
}
