#pragma once

#include <array>
#include <cstdint>

#include "engine/utils/containers/List.h"
#include "game/Singleton.h"
#include "game/world/factions/Faction.h"

/// The set of factions of one game, and the judge of how they feel. It indexes the live factions by allegiance,
/// holds the neutral faction that stands in for a missing one, cuts feelings into five bands by four thresholds,
/// and stores the factions in saved games.
///
/// The master screens make one for each game and delete it at the game's end, which deletes every faction.
/// The thresholds are the "icFactions" settings; a change takes effect with the next set.
class icFactions : public iiSingleton<icFactions> {
    ZELK_CLASS(icFactions, iiSingleton<icFactions>)

public:
    enum eFeelingType : int32_t { Hate = 0, Dislike = 1, Neutral = 2, Like = 3, Love = 4 };

    /// The number of allegiances.
    static constexpr uint32_t kCount = 55;
    /// The allegiance that is never stored nor listed.
    static constexpr IeAllegiance kUnlistedAllegiance = 8;

    /// The faction itself, or the neutral faction for none. Null only while there is no set of factions.
    static icFaction* FactionOrNeutral(icFaction* faction);
    static const icFaction* FactionOrNeutral(const icFaction* faction);

    icFactions();
    /// Deletes every faction.
    ~icFactions() override;

    static constexpr uint32_t Count() { return kCount; }
    icFaction& NeutralFaction() { return m_neutral; }
    const icFaction& NeutralFaction() const { return m_neutral; }

    /// Lives until the set is cleaned or destroyed.
    icFaction* CreateFaction(const FcString& name, IeAllegiance allegiance);
    /// Null when the identifier names no faction.
    static icFaction* FindFaction(uint32_t faction_id);
    static icFaction* FindFaction(const FcString& name);
    /// The neutral faction for an empty slot and for an allegiance of 55 or more.
    icFaction* FindFactionByAllegiance(uint32_t allegiance);
    /// Allegiances 0 to 54 but 8, in order: an empty slot gives null, and the first entry is the neutral faction.
    FcList<icFaction*> Factions();

    static eFeelingType FeelingType(float feeling);
    /// The middle of the band; 0 for a band that does not exist.
    static float FeelingLevel(eFeelingType type);
    /// Has the table rebuilt at the next lookup.
    static void SetDirty() { m_factions_dirty = true; }

    /// One record for each of allegiances 1 to 54 but 8, empty slots too. Loading replaces every faction, keeps
    /// what it can of a damaged save, and drops records whose allegiance is not one of the 55.
    void Serialise(FcArchive& archive) override;

private:
    /// Deletes every faction but the neutral ones.
    void Clean();
    void UpdateFactions();
    void StoreFactions(FcArchive& archive);
    void LoadFactions(FcArchive& archive);

    static float m_hate_dislike;
    static float m_dislike_neutral;
    static float m_neutral_like;
    static float m_like_love;
    /// The thresholds in force, from hate-dislike up to like-love.
    static std::array<float, 4> m_feeling_boundaries;
    static bool m_factions_dirty;

    icFaction m_neutral;
    std::array<icFaction*, kCount> m_table{};  ///< By allegiance.
};
