#pragma once

#include <array>
#include <cstdint>

#include "engine/utils/containers/Map.h"
#include "engine/utils/object/Object.h"
#include "engine/utils/text/String.h"
#include "game/Singleton.h"

/// The players' statistics: kills by kind of sim, shots and missiles fired and hit, pods pirated and the score.
/// Each player has a record of the current game and one of the games before it, which FlushScore adds the
/// current ones to. Sims are credited to the player who owns them (ResolveID): the owner given by SetOwner, or
/// else the local player for the ship the player flies. An aggressor that belongs to nobody is credited to the
/// table's own record, so that no kill is lost.
class icScoreTable : public iiSingleton<icScoreTable> {
    ZELK_CLASS(icScoreTable, iiSingleton<icScoreTable>)

public:
    /// Kill categories, each with a localised name.
    static constexpr uint32_t kNumKillTypes = 19;

    class cStats {
    public:
        void ResetStats() { *this = cStats(); }
        /// Field by field.
        cStats& operator+=(const cStats& other);
        bool operator==(const cStats&) const = default;
        void Serialise(FcArchive& archive);

        std::array<uint32_t, kNumKillTypes> kills_by_type{};
        int32_t score = 0;
        uint32_t kills = 0;
        uint64_t shots_fired = 0;
        uint64_t shots_hit = 0;
        uint64_t missiles_fired = 0;
        uint64_t missiles_hit = 0;
        uint32_t pods_pirated = 0;
        int32_t pirated_value = 0;  ///< In thousands.
    };

    /// The localised name key of a kill category.
    static const char* KillTypeName(uint32_t category);
    /// The category that kills of a sim type count under: the type itself below kNumKillTypes, else the last.
    static uint32_t KillTypeOf(uint32_t sim_type);
    /// The rating text key that a score earns.
    static const char* Rating(int32_t score);

    /// Becomes the instance.
    icScoreTable() = default;
    ~icScoreTable() override = default;

    /// Whether the game keeps statistics; callers raise the counters only while it does.
    bool LoggingEnabled() const { return m_logging_enabled; }
    void SetLoggingEnabled(bool enabled) { m_logging_enabled = enabled; }

    /// The player that a sim's deeds count for. Sim 0 and the ship the player flies stand for the local player.
    void SetLocalPlayer(uint32_t player) { m_local_player = player; }
    void SetOwner(uint32_t sim_id, uint32_t player) { m_owners[sim_id] = player; }
    void RemoveOwner(uint32_t sim_id) { m_owners.Remove(sim_id); }
    bool ResolveID(const uint32_t& sim_id, uint32_t& player) const;

    /// Credits a kill of a sim of that type (an iiSim::eType) to whoever owns the aggressor, with the points its
    /// category is worth.
    void Credit(uint32_t aggressor_id, uint32_t sim_type);
    /// The statistics of the current game, a new reset record for a player who has none yet.
    cStats& CurrentStatistics(uint32_t player) { return m_current[player]; }
    /// The record that a sim's deeds count in: its owner's, or the table's own.
    cStats& StatisticsFor(uint32_t sim_id);
    /// Adds the current statistics of the player who owns that ship to the player's totals and starts them again,
    /// as a game that the ship survived ends. A ship of no player changes nothing.
    void FlushScore(uint32_t ship_id);
    /// The same for every player.
    void FlushScore();

    FcMap<uint32_t, cStats>& Current() { return m_current; }
    FcMap<uint32_t, cStats>& Totals() { return m_totals; }
    /// What the score page shows for a player it cannot resolve.
    const cStats& DefaultStatistics() const { return m_default; }
    /// Deeds of aggressors that belong to no player.
    cStats& OwnStatistics() { return m_own; }

    /// The current and total records by player, then the table's own. A damaged record ends the load there.
    void Serialise(FcArchive& archive) override;

private:
    static void SerialiseMap(FcArchive& archive, FcMap<uint32_t, cStats>& map);

    bool m_logging_enabled = true;
    uint32_t m_local_player = 0;
    FcMap<uint32_t, uint32_t> m_owners;  ///< Players by sim identifier.
    FcMap<uint32_t, cStats> m_current;
    FcMap<uint32_t, cStats> m_totals;
    cStats m_default;
    cStats m_own;
};
