/*
 * Ties a fixed body's place in its system to what the save game remembers of it. The hidden, map
 * and destroyed states are read and written under the system and the geography index, so nothing
 * is recorded for a body outside a system or while there is no save game. SetHidden records the
 * state, changes the sim flags, then drops or builds the avatar; RestoreSavedState goes from the
 * save game to the flags alone. Parents and children are found by walking the world's sims and
 * comparing indices.
 */
#include "game/world/system/Geography.h"

#include "engine/sim/collision/Collider.h"
#include "engine/sim/world/World.h"
#include "engine/utils/object/Registry.h"
#include "game/career/SaveGame.h"
#include "game/world/system/SolarSystem.h"

ZELK_REGISTER_ABSTRACT(icGeography);

icGeography::icGeography() {
    SetSensorType(kSensorType);
    SetBrightness(-1.0f);
    SetSensorVisibility(false);
    SetIndestructible(true);
    // Bodies stay with their system when it becomes inactive, are made on every machine alike and are never sent.
    SetSimFlag(kKeepWhenUninteresting);
    ClearSimFlag(FcFlags(kCreateOnServer) | kSendUpdates);
    SetMapVisibility(false);
}

// The indices are missing from the initialiser list, so they take their default of -1 and the copy
// does not share the original's saved record.
icGeography::icGeography(const icGeography& other) : iiSim(other) {}

icGeography::~icGeography() = default;

std::unique_ptr<FcObject> icGeography::Clone() const {
    return std::make_unique<icGeography>(*this);
}

void icGeography::Destroy() {
    SetHidden(true, true);
    SetMapVisibility(false);
}

void icGeography::SetGeographyIndex(uint32_t index) {
    // The index comes first, because the map state is recorded under it.
    SetGeographyIndexDirect(index);
    SetMapVisibility(true);
}

icSolarSystem* icGeography::System() const {
    return FCast<icSolarSystem>(World());
}

icGeography* icGeography::GeogParent() const {
    // Parent index 0 needs no search. The centre itself has index 0 and must end in null here, or
    // a walk up the parents would go round it for ever.
    if (m_parent_index == kSystemCentreIndex) {
        if (m_geography_index == kSystemCentreIndex)
            return nullptr;
        const icSolarSystem* system = System();
        return system ? system->SystemCentre() : nullptr;
    }
    if (!World())
        return nullptr;
    for (FiSim* sim : World()->Sims()) {
        auto* body = FCast<icGeography>(sim);
        if (body && body->m_geography_index == m_parent_index)
            return body;
    }
    return nullptr;
}

void icGeography::GeogChildren(uint32_t filter_class_id, FcSet<uint32_t>& out) const {
    out.Clear();
    if (!World())
        return;
    for (FiSim* sim : World()->Sims()) {
        auto* body = FCast<icGeography>(sim);
        if (!body || body->m_parent_index != m_geography_index)
            continue;
        // The filter leaves out, as its callers have always had it.
        if (filter_class_id != 0 && body->IsKindOf(filter_class_id))
            continue;
        out.Insert(body->ID());
    }
}

bool icGeography::CanHaveAvatar() const {
    return FiSim::LoadAvatars() && World() && World() == FcWorld::ActiveWorld() && !IsSimFlagSet(FcFlags(kHidden));
}

void icGeography::ApplyHidden(bool hidden, bool keep_sensor_state) {
    const FcFlags out_of_sight = FcFlags(kHidden) | kNoCollision;
    if (hidden)
        SetSimFlag(out_of_sight);
    else
        ClearSimFlag(out_of_sight);
    if (!keep_sensor_state)
        SetSensorVisibility(!hidden);
}

void icGeography::SetHidden(bool hidden, bool keep_sensor_state) {
    // With a save game this compares against the recorded state, not the sim flags. Outside a
    // system IsHidden is true, so hiding ends here while showing still clears the flags.
    if (hidden == IsHidden())
        return;
    if (const icSolarSystem* system = System(); system && icSaveGame::Instance())
        icSaveGame::Instance()->SetHidden(*system, *this, hidden);
    // The flags change before the avatar is built, because CanHaveAvatar refuses a body whose
    // kHidden flag is still set.
    ApplyHidden(hidden, keep_sensor_state);
    if (hidden)
        DestroyAvatar();
    else if (!Avatar() && CanHaveAvatar())
        CreateAvatar();
}

bool icGeography::IsHidden() const {
    const icSolarSystem* system = System();
    if (!system)
        return true;
    // Without a save game the sim flag is the record of the state.
    if (!icSaveGame::Instance())
        return IsSimFlagSet(FcFlags(kHidden));
    return icSaveGame::Instance()->IsHidden(*system, GeographyIndex());
}

void icGeography::SetMapVisibility(bool visible) {
    if (const icSolarSystem* system = System(); system && icSaveGame::Instance())
        icSaveGame::Instance()->SetMapHidden(*system, *this, !visible);
}

bool icGeography::IsVisibleOnMap() const {
    const icSolarSystem* system = System();
    if (!system || !icSaveGame::Instance())
        return false;
    return !icSaveGame::Instance()->IsHiddenOnMap(*system, GeographyIndex());
}

void icGeography::SetDestroyed(bool destroyed) {
    if (const icSolarSystem* system = System(); system && icSaveGame::Instance())
        icSaveGame::Instance()->SetDestroyed(*system, *this, destroyed);
}

bool icGeography::IsDestroyed() const {
    const icSolarSystem* system = System();
    if (!system || !icSaveGame::Instance())
        return false;
    return icSaveGame::Instance()->IsDestroyed(*system, GeographyIndex());
}

void icGeography::RestoreSavedState() {
    const icSolarSystem* system = System();
    if (!system || !icSaveGame::Instance())
        return;
    const uint32_t flags = icSaveGame::Instance()->Flags(*system, GeographyIndex());
    // SetHidden would not do here: the save game already says hidden, so it would return before
    // setting a flag.
    if (flags & icSaveGame::GF_Hidden)
        ApplyHidden(true, false);
}

bool icGeography::CanCollideWithBody(const FiSim& other) {
    return !other.IsKindOf(StaticClass());
}

// The base class's step is not called. A body with a parent leaves its collider alone.
void icGeography::Integrate(float seconds) {
    if (Collider() && !Parent())
        Collider()->Update(seconds);
}
