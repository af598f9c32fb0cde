#pragma once

#include <cstdint>

#include "engine/utils/containers/Array.h"
#include "engine/utils/object/Object.h"

/// A side's number, 0 to 54. 0 is the neutral faction's.
using IeAllegiance = int32_t;

/// A side in the game: a name, which is also the key of its localised name, an allegiance, and a feeling towards
/// every allegiance, from -1 (hatred) to 1 (love). Others refer to a faction by its object identifier.
///
/// Factions live on the heap and belong to the set of factions (icFactions), which deletes them when it is cleaned
/// or destroyed. Only its own neutral faction is held elsewhere.
class icFaction : public FcObject {
    ZELK_CLASS(icFaction, FcObject)

public:
    /// What a faction starts with, and what a stored record always holds at least.
    static constexpr uint32_t kFeelingCount = 55;

    /// No name, allegiance 0 and every feeling 0: what a saved faction is loaded into.
    icFaction();
    /// Neutral towards everyone but itself, which it loves.
    icFaction(const FcString& name, IeAllegiance allegiance);
    icFaction(const icFaction& other);
    icFaction& operator=(const icFaction& other);
    ~icFaction() override;

    IeAllegiance Allegiance() const { return m_allegiance; }
    void SetAllegiance(IeAllegiance allegiance);
    uint32_t FactionID() const { return ID(); }
    /// The name shown to the player.
    FcString FactionPrefix() const;

    /// Towards the faction with that identifier; the neutral level for one that does not exist, or whose allegiance
    /// this faction has no feeling for.
    float Feeling(uint32_t faction_id) const;
    /// Clamped to -1 to 1. The neutral faction stays neutral towards everyone.
    void SetFeeling(uint32_t faction_id, float feeling);
    /// Only ever worsens a feeling: a negative delta moves it a quarter of the delta's size of the way towards -1,
    /// all the way at -4. Between the neutral faction and any other nothing changes.
    void AdjustFeeling(uint32_t faction_id, float delta);

    /// The name, the count of feelings, the feelings and the allegiance. Loading checks that the feelings are
    /// there before it reads them, and keeps at least kFeelingCount of them.
    void Serialise(FcArchive& archive) override;

    /// A record for an allegiance slot that has no faction.
    static void StoreEmptySlot(FcArchive& archive, IeAllegiance slot);
    /// Whether this was loaded from such a record: no name, and no feeling but 0.
    bool IsEmptySlot() const;
    /// Whether this is the faction of the sims that belong to none.
    bool IsNeutral() const { return m_is_neutral; }

private:
    friend class icFactions;

    /// The faction whose feelings are kept for that identifier, or null when there is none or its allegiance
    /// lies outside this faction's feelings.
    const icFaction* FeelingTarget(uint32_t faction_id) const;

    FcArray<float> m_feelings;
    IeAllegiance m_allegiance = 0;
    bool m_is_neutral = false;  ///< Set by icFactions on its own neutral faction only; not copied.
};
