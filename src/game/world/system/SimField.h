#pragma once

#include <cstdint>
#include <memory>

#include "engine/utils/containers/Array.h"
#include "engine/utils/maths/Vector.h"
#include "engine/utils/object/Object.h"
#include "game/Singleton.h"
#include "game/sims/base/InertSim.h"

class FcWorld;
class FiSceneNode;

/// A field of rocks or wreckage that seems endless: a fixed pool of real sims kept in a sphere round the player
/// while the player is inside a belt or field sphere that asks for it, with a particle node of fine dust drawn round
/// the camera meanwhile. As the player moves, the sims left behind are recycled ahead, so a small pool fills all of
/// space. Nothing is created or deleted in flight: sims only move between the world and the free list.
///
/// The field's settings come from its description file. Belts and field spheres activate it, counting, so that
/// overlapping ones share it; the active system resets it as it becomes inactive.
class iiSimField : public FcObject {
    ZELK_CLASS(iiSimField, FcObject)

public:
    /// A sim is kept within this many field radii of the player; its field radius is 100 of its own.
    static constexpr float kKeepRange = 1.1f;
    static constexpr float kFieldRadiusPerRadius = 100;
    /// A cone this wide, in radians, ahead of a player at full speed.
    static constexpr float kNarrowestCone = 0.4f;
    static constexpr float kFullSpeed = 500;

    iiSimField();
    iiSimField(const iiSimField&) = delete;
    iiSimField& operator=(const iiSimField&) = delete;
    /// Deletes the node and the free sims; the owner resets the field first.
    ~iiSimField() override;

    /// Builds the pool afresh.
    void OnPropertiesChanged() override;

    void Activate();
    /// Stops at 0.
    void Deactivate();
    /// Takes the node out of the active system and recycles every sim.
    void Reset();
    /// Once a frame: recycles what fell behind and, while active, places the free sims round the player.
    void Tick();

    void RecycleSim(FiSim* sim);
    /// Null when the pool is empty.
    FiSim* TakeFreeSim();
    /// Null when the field has no template or the template makes no field sim.
    std::unique_ptr<FiSim> CreateSim();
    void RandomiseMotion(FiSim& sim) const;
    void PlaceSims(float speed, const FcVector& direction, int32_t count);
    void PlaceSim(float speed, const FcVector& direction, FcWorld& world, FiSim& sim);
    /// The half-angle of the cone in which sims appear ahead of a player at that speed.
    static float ConeAngle(float speed);
    void DeleteSims();

    uint32_t ActivationCount() const { return m_activation_count; }
    const FcCompactArray<FiSim*>& ActiveSims() const { return m_active; }
    const FcCompactArray<FiSim*>& FreeSims() const { return m_free; }
    FiSceneNode* ParticleNode() const { return m_p_particle_node.get(); }
    int32_t Count() const { return m_count; }

protected:
    /// Reads the description file's "Properties".
    void ReadDescription(const FcString& request);

private:
    bool IsOutOfRange(const FiSim& sim, const FcDoubleVector& reference) const;
    /// RecycleSim for a sim whose place among the active ones is known, -1 when it is none of them, so that
    /// the frame's sweep does not search the active sims for each one it recycles.
    void Recycle(FiSim& sim, int32_t active_index);

    FcArray<FcString> m_sim_templates;
    FcString m_particle_field;
    int32_t m_count = 0;
    float m_min_radius = 50;
    float m_max_radius = 50;
    float m_min_rotation_rate = 0;  ///< Degrees a second.
    float m_max_rotation_rate = 0;
    float m_min_speed = 0;
    float m_max_speed = 0;
    float m_max_clump_size = 0;  ///< Read, and used by nothing.

    std::unique_ptr<FiSceneNode> m_p_particle_node;
    FcCompactArray<FiSim*> m_active;  ///< Held by the world they were placed in.
    FcCompactArray<FiSim*> m_free;    ///< Owned.
    uint32_t m_activation_count = 0;
    float m_jump_distance = kFieldRadiusPerRadius * 50;
};

/// The rocks of asteroid belts and nebulae.
class icAsteroidField : public iiSingleton<icAsteroidField, iiSimField> {
    ZELK_CLASS(icAsteroidField, iiSimField)

public:
    static inline const char* const kDescription = "ini:/fields/asteroid";
    icAsteroidField();
};

/// The wreckage round some stations.
class icDebrisField : public iiSingleton<icDebrisField, iiSimField> {
    ZELK_CLASS(icDebrisField, iiSimField)

public:
    static inline const char* const kDescription = "ini:/fields/debris";
    static constexpr float kDustScale = 40;
    icDebrisField();
};

/// One rock or piece of wreckage of a field. Destroyed, it goes back to its field's pool instead of dying.
class icFieldSim : public icInertSim {
    ZELK_CLASS(icFieldSim, icInertSim)

public:
    /// Nothing this fast collides with a rock, except ordnance.
    static constexpr float kPassThroughSpeed = 10000;

    icFieldSim();
    /// The copy belongs to no field.
    icFieldSim(const icFieldSim& other);
    ~icFieldSim() override;

    std::unique_ptr<FcObject> Clone() const override;
    void Destroy() override;
    bool CanCollideWith(const FiSim& other) const override;

    iiSimField* Field() const { return m_p_field; }
    void SetField(iiSimField* field) { m_p_field = field; }
    float FieldRadius() const { return kFieldRadiusPerRadius * Radius(); }
    /// Whole again, and no longer dying.
    void Revive();

private:
    static constexpr float kFieldRadiusPerRadius = iiSimField::kFieldRadiusPerRadius;

    iiSimField* m_p_field = nullptr;
};
