/*
 * Maps allegiances to live factions through a table that is rebuilt from the object registry once
 * something has marked it dirty. The registry decides which factions exist: creating one merely
 * allocates it, and cleaning deletes those the registry lists. Code that reads the table calls
 * UpdateFactions first, or it could meet a pointer to a deleted faction. Loading cleans, reads the
 * records one by one, lets the good ones live on, and rebuilds the table.
 */
#include "game/world/factions/Factions.h"

#include <memory>
#include <utility>

#include "engine/resources/text/LocalisedText.h"
#include "engine/utils/archive/Archive.h"

float icFactions::m_hate_dislike = -0.6f;
float icFactions::m_dislike_neutral = -0.2f;
float icFactions::m_neutral_like = 0.2f;
float icFactions::m_like_love = 0.6f;
// A copy of the four settings, which the constructor takes afresh; FeelingType and FeelingLevel
// read this copy, not the settings.
std::array<float, 4> icFactions::m_feeling_boundaries = {m_hate_dislike, m_dislike_neutral, m_neutral_like,
                                                         m_like_love};
bool icFactions::m_factions_dirty = true;

ZELK_REGISTER(icFactions, StaticProperty("hate_dislike", &m_hate_dislike),
              StaticProperty("dislike_neutral", &m_dislike_neutral), StaticProperty("neutral_like", &m_neutral_like),
              StaticProperty("like_love", &m_like_love));

namespace {

const FcString kNamesTable = "csv:/text/faction_names";
const FcString kNeutralName = "Neutral";

/// The first allegiance that is stored; 0 is the neutral faction's, which the set builds for itself.
constexpr IeAllegiance kFirstStored = 1;

bool IsAllegiance(IeAllegiance allegiance) {
    return allegiance >= 0 && static_cast<uint32_t>(allegiance) < icFactions::kCount;
}

}  // namespace

icFaction* icFactions::FactionOrNeutral(icFaction* faction) {
    if (faction)
        return faction;
    icFactions* factions = Instance();
    return factions ? &factions->m_neutral : nullptr;
}

const icFaction* icFactions::FactionOrNeutral(const icFaction* faction) {
    return FactionOrNeutral(const_cast<icFaction*>(faction));
}

icFactions::icFactions() {
    m_neutral.SetName(kNeutralName);
    // Clean deletes the registered factions that lack this flag. This one is a member and not on
    // the heap, so it must carry it.
    m_neutral.m_is_neutral = true;
    m_feeling_boundaries = {m_hate_dislike, m_dislike_neutral, m_neutral_like, m_like_love};
    SetDirty();
    FcLocalisedText::Instance().Add(kNamesTable);
}

icFactions::~icFactions() {
    Clean();
    FcLocalisedText::Instance().Remove(kNamesTable);
}

icFaction* icFactions::CreateFaction(const FcString& name, IeAllegiance allegiance) {
    return new icFaction(name, allegiance);
}

icFaction* icFactions::FindFaction(uint32_t faction_id) {
    return FFind<icFaction>(faction_id);
}

icFaction* icFactions::FindFaction(const FcString& name) {
    return static_cast<icFaction*>(FcRegistry::Instance().FindInstance(name, icFaction::StaticClassID(), false));
}

// The parameter is unsigned, so a negative allegiance arrives as a huge number and gets the
// neutral faction.
icFaction* icFactions::FindFactionByAllegiance(uint32_t allegiance) {
    UpdateFactions();
    icFaction* faction = allegiance < kCount ? m_table[allegiance] : nullptr;
    return faction ? faction : &m_neutral;
}

FcList<icFaction*> icFactions::Factions() {
    UpdateFactions();
    FcList<icFaction*> factions;
    for (uint32_t allegiance = 0; allegiance < kCount; ++allegiance) {
        if (allegiance != kUnlistedAllegiance)
            factions.AddTail(m_table[allegiance]);
    }
    return factions;
}

icFactions::eFeelingType icFactions::FeelingType(float feeling) {
    // With the initial thresholds 0.2 is still Neutral, 0.5 is Like and -0.6 is Hate. A NaN fails
    // each comparison and ends as Hate. The tests rely on the thresholds rising from first to
    // last.
    const auto& [hate_dislike, dislike_neutral, neutral_like, like_love] = m_feeling_boundaries;
    // Each band takes in its upper boundary.
    if (feeling > neutral_like)
        return feeling > like_love ? Love : Like;
    if (feeling > dislike_neutral)
        return Neutral;
    return feeling > hate_dislike ? Dislike : Hate;
}

float icFactions::FeelingLevel(eFeelingType type) {
    const auto& boundaries = m_feeling_boundaries;
    const std::array<float, 6> edges = {-1.0f, boundaries[0], boundaries[1], boundaries[2], boundaries[3], 1.0f};
    if (type < Hate || type > Love)
        return 0;
    // With the initial thresholds Dislike runs from -0.6 to -0.2, which gives -0.4, and Hate from
    // -1 to -0.6, which gives -0.8.
    const float lower = edges[type];
    const float upper = edges[type + 1];
    return lower - (lower - upper) * 0.5f;
}

void icFactions::Serialise(FcArchive& archive) {
    if (archive.IsStoring())
        StoreFactions(archive);
    else
        LoadFactions(archive);
}

void icFactions::StoreFactions(FcArchive& archive) {
    UpdateFactions();
    for (IeAllegiance slot = kFirstStored; IsAllegiance(slot); ++slot) {
        // The loader skips the same slot. Records carry no marker between them, so both loops must
        // walk the same slots to stay in step.
        if (slot == kUnlistedAllegiance)
            continue;
        if (icFaction* faction = m_table[static_cast<uint32_t>(slot)])
            faction->Serialise(archive);
        else
            icFaction::StoreEmptySlot(archive, slot);
    }
}

// A record that comes up short ends the load; one that holds no faction, or one of an allegiance outside the
// table, is read past.
void icFactions::LoadFactions(FcArchive& archive) {
    Clean();
    for (IeAllegiance slot = kFirstStored; IsAllegiance(slot) && !archive.HasFailed(); ++slot) {
        if (slot == kUnlistedAllegiance)
            continue;
        auto faction = std::make_unique<icFaction>();
        faction->Serialise(archive);
        // Released, the faction lives on and is found through the registry; otherwise the pointer
        // deletes it at the end of this pass. Its place in the table comes from its own
        // allegiance, not from the slot it was read at.
        if (!archive.HasFailed() && !faction->IsEmptySlot() && IsAllegiance(faction->Allegiance()))
            faction.release();
    }
    SetDirty();
    UpdateFactions();
}

void icFactions::Clean() {
    FcArray<icFaction*> doomed;
    for (const auto& [id, object] : FcRegistry::Instance().InstanceIterator(icFaction::StaticClassID())) {
        auto* faction = static_cast<icFaction*>(object);
        if (!faction->m_is_neutral)
            doomed.Add(faction);
    }
    // Deleting waits until the walk is over, because a dying faction leaves the registry that was
    // being walked.
    for (icFaction* faction : doomed)
        delete faction;
    SetDirty();
}

void icFactions::UpdateFactions() {
    if (!m_factions_dirty)
        return;
    m_table.fill(nullptr);
    m_table[0] = &m_neutral;
    for (const auto& [id, object] : FcRegistry::Instance().InstanceIterator(icFaction::StaticClassID())) {
        const auto* faction = static_cast<icFaction*>(object);
        // When two factions share an allegiance, the later one in the registry's order takes the
        // slot, and only that one is listed and stored.
        if (IsAllegiance(faction->Allegiance()))
            m_table[static_cast<uint32_t>(faction->Allegiance())] = static_cast<icFaction*>(object);
    }
    m_factions_dirty = false;
}
