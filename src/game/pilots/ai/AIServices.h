#pragma once

#include "engine/utils/maths/Matrix3x3.h"
#include "engine/utils/maths/Vector.h"
#include "game/pilots/steering/AITarget.h"

class FcObject;
class icAIPilot;
class iiSim;

/// The AI's toolbox, one for the whole game, made on first use. It has three jobs:
///
/// - a cache for the steering controller, valid inside one controller's think only: the steered sim, its
///   world-to-sim rotation and the world vector to its target;
/// - the geometry of approach markers: how far from a planet, a station, a ship or a nebula a ship should stop,
///   and two sentinel radii that ask the controller to work those distances out itself;
/// - the standard target data of approach, formation, flee and attack orders, and a way to give an order to a
///   ship or to every ship of a group. The player's ship never takes orders this way.
class icAIServices {
public:
    /// Gives one order to one pilot; the data may be null for the callbacks that need none.
    using FtOrderCallback = void (*)(icAIPilot* pilot, icAITarget::cData* data);

    /// A target radius equal to one of these asks the controller for the inner or the outer marker radius.
    static constexpr float m_inner_radius_indicator = -1.0f;
    static constexpr float m_outer_radius_indicator = -2.0f;
    /// Only bodies this near a stopping point on each axis, and within its square, can enclose it.
    static constexpr float m_correction_search_extent = 10000;
    static constexpr float m_correction_search_range_squared = 1.0e8f;
    /// The margin kept beyond the avoidance distance of such a body.
    static constexpr float m_correction_margin = 10;
    /// The gap between a ship and the body it approaches, past both their radii.
    static constexpr float m_inner_marker_gap = 200;
    static constexpr float m_inner_marker_avoidance_factor = 1.75f;
    /// Planets and suns are kept further off than their size.
    static constexpr float m_planetary_radius_factor = 1.5f;
    static constexpr float m_nebula_inner_factor = 0.9f;
    static constexpr float m_outer_marker_factor = 1.5f;
    static constexpr float m_far_outer_lds_share = 0.2f;
    static constexpr float m_approach_completion_share = 0.05f;

    static icAIServices* Instance();

    // The cache.

    void Reset();
    void SetSim(iiSim* sim);
    void SetTarget(iiSim* target);
    iiSim* Sim() const { return m_p_sim; }
    const FcGenericMatrix3x3<float>& SimTranspose() const { return m_sim_transpose; }
    iiSim* Target() const { return m_p_target; }
    /// The target's position less the sim's, in world axes.
    const FcGenericVector<float>& TargetVector() const { return m_target_vector; }

    // Markers; s is the ship that steers, t its target.

    /// Anything that is not a ship, and a ship that nobody flies.
    static bool IsImmobile(const iiSim& sim);
    static float InnerMarkerRadius(const iiSim& s, const iiSim& t);
    static float OuterMarkerRadius(const iiSim& s, const iiSim& t);
    static float FarOuterMarkerRadius(const iiSim& s, const iiSim& t);
    /// Grows a stopping distance short of t so that the stopping point clears any immobile body round it.
    static void CorrectForRadius(const iiSim& s, const iiSim& t, float& radius);
    static float InnerMarkerIdentifier() { return m_inner_radius_indicator; }
    static float OuterMarkerIdentifier() { return m_outer_radius_indicator; }

    // Standard target data. A target that is no sim is taken as a group.

    static icAITarget::cData DefaultApproach(const FcObject* ship, const FcObject* target);
    /// An approach that keeps the leader's attitude instead of facing its way.
    static icAITarget::cData DefaultFormate(const FcObject* ship, const FcObject* target);
    /// A goal on a sphere round the attacker so large that no ship reaches it.
    static icAITarget::cData DefaultFlee(const iiSim* attacker);
    static icAITarget::cData DefaultAttack(const FcObject* target);

    // Orders.

    /// To a ship's pilot, or to each ship of a group; the player's pilot is passed over.
    void GiveOrder(FcObject* receiver, FtOrderCallback callback, icAITarget::cData* data) const;
    /// A group is complete once every member flown by an AI is.
    bool IsOrderComplete(FcObject* receiver) const;

    static void RemoveOrder(icAIPilot* pilot, icAITarget::cData* data);
    static void Purge(icAIPilot* pilot, icAITarget::cData* data);
    static void Approach(icAIPilot* pilot, icAITarget::cData* data);
    static void Formate(icAIPilot* pilot, icAITarget::cData* data);
    static void Escort(icAIPilot* pilot, icAITarget::cData* data);
    /// Only an armed ship is told to attack.
    static void Attack(icAIPilot* pilot, icAITarget::cData* data);
    static void Flee(icAIPilot* pilot, icAITarget::cData* data);
    static void Dock(icAIPilot* pilot, icAITarget::cData* data);

private:
    /// The avoidance distance of the immobile body that encloses the point, or 0.
    static float CorrectRadius(const iiSim& s, const FcGenericVector<double>& point);
    void UpdateTargetVector();

    iiSim* m_p_sim = nullptr;
    FcGenericMatrix3x3<float> m_sim_transpose;
    iiSim* m_p_target = nullptr;
    FcGenericVector<float> m_target_vector;
};
