#pragma once

#include <cstdint>
#include <memory>

#include "engine/utils/containers/Set.h"
#include "game/sims/base/Sim.h"
#include "game/world/system/SystemFile.h"

class icSolarSystem;

/// The fixed bodies of a star system: planets, stations, suns, nebulae, asteroid belts, field spheres and Lagrange
/// points. A body lives in its system's world like any sim, but physics never moves it. It knows its place in the
/// system's file (its geography index, and the index of the body it belongs to: a station's planet, a planet's sun),
/// and three of its states belong to the player's career rather than to the object: whether it is hidden, whether
/// it shows on the system map and whether it has been destroyed. The save game keeps those by system and index, so
/// that a body hidden or destroyed on one visit stays so on the next.
///
/// A body builds its scene node and collider only in `CreateAvatar`, which its system calls as it becomes the active
/// one; a hidden body, a body of an inactive system and a body on a server never get one.
class icGeography : public iiSim {
    ZELK_CLASS(icGeography, iiSim)

public:
    /// The index of a body that came from no system file, and of a parent that is unset.
    static constexpr int16_t kNoIndex = -1;
    /// The parent index that names the system centre, the body of entity 0.
    static constexpr int16_t kSystemCentreIndex = 0;
    /// How sensors class a fixed body.
    static constexpr eSensorType kSensorType{4};

    icGeography();
    /// The copy has both indices unset.
    icGeography(const icGeography& other);
    icGeography& operator=(const icGeography&) = delete;
    ~icGeography() override;

    /// A subclass clones as itself.
    std::unique_ptr<FcObject> Clone() const override;
    /// Only hides the body and takes it off the map: it stays in its world and keeps its sensor visibility.
    void Destroy() override;

    // The place in the system file. Indices are 16 bits, sign-extended.

    uint32_t GeographyIndex() const { return static_cast<uint32_t>(static_cast<int32_t>(m_geography_index)); }
    /// Also shows the body on the map.
    void SetGeographyIndex(uint32_t index);
    uint32_t GeographyParentIndex() const { return static_cast<uint32_t>(static_cast<int32_t>(m_parent_index)); }
    void SetGeographyParentIndex(uint32_t index) { m_parent_index = static_cast<int16_t>(index & 0xffff); }
    /// The loader's way in: stores the index without touching the map.
    void SetGeographyIndexDirect(uint32_t index) { m_geography_index = static_cast<int16_t>(index & 0xffff); }

    /// The body this one belongs to: the system centre for parent index 0 (none for the centre itself), otherwise
    /// the first body of the world with that geography index. Null when there is none.
    icGeography* GeogParent() const;
    /// The identifiers of the bodies that belong to this one. A filter other than 0 leaves out the bodies of that
    /// class and of classes derived from it.
    void GeogChildren(uint32_t filter_class_id, FcSet<uint32_t>& out) const;

    // The career's states of the body. A body in no world counts as hidden, on no map and not destroyed, and the
    // setters record nothing for it.

    /// Nothing happens when the body is already so. Hiding takes the body out of the view and the collision tests
    /// and destroys its avatar; showing builds the avatar again when the system is active. Sensors lose or regain
    /// the body unless `keep_sensor_state`.
    void SetHidden(bool hidden, bool keep_sensor_state);
    bool IsHidden() const;
    void SetMapVisibility(bool visible);
    bool IsVisibleOnMap() const;
    void SetDestroyed(bool destroyed);
    bool IsDestroyed() const;

    /// Reads what the body's kind keeps in the payload of its record; the loader has set the rest. The parent may
    /// be null. Nothing here.
    virtual void Load(const icSystemFile::sEntity& /*entity*/, iiSim* /*parent*/) {}
    using iiSim::Load;

    /// Called by the loader right after the body joins its world: applies what the save game remembers of it
    /// (hidden, off the map) directly, building and destroying nothing. Stations also go on being destroyed.
    virtual void RestoreSavedState();

    // The avatar: the scene node and the collider.

    /// Builds them, when the body may have them (see CanHaveAvatar). Empty here.
    virtual void CreateAvatar() {}
    /// Removes and deletes them. Empty here.
    virtual void DestroyAvatar() {}
    /// False for another fixed body. Nothing calls it: the engine's filter is CanCollideWith.
    virtual bool CanCollideWithBody(const FiSim& other);

    /// The system the body is in, or null.
    icSolarSystem* System() const;

protected:
    /// A body gets an avatar only when it is visible, in the active system and not on a server.
    bool CanHaveAvatar() const;
    /// Hides the body without the save game or the avatar: for state restored while loading.
    void ApplyHidden(bool hidden, bool keep_sensor_state);

    /// Keeps the collider's sweep current; the body itself never moves under physics.
    void Integrate(float seconds) override;

private:
    int16_t m_geography_index = kNoIndex;
    int16_t m_parent_index = kNoIndex;
};
