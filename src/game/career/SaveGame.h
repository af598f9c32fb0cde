#pragma once

#include <cstdint>

#include "engine/utils/containers/Map.h"
#include "engine/utils/containers/Set.h"
#include "engine/utils/object/Object.h"
#include "engine/utils/text/String.h"
#include "game/Singleton.h"

class icGeography;
class icSolarSystem;

/// The saved-game store, and what the game remembers of its star systems between visits: per body of a system
/// (its geography index) a word of flags, and the names of the systems the player has been to. A system is
/// known by its name, the path of its file. A body whose flags are all clear has no record.
class icSaveGame : public iiSingleton<icSaveGame> {
    ZELK_CLASS(icSaveGame, iiSingleton<icSaveGame>)

public:
    enum eGeographyFlag : uint32_t {
        GF_Hidden = 1 << 0,
        GF_HiddenOnMap = 1 << 1,
        GF_Destroyed = 1 << 2,
        GF_Unknown = 1 << 3,  ///< A Lagrange point that the player has not found yet.
    };

    /// Becomes the instance.
    icSaveGame() = default;
    ~icSaveGame() override = default;

    /// Forgets every system's flags and the systems visited, as a new game does.
    void ResetGeography();
    /// There is no store of saved games yet: no game loads.
    bool LoadGame(const FcString& name);

    uint32_t Flags(const FcString& system, uint32_t index) const;
    void SetFlag(const FcString& system, uint32_t index, eGeographyFlag flag, bool set);
    bool IsHidden(const FcString& system, uint32_t index) const { return Flags(system, index) & GF_Hidden; }
    bool IsHiddenOnMap(const FcString& system, uint32_t index) const { return Flags(system, index) & GF_HiddenOnMap; }
    bool IsDestroyed(const FcString& system, uint32_t index) const { return Flags(system, index) & GF_Destroyed; }
    bool IsKnown(const FcString& system, uint32_t index) const { return !(Flags(system, index) & GF_Unknown); }
    void SetHidden(const FcString& system, uint32_t index, bool hidden) { SetFlag(system, index, GF_Hidden, hidden); }
    void SetMapHidden(const FcString& system, uint32_t index, bool hidden) {
        SetFlag(system, index, GF_HiddenOnMap, hidden);
    }
    void SetDestroyed(const FcString& system, uint32_t index, bool destroyed) {
        SetFlag(system, index, GF_Destroyed, destroyed);
    }
    void SetKnown(const FcString& system, uint32_t index, bool known) { SetFlag(system, index, GF_Unknown, !known); }

    // The forms that the system's loader and its bodies call. Defined with the solar system, from the name
    // forms above.
    uint32_t Flags(const icSolarSystem& system, uint32_t index) const;
    bool IsHidden(const icSolarSystem& system, uint32_t index) const;
    bool IsHiddenOnMap(const icSolarSystem& system, uint32_t index) const;
    bool IsDestroyed(const icSolarSystem& system, uint32_t index) const;
    bool IsKnown(const icSolarSystem& system, uint32_t index) const;
    void SetHidden(const icSolarSystem& system, const icGeography& body, bool hidden);
    void SetMapHidden(const icSolarSystem& system, const icGeography& body, bool hidden);
    void SetDestroyed(const icSolarSystem& system, const icGeography& body, bool destroyed);
    void SetKnown(const icSolarSystem& system, const icGeography& body, bool known);

    /// The names of the systems the player has been to; the cluster adds each system that becomes active.
    FcSet<FcString>& SystemsVisited() { return m_systems_visited; }
    /// How many bodies of all systems have a record.
    uint32_t GeographyRecordCount() const;

private:
    FcMap<FcString, FcMap<uint32_t, uint32_t>> m_geography;  ///< Flags by system name, then geography index.
    FcSet<FcString> m_systems_visited;
};
