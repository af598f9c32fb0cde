/*
 * Keeps one side's feelings in an array indexed by the other side's allegiance, not by its
 * identifier. Feeling, SetFeeling and AdjustFeeling first go through FeelingTarget, which finds
 * the live faction and checks that its allegiance fits the array, so factions of one allegiance
 * share one feeling. The constructors, assignment, the destructor, SetAllegiance and a completed
 * load mark the table in icFactions dirty, because it indexes factions by allegiance.
 */
#include "game/world/factions/Faction.h"

#include <algorithm>

#include "engine/resources/text/LocalisedText.h"
#include "engine/utils/archive/Archive.h"
#include "game/world/factions/Factions.h"

ZELK_REGISTER(icFaction);

namespace {

constexpr float kHatred = -1.0f;
constexpr float kLove = 1.0f;
/// Of an adjustment's delta, the fraction of the way to hatred that a feeling moves.
constexpr float kAdjustmentRate = 0.25f;

bool IsWithin(const FcArray<float>& feelings, IeAllegiance allegiance) {
    return allegiance >= 0 && static_cast<uint32_t>(allegiance) < feelings.Count();
}

}  // namespace

icFaction::icFaction() {
    m_feelings.SetSize(kFeelingCount);
    icFactions::SetDirty();
}

icFaction::icFaction(const FcString& name, IeAllegiance allegiance) : m_allegiance(allegiance) {
    SetName(name);
    m_feelings.SetSize(kFeelingCount);
    std::ranges::fill(m_feelings, icFactions::FeelingLevel(icFactions::Neutral));
    if (IsWithin(m_feelings, allegiance))
        m_feelings[static_cast<uint32_t>(allegiance)] = kLove;
    icFactions::SetDirty();
}

icFaction::icFaction(const icFaction& other)
    : FcObject(other), m_feelings(other.m_feelings), m_allegiance(other.m_allegiance) {
    icFactions::SetDirty();
}

icFaction& icFaction::operator=(const icFaction& other) {
    FcObject::operator=(other);
    m_feelings = other.m_feelings;
    m_allegiance = other.m_allegiance;
    icFactions::SetDirty();
    return *this;
}

// The table of allegiances may point here: have it rebuilt without this faction.
icFaction::~icFaction() {
    icFactions::SetDirty();
}

void icFaction::SetAllegiance(IeAllegiance allegiance) {
    m_allegiance = allegiance;
    icFactions::SetDirty();
}

FcString icFaction::FactionPrefix() const {
    return FcLocalisedText::Instance().Field(Name());
}

const icFaction* icFaction::FeelingTarget(uint32_t faction_id) const {
    const icFaction* other = FFind<icFaction>(faction_id);
    return other && IsWithin(m_feelings, other->m_allegiance) ? other : nullptr;
}

float icFaction::Feeling(uint32_t faction_id) const {
    const icFaction* other = FeelingTarget(faction_id);
    return other ? m_feelings[static_cast<uint32_t>(other->m_allegiance)]
                 : icFactions::FeelingLevel(icFactions::Neutral);
}

void icFaction::SetFeeling(uint32_t faction_id, float feeling) {
    const icFaction* other = FeelingTarget(faction_id);
    if (!other)
        return;
    m_feelings[static_cast<uint32_t>(other->m_allegiance)] =
        m_is_neutral ? icFactions::FeelingLevel(icFactions::Neutral) : std::clamp(feeling, kHatred, kLove);
}

void icFaction::AdjustFeeling(uint32_t faction_id, float delta) {
    const icFaction* other = FeelingTarget(faction_id);
    if (!other || m_is_neutral || other->m_is_neutral)
        return;
    // A delta of -1 gives a step of -0.25. The order of the arguments matters: std::max returns
    // the first when the comparison fails, so a NaN stays NaN for the test below; swapped, it
    // would become -1, which is full hatred.
    const float step = std::max(kAdjustmentRate * delta, -1.0f);
    if (!(step < 0))  // Nor does a delta that is not a number.
        return;
    float& feeling = m_feelings[static_cast<uint32_t>(other->m_allegiance)];
    // Scales the distance left to hatred, so the result cannot pass -1: from 0.2, a step of -0.5
    // gives 0.2 - 1.2 * 0.5 = -0.4.
    feeling += (feeling - kHatred) * step;
}

void icFaction::Serialise(FcArchive& archive) {
    Super::Serialise(archive);
    uint32_t count = m_feelings.Count();
    archive << count;
    if (archive.IsLoading()) {
        // Comes before the resize, so that a damaged count cannot size the array. The product is
        // taken in 64 bits because it could wrap in 32.
        if (!archive.ExpectBytes(uint64_t{count} * sizeof(float)))
            return;
        m_feelings.Clear();
        m_feelings.SetSize(std::max(count, kFeelingCount));
    }
    for (uint32_t index = 0; index < count; ++index)
        archive << m_feelings[index];
    archive << m_allegiance;
    if (archive.IsLoading())
        icFactions::SetDirty();
}

// Must write the fields in the order in which Serialise reads them, since the loader reads full
// and empty records alike.
void icFaction::StoreEmptySlot(FcArchive& archive, IeAllegiance slot) {
    FcString name;
    uint32_t count = kFeelingCount;
    archive << name << count;
    for (uint32_t index = 0; index < count; ++index) {
        float feeling = 0;
        archive << feeling;
    }
    archive << slot;
}

bool icFaction::IsEmptySlot() const {
    return Name().IsEmpty() && std::ranges::all_of(m_feelings, [](float feeling) { return feeling == 0; });
}
