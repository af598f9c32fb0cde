#pragma once

#include "engine/sim/client/Client.h"

/// The game's client session. Over the engine's connection state machine it builds and tears down the game's
/// world, ticks the game's services while playing, draws each frame, and keeps the local player's tallies.
class icClient : public FcClient {
    ZELK_CLASS(icClient, FcClient)

public:
    /// Null while no session runs, or while the engine's own client does.
    static icClient* Instance() { return FCast<icClient>(FcClient::Instance()); }

    /// Times the player's ship was destroyed.
    uint32_t KilledCount() const { return m_killed_count; }
    void SetKilledCount(uint32_t count) { m_killed_count = count; }
    /// Opponents the player destroyed.
    uint32_t PlayerScore() const { return m_player_score; }
    void SetPlayerScore(uint32_t score) { m_player_score = score; }
    FcString PlayerStats() const { return m_player_stats; }
    void SetPlayerStats(const FcString& stats) { m_player_stats = stats; }

private:
    uint32_t m_killed_count = 0;
    uint32_t m_player_score = 0;
    FcString m_player_stats;  ///< Free text that scripts set.
};
