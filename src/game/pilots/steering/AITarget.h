#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "engine/utils/maths/Point.h"
#include "engine/utils/maths/Quaternion.h"
#include "engine/utils/maths/Scalar.h"
#include "engine/utils/maths/Vector.h"
#include "engine/utils/object/Object.h"
#include "game/sims/base/Euler.h"

class FcFont;
class FiSim;
class FcGraphicsEngine;
class icAIServices;
class icLagrangePointWaypoint;
class icShip;
class iiSim;
class iiThrusterSim;

/// The steering controller of an AI ship or a guided missile: it turns a target description into thrust and
/// turn demands for one thruster sim. Every AI pilot and every missile holds one. Beside the order's own
/// target it may run one temporary auxiliary target of its own, a capsule jump through an L-point or a
/// manoeuvre round something in the way under LDS, and then steers to that until it is done.
///
/// Once a think it resolves the target sim, decides on LDS, and writes the lateral yoke (thrust along the
/// sim's x, y and z) and the angular yoke (yaw, pitch, roll), each component in -1 to 1. Distances are in
/// world units, times in seconds and angles in radians.
class icAITarget : public FcObject {
    ZELK_CLASS(icAITarget, FcObject)

public:
    /// Where to go and how: a target sim, group or point, an orientation and a velocity to match, the radius
    /// of the sphere round the target point, the completion tolerances and two words of flags. Every order
    /// carries one, the agents edit them, and the controller steers to one. It owns nothing and is copied
    /// freely; callers read and write the fields directly.
    class cData {
    public:
        enum eFlags : uint32_t {
            PositionComponent = 0x1,
            /// A velocity target: the position is no goal, so the target vector counts as reached at once.
            VelocityComponent = 0x2,
            OrientationComponent = 0x4,
            /// A position target whose facing follows the direction of travel.
            CombinedTarget = 0x8,
            TargetSimSet = 0x10,
            TargetGroupSet = 0x20,
            ShipGroupSet = 0x40,
            ShipVectorSet = 0x80,
            LocalShipVector = 0x100,  ///< The ship vector is in the ship's axes.
            ShipOrientationSet = 0x200,
            TargetVectorSet = 0x400,
            LocalTargetVector = 0x800,  ///< The target vector is in the target sim's axes.
            TargetOrientationSet = 0x1000,
            RelativeTargetOrientation = 0x2000,
            TargetVelocitySet = 0x4000,
            LocalTargetVelocity = 0x8000,      ///< The target velocity is in the ship's axes.
            RelativeTargetVelocity = 0x10000,  ///< The target sim's velocity is added to the target velocity.
            AngularVelocity = 0x20000,         ///< Match the target sim's turn rate.
            RadiusSet = 0x40000,
            NoAvoidance = 0x80000,
            OrientForDirection = 0x100000,  ///< Turn the nose to a direction.
            OrientForNormal = 0x200000,     ///< Once the nose is aligned, roll the up axis to a normal.
            FlipForDirection = 0x400000,    ///< Turn the direction half round the up axis first.
            FlipForNormal = 0x800000,       ///< Turn the normal half round the up axis first.
            NeverCompletePosition = 0x1000000,
            NeverCompleteOrientation = 0x2000000,
            MaxSpeed = 0x4000000,                 ///< Add a run at full speed towards the target.
            AvoidMissilesOnly = 0x8000000,        ///< Collision avoidance minds missiles only.
            CompleteWithinRadius = 0x20000000,    ///< Anywhere inside the target sphere counts as reached.
            RandomTargetFromGroup = 0x40000000,   ///< A lost target is replaced by any sim of the group.
            EqualiseTargetFromGroup = 0x80000000  ///< ... or by the sim of the group least targeted.
        };

        enum eFlagsExt : uint32_t {
            OrientForTarget = 0x1,  ///< Point the nose at the target sim.
            Fleeing = 0x2,          ///< The target is a place to run from.
            DoNotUseLDS = 0x4,
            DoNotUseLDSTrolley = 0x8,        ///< Never ride on a leader's LDS trolley.
            IgnoreLDSDotCheck = 0x10,        ///< Engage LDS without first facing the target.
            GenericTarget = 0x20,            ///< A lost target is chosen again from the contact list.
            PollingTimer = 0x40,             ///< Choose the target again every m_poll_time seconds.
            CompleteVelocityIsRatio = 0x80,  ///< The completion velocity is a fraction of the current speed.
            HoldPosition = 0x100,            ///< No position error and no target velocity.
            TargetLeaderOfGroup = 0x200,     ///< A lost target is replaced by the leader of the group.
            /// May go beyond its cruise speed to catch its leader up, and the leader waits for it before LDS.
            FormationFollower = 0x400
        };

        friend constexpr eFlags operator|(eFlags a, eFlags b) { return eFlags(uint32_t(a) | uint32_t(b)); }
        friend constexpr eFlagsExt operator|(eFlagsExt a, eFlagsExt b) { return eFlagsExt(uint32_t(a) | uint32_t(b)); }

        /// What the position and the orientation parts of a description are made of; each partial reset
        /// clears its own.
        static const eFlags kPositionFlags;
        static const eFlagsExt kPositionFlagsExt;
        static const eFlags kOrientationFlags;
        static const eFlagsExt kOrientationFlagsExt;
        /// Radii closer to 0 than this are no radius.
        static constexpr float kMinimumRadius = kTolerance;

        cData() { Reset(); }
        cData(const cData&) = default;
        cData& operator=(const cData&) = default;

        /// Empties the description: no target, no flags, no polling.
        void Reset() {
            ResetPositionInformation();
            ResetOrientationInformation();
            m_ship_group = 0;
            m_target_group = 0;
            m_order_flags = 0;
            m_flags = eFlags(0);
            m_flags_ext = eFlagsExt(0);
            m_poll_time = 0;
        }

        /// Clears where to go. The target sim goes with it, unless it is an orientation target's; a combined
        /// target's facing is part of its position, so its orientation part goes too.
        void ResetPositionInformation() {
            if (IsFlagSet(CombinedTarget)) {
                SetTargetSim(0);
                ResetOrientationInformation();
            } else if (!IsFlagSet(OrientationComponent)) {
                SetTargetSim(0);
            }
            ClearFlag(kPositionFlags);
            ClearFlag(kPositionFlagsExt);
            m_target_vector = {};
            m_ship_vector = {};
            m_radius = 0;
            m_completion_radius = 0;
            m_completion_velocity = 0;
            m_avoidance_exception = 0;
            m_target_velocity = {};
        }

        /// Clears how to face. The target sim goes with it unless a position target still needs it. The
        /// quaternions become all zero, not the identity: they are unset.
        void ResetOrientationInformation() {
            if (!IsFlagSet(CombinedTarget | PositionComponent))
                SetTargetSim(0);
            ClearFlag(kOrientationFlags);
            ClearFlag(kOrientationFlagsExt);
            m_ship_orientation = FcGenericUnitQuaternion<float>(0, 0, 0, 0);
            m_target_orientation = FcGenericUnitQuaternion<float>(0, 0, 0, 0);
        }

        void SetTargetSim(uint32_t id) {
            m_target_sim = id;
            SetFlag(TargetSimSet, id != 0);
        }
        void SetRadius(float radius) {
            m_radius = radius;
            SetFlag(RadiusSet, std::fabs(radius) >= kMinimumRadius);
        }
        void SetLocalTargetVector(const FcGenericVector<float>& vector) {
            m_target_vector = vector;
            SetFlag(TargetVectorSet | LocalTargetVector);
        }
        void ClearTargetVector() {
            m_target_vector = {};
            ClearFlag(TargetVectorSet | LocalTargetVector);
        }
        void SetTargetGroup(uint32_t id) {
            m_target_group = id;
            SetFlag(TargetGroupSet);
        }
        void SetShipGroup(uint32_t id) {
            m_ship_group = id;
            SetFlag(ShipGroupSet);
        }

        // The four kinds of target. Each leaves the flags above the kind alone.
        void SetPositionTarget() {
            ClearFlag(VelocityComponent | CombinedTarget);
            SetFlag(PositionComponent);
        }
        void SetVelocityTarget() {
            ClearFlag(PositionComponent);
            SetFlag(VelocityComponent);
        }
        void SetOrientationTarget() {
            ClearFlag(CombinedTarget);
            SetFlag(OrientationComponent);
        }
        void SetCombinedTarget() {
            ClearFlag(PositionComponent | OrientationComponent);
            SetFlag(CombinedTarget);
        }

        /// Whether any of the flags is set.
        bool IsFlagSet(eFlags flags) const { return (m_flags & flags) != 0; }
        bool IsFlagSet(eFlagsExt flags) const { return (m_flags_ext & flags) != 0; }
        void SetFlag(eFlags flags) { m_flags = m_flags | flags; }
        void SetFlag(eFlagsExt flags) { m_flags_ext = m_flags_ext | flags; }
        void SetFlag(eFlags flags, bool on) { on ? SetFlag(flags) : ClearFlag(flags); }
        void SetFlag(eFlagsExt flags, bool on) { on ? SetFlag(flags) : ClearFlag(flags); }
        void ClearFlag(eFlags flags) { m_flags = eFlags(m_flags & ~uint32_t(flags)); }
        void ClearFlag(eFlagsExt flags) { m_flags_ext = eFlagsExt(m_flags_ext & ~uint32_t(flags)); }
        eFlags Flags() const { return m_flags; }
        eFlagsExt FlagsExt() const { return m_flags_ext; }

        // What a think reads comes first; the rest only under the flags that ask for it, or when a target is
        // lost, polled or jumped to.
        uint32_t m_target_sim = 0;
        /// From the target sim, in world axes or the sim's own; with no target sim, a world position.
        FcGenericVector<float> m_target_vector;
        /// The steered point's offset from the ship's centre, in world axes or the ship's.
        FcGenericVector<float> m_ship_vector;
        /// The target sphere round the target point; 0 is a point. The AI services' marker identifiers ask
        /// the controller to work it out when it takes the description.
        float m_radius = 0;
        /// Reached once the distance left is below this. Negative: the position never holds completion up.
        float m_completion_radius = 0;
        /// The speed difference on each axis below which velocities match; negative always matches.
        float m_completion_velocity = 0;
        /// In world axes or the ship's, and perhaps on top of the target sim's.
        FcGenericVector<float> m_target_velocity;
        eFlags m_flags = eFlags(0);
        eFlagsExt m_flags_ext = eFlagsExt(0);

        /// A group to pick a target sim from; the player's autopilot keeps an L-point here.
        uint32_t m_target_group = 0;
        /// The steering ship's own group, when targets are shared out among it.
        uint32_t m_ship_group = 0;
        /// In world axes, or relative to the target sim's.
        FcGenericUnitQuaternion<float> m_target_orientation;
        /// The turn of the ship's reference frame, undone when the ship is turned.
        FcGenericUnitQuaternion<float> m_ship_orientation;
        /// A sim that collision avoidance ignores, such as the one being docked with.
        uint32_t m_avoidance_exception = 0;
        /// The agents' own bits; a capsule jump's auxiliary target keeps its stage here.
        uint32_t m_order_flags = 0;
        float m_poll_time = 0;  ///< Seconds between polls of the target, with PollingTimer.
    };

    enum eFlags : uint32_t {
        PositionComplete = 0x1,
        OrientationComplete = 0x2,
        LateralControl = 0x4,  ///< The lateral yoke was worked out this think.
        AngularControl = 0x8,
        SettingPitch = 0x10,         ///< Turning by pitch alone: the yaw angle is left out.
        SettingYaw = 0x20,           ///< Turning by yaw alone: the pitch angle is left out.
        Avoiding = 0x40,             ///< A possible collision was reported for this think.
        AvoidanceTarget = 0x80,      ///< The auxiliary target steers round something under LDS.
        CapsuleJumpTarget = 0x100,   ///< The auxiliary target is a capsule jump.
        PollLeadFinishJump = 0x200,  ///< Waiting for the ship followed to finish its capsule jump.
        PollLPQueuing = 0x400,
        PollWorldChange = 0x800,  ///< Jumped, and waiting to arrive in the next system.
        PollForJumping = 0x1000,  ///< Speeding into the L-point.
        JumpLeadFrame1 = 0x2000,  ///< The first think after jumping along with the leader.
        JumpLeadFrame2 = 0x4000,
        LDS = 0x8000,          ///< The controller has engaged the LDS drive.
        LDSTrolley = 0x10000,  ///< Riding on a leader's LDS trolley.
        VelocityMatched = 0x20000,
        TargetVectorComputed = 0x40000,
        AssistedMode = 0x80000,  ///< The ship was brought to rest: the yokes demand velocities and rates.
        InnerMarkerRadius = 0x100000,
        OuterMarkerRadius = 0x200000,
        SimWasCullable = 0x400000,  ///< Shown on the panel only; nothing sets it.
        AvoidanceChecked = 0x4000000,
        RequestAbortion = 0x8000000,  ///< No L-point route: the order should be given up.
        AvoidanceKeepsCourse = 0x10000000,
        SpeedLimitLifted = 0x20000000  ///< The controller switched the ship's speed limit off.
    };

    friend constexpr eFlags operator|(eFlags a, eFlags b) { return eFlags(uint32_t(a) | uint32_t(b)); }

    /// What holds for one think only; Reset clears these at its start.
    static const eFlags kPerThinkFlags;

    // Fixed tuning.
    static constexpr float m_lds_approach_distance = 25000;
    static constexpr float m_lds_entry_distance = 50000;  ///< LDS is engaged only farther away than this.
    static constexpr float m_lds_approach_completion_distance = 1000;
    /// How far short of its target an LDS run ends: 25000 - 5 x 1000.
    static constexpr float m_lds_stand_off = m_lds_approach_distance - 5 * m_lds_approach_completion_distance;
    static constexpr float m_lateral_damping_distance = 6;
    static constexpr float m_min_completion_radius = 0.01f;
    static constexpr float m_min_completion_velocity = 0.01f;
    static constexpr float m_minimum_poll_time = 0.5f;
    static constexpr float m_distance_angle_clamp = 0.0001f;
    static constexpr float m_minimum_roll_angle = 0.08726f;
    static constexpr float m_default_roll_to_pitch_angle = 2.09f;
    static constexpr float m_angle_to_roll_normal = 0.035f;
    static constexpr float m_angular_completion_velocity = 0.017f;
    static constexpr float m_angular_completion_distance = 0.002f;
    static constexpr float m_angular_damping_distance = 0.05f;
    static constexpr float m_orientation_free_distance = 10;
    static constexpr float m_lds_minimum_dot = 0.9f;
    static constexpr float m_lds_maximum_speed_dot = 0.9999f;
    static constexpr float m_lds_time_step_multiplier = 50;
    static constexpr float m_trolley_true_facing_turn_distance = 7500;
    static constexpr float m_trolley_snap_dot = 0.9998f;
    static constexpr float m_trolley_slerp_velocity = 0.78539f;  ///< Radians a second.
    static constexpr float m_trolley_percentage_lost_per_sec = 0.2f;
    static constexpr float m_catch_up_velocity_ratio = 1.2f;
    static constexpr float m_capsule_space_jump_offset = -4000;
    static constexpr float m_waypoint_approach_distance = 20;
    /// The most that a radius worked out from a marker may ask as completion radius.
    static constexpr float m_maximum_standard_completion_radius = 0.5f;
    static constexpr float m_min_avoidance_factor = 0.4f;
    static constexpr float m_avoidance_range_squared = 8000.0f * 8000.0f;
    static constexpr float m_minimum_avoidance_radius = 20;
    static constexpr float m_avoidance_seperation_safety_increase_factor = 1.25f;
    static constexpr float m_avoidance_vector_anchor_position_ratio = 0.5f;
    static constexpr float m_max_avoidance_time = 8;  ///< Seconds.
    /// The AI services, which every controller shares; they are created on first use.
    static icAIServices* m_p_services;

    /// No target, no sim, full efficiency.
    icAITarget();
    /// Each controller owns its own auxiliary target, so a copy gets a copy of it.
    icAITarget(const icAITarget& other);
    icAITarget& operator=(const icAITarget& other);
    ~icAITarget() override;

    /// Binds the body to steer; null unbinds it. The controller starts out wanting the sim's present
    /// orientation.
    void SetSim(iiThrusterSim* sim);
    /// Takes a new target: the old one is dropped, the tolerances are brought into range, the radius is
    /// worked out from a marker, and a route through the L-points is planned.
    void SetData(const cData& data);
    /// The controller's own target, the order's, never the auxiliary one.
    const cData& Data() const { return m_data; }
    cData& Data() { return m_data; }
    /// What the controller steers to now: its own target, or the auxiliary one while that lasts.
    const cData& ActiveData() const { return *m_p_data; }

    /// Steers for one step of the sim. True when it produced no steering: there is no sim, it is attached
    /// to another body, or there is no target left.
    bool Think(float seconds);
    /// The auxiliary target keeps this false unless it is included.
    bool IsComplete(bool including_auxiliary) const;
    bool IsPositionComplete() const;
    /// Resolves the target sim, choosing another when it is lost and the description allows; unless told
    /// otherwise, also that there is a route to it.
    bool ValidateTargetSim(bool without_routing);

    /// Clears what holds for one think only.
    void Reset() { ClearFlag(kPerThinkFlags); }
    /// Drops the auxiliary target and what was worked out about the position; with reset_data also the
    /// position part of the own description.
    void ResetPositionInformation(bool reset_data);
    void ResetOrientationInformation(bool reset_data);

    void AbortLDS();
    /// Makes the ship jump through the given pair of L-points.
    bool ForceLPUse(icLagrangePointWaypoint* entry, icLagrangePointWaypoint* destination);
    /// The L-point at the other end of the capsule jump under way, or null.
    icLagrangePointWaypoint* TargetLP() const;
    /// Queued at the L-point, with a capsule drive that is not charged yet.
    bool IsCapsuleDriveCharging() const;
    bool IsCapsuleJumping() const { return IsFlagSet(CapsuleJumpTarget); }
    bool IsCapsuleJumpQueueing() const { return IsCapsuleJumping() && JumpStage() == Queued; }
    bool IsCapsuleJumpingAndNearLPoint() const { return IsCapsuleJumping() && JumpStage() >= Queue; }
    bool IsCapsuleJumpAccelerating() const { return IsCapsuleJumping() && JumpStage() == Accelerate; }

    /// Whether a possible collision makes the controller steer round it this think.
    bool IsAvoiding();
    /// The collision prediction reports the most urgent collision of the think: the other body's offset at
    /// the moment of contact (world axes) and the time until then.
    void SetAvoidanceParameters(const FcGenericVector<float>& vector, float collision_time, float urgency,
                                uint32_t sim);
    /// How far apart two bodies of these radii should pass.
    static float AvoidanceFunction(float other_radius, float own_radius);
    /// A body's share of that distance: the shares of two bodies together are never less than what it keeps
    /// between them, either way round.
    static float AvoidanceShare(float radius);
    /// Moves a sim out of whatever it would be put inside.
    static void ForceSimPositionToBeSafe(iiSim& sim);
    /// Whether a body at this position relative to a sphere, moving at this velocity, comes within the
    /// radius; if so, when and where.
    static bool Intercept(const FcGenericVector<float>& position, const FcGenericVector<float>& velocity, float radius,
                          float& time, FcGenericVector<float>& point);
    /// Components smaller than m_distance_angle_clamp become 0.
    static void ClampDirectionVector(FcGenericVector<float>& vector);

    /// The developers' panel: page 0 the active target in brief, 1 in full, 2 the own target when an
    /// auxiliary one is active.
    void Debug(FcFont* font, FcPoint<float>& point, unsigned int page);
    /// The lines of the 3D view.
    void DebugRender();

    iiThrusterSim* Sim() const { return m_p_sim; }
    icShip* Ship() const { return m_p_ship; }
    /// Looked up by identifier, since housekeeping may delete the sim between two thinks.
    iiSim* TargetSim() const;
    const FcGenericVector<float>& LateralYoke() const { return m_lateral_yoke; }
    const icEuler& AngularYoke() const { return m_angular_yoke; }
    /// In the sim's axes.
    const FcGenericVector<float>& VectorToTarget() const { return m_vector_to_target; }
    float ScalarDistance() const { return m_scalar_distance; }
    /// The cosine of the angle between the nose and the direction to the target.
    float DirectionError() const { return m_direction_error; }
    const icEuler& Angles() const { return m_angles; }
    const FcGenericUnitQuaternion<float>& TargetOrientation() const { return m_target_orientation; }
    uint32_t AvoidanceSim() const { return m_avoidance_sim; }
    float BestSmallestCollisionTime() const { return m_best_smallest_collision_time; }
    float BestGreatestUrgency() const { return m_best_greatest_urgency; }
    float ThrusterEfficiency() const { return m_thruster_efficiency; }

    bool IsFlagSet(eFlags flags) const { return (m_flags & flags) != 0; }
    void SetFlag(eFlags flags) { m_flags = m_flags | flags; }
    void ClearFlag(eFlags flags) { m_flags = eFlags(m_flags & ~uint32_t(flags)); }
    bool IsOrientationComplete() const { return IsFlagSet(OrientationComplete); }
    bool IsOnTrolley() const { return (m_flags & (LDS | LDSTrolley)) == (LDS | LDSTrolley); }
    bool IsLDSAvoiding() const { return IsFlagSet(AvoidanceTarget); }
    /// The stage of a capsule jump under way, from the active target.
    uint32_t CapsuleJumpStage() const { return JumpStage(); }
    bool IsAuxiliaryTarget() const { return m_p_data != &m_data; }

    static float LDSDistance() { return m_lds_approach_distance; }
    static float LDSEntryDistance() { return m_lds_entry_distance; }
    static constexpr float LDSStandOff() { return m_lds_stand_off; }
    /// An LDS run covers the distance left in this many frames, so it slows down as it nears its end.
    static constexpr float LDSTimeStepMultiplier() { return m_lds_time_step_multiplier; }
    static float MaximumDefaultCompletionRadius() { return m_maximum_standard_completion_radius; }
    static float AvoidanceRadiusFactor() { return m_min_avoidance_factor; }
    static float AvoidanceRangeSquared() { return m_avoidance_range_squared; }
    static float WaypointApproachDistance() { return m_waypoint_approach_distance; }

    // The developers' panels of the pilots, the ships and the L-points share these. Each draws at the pen
    // and moves it on.

    /// "X : 1.50000", or without a label just the number; very large values are shown with an exponent.
    static FcString FloatToString(float value, char label);
    /// Starts a row: the title at the left margin of the next line, the pen after it.
    static void DisplayTitle(FcGraphicsEngine& engine, const FcFont* font, FcPoint<float>& point, const FcString& text);
    static void DisplayText(FcGraphicsEngine& engine, const FcFont* font, FcPoint<float>& point, const FcString& text);
    /// The three components, labelled X, Y, Z, or Y, P, R for a turn.
    static void DisplayVector(FcGraphicsEngine& engine, const FcFont* font, const FcPoint<float>& point,
                              const FcGenericVector<float>& vector, bool euler);
    static void DisplayQuaternion(FcGraphicsEngine& engine, const FcFont* font, const FcPoint<float>& point,
                                  const FcGenericQuaternion<float>& quaternion);
    /// The name of the object with this identifier, or a note that there is none.
    static void DisplayOID(FcGraphicsEngine& engine, const FcFont* font, FcPoint<float>& point, uint32_t id);

private:
    /// The stages of a capsule jump, kept in the auxiliary target's order flags.
    enum eJumpStage : uint32_t {
        Approach = 1,    ///< Flying to the entry L-point.
        Queue = 2,       ///< Flying to the queue point on its axis.
        Queued = 3,      ///< Holding there, facing along the axis.
        Accelerate = 4,  ///< Speeding into the L-point.
        Arrived = 5,     ///< In the next system.
    };

    uint32_t JumpStage() const { return m_p_data->m_order_flags; }
    void CopyFrom(const icAITarget& other);
    void DeleteAuxiliaryTarget();
    static icAIServices& Services();

    // The think and the target geometry.
    void CleanAuxiliaryTarget();
    void CheckAuxiliaryTarget();
    void UpdateThrusterEfficiency();
    /// The skill of the ship's AI pilot, which the journeys of this think fly with.
    void UpdateSkillLevel();
    void FollowJumpingLeader();
    bool ComputeTargetVector();
    /// The world axes of a vector in the sim's, and the other way round.
    FcGenericVector<float> ToWorld(const FcGenericVector<float>& local) const;
    FcGenericVector<float> ToLocal(const FcGenericVector<float>& world) const;

    // Lateral control.
    void ComputeLateralControl(float seconds);
    void ComputeTargetVelocity();
    void GetLateralConstraints(FcGenericVector<float>& positive, FcGenericVector<float>& negative,
                               FcGenericVector<float>& max_speed) const;
    void MeetHalfWay(FcGenericVector<float>& error);
    void ComputeJourneyComponent(float distance, float velocity, float target_velocity, float max_positive_acceleration,
                                 float max_negative_acceleration, float max_speed, float seconds,
                                 float damping_distance, bool velocity_matched, float efficiency, float& request,
                                 bool exact_rest, bool step_limited) const;
    void ComputeLateralYoke(const FcGenericVector<float>& velocity, const FcGenericVector<float>& positive_acceleration,
                            const FcGenericVector<float>& negative_acceleration,
                            const FcGenericVector<float>& max_speed, float seconds);

    // Angular control.
    void ComputeAngularControl(float seconds);
    void ChooseFacing(const icEuler& rates, const icEuler& target_rates, float seconds);
    void ComputeAnglesForDirection(const FcGenericVector<float>& direction, float roll_to_pitch_angle);
    void ComputeAnglesForNormal(const FcGenericVector<float>& normal);
    static icEuler AngularVelocityToEuler(const FcGenericVector<float>& rate);
    icEuler GetTargetAngularVelocity() const;
    void GetAngularConstraints(icEuler& positive, icEuler& negative, icEuler& max_speed) const;
    void ComputeAngularYoke(const icEuler& request, const icEuler& max_speed);
    void ApplyOrientationOffsets(FcGenericVector<float>& vector, bool flip) const;
    void PredictOrientation(float seconds, const icEuler& rates, const icEuler& max_speed);

    // Collision avoidance.
    void ResetAvoidance();
    bool CheckAvoidanceException() const;
    void FactorInAvoidance(FcGenericVector<float>& error);

    // LDS.
    bool ShouldEngageLDS();
    void EngageLDS() { SetFlag(LDS); }
    void AbortLDS(float seconds);
    bool LeaderWaitsForFollower() const;
    void PutOnTrolley();
    void ClearLDSTrolley();
    bool ShouldUseTrolley() const;
    void ComputeLateralLDSControl(float seconds);
    void ComputeLateralLDSControlInFormation(float seconds);
    void TurnOnTrolley(float seconds);
    bool MayCatchUp() const;
    /// Planets and suns: the bodies that a ship under LDS steers round.
    static bool IsLDSObstacle(const FiSim& sim);
    void CheckLDSAvoidance();
    void RideTrolley(float seconds);

    // Capsule jumps.
    bool ComputeLPRouting();
    void InformNoLPRoute();
    bool GetNewCapsuleJumpStage(iiSim* entry, iiSim* destination, int32_t queue_position);
    /// The L-point of the jump in hand, or null.
    icLagrangePointWaypoint* JumpEntry() const;
    /// Turns the drive on and starts the hop from the entry point to the destination.
    void StartCapsuleJump(icLagrangePointWaypoint* entry, icLagrangePointWaypoint* destination);
    void PollForCapsuleJump();
    void FailTarget() { SetFlag(PositionComplete | OrientationComplete); }

    // Target selection and polling.
    static bool IsUsableTarget(const iiSim* sim);
    iiSim* GetRandomTarget(uint32_t group);
    iiSim* GetEqualisedTarget(cData* data);
    iiSim* GetLeaderOfGroup(uint32_t group);
    /// The group's member that the description asks for, and the console's note of the pick.
    iiSim* PickFromGroup(FcString& note);
    void RecomputeTargetParametersForNewSim(iiSim& sim);
    void RecomputeRadii();
    void Poll();
    void SetTargetToContactListTarget();

    // The developers' panel.
    void DisplayTargetData(FcGraphicsEngine& engine, const FcFont* font, const cData& data, FcPoint<float>& point,
                           bool full);
    void DisplayControllerRows(FcGraphicsEngine& engine, const FcFont* font, FcPoint<float>& point, bool full);

    // A think reads and writes everything from here to the end of the description's first part: four lines, once
    // the pilot starts them on one. The first line also holds what the collision prediction and the ship's
    // tick read: the active description, the flags, the avoidance bests and the direction error, which tells
    // the ship whether to snap round to the target's orientation.

    /// The description steered to: m_data, or an auxiliary target that the controller owns.
    cData* m_p_data = &m_data;
    eFlags m_flags = eFlags(0);
    float m_best_smallest_collision_time = FLT_MAX;
    float m_best_greatest_urgency = 0;
    uint32_t m_avoidance_sim = 0;
    FcGenericVector<float> m_avoidance_vector;  ///< World axes.
    float m_direction_error = 0;
    iiThrusterSim* m_p_sim = nullptr;
    /// The sim again when it is a ship.
    icShip* m_p_ship = nullptr;
    float m_thruster_efficiency = 1;  ///< Scales the turns.
    float m_drive_efficiency = 1;     ///< Scales the lateral thrust.
    // These five are in the sim's axes.
    FcGenericVector<float> m_vector_to_target;
    FcGenericVector<float> m_direction_to_target;
    FcGenericVector<float> m_target_velocity;
    float m_scalar_distance = 0;  ///< Still to go.
    float m_skill_level = 1;      ///< Of the ship's AI pilot, read once a think; 1 without one.
    FcGenericVector<float> m_lateral_velocity_request;
    FcGenericVector<float> m_lateral_yoke;
    icEuler m_angles;  ///< The turn still to make.
    icEuler m_angular_velocity_request;
    icEuler m_angular_yoke;
    /// Looked up again from the active description every think.
    iiSim* m_p_target_sim = nullptr;
    bool m_avoiding = false;  ///< The avoidance test's answer for this think.
    /// The orientation foreseen for the next step.
    FcGenericUnitQuaternion<float> m_target_orientation;
    cData m_data;
    // A polled target also reads the poll timer each think.

    float m_poll_timer = 0;  ///< Seconds until the next poll.
    /// The L-point that a capsule jump leads to.
    uint32_t m_capsule_destination = 0;
    int32_t m_queue_position = -1;  ///< The place in an L-point's jump queue; -1 is none.
    // Kept for the developers' view.
    FcGenericVector<float> m_avoidance_point;
    FcGenericVector<float> m_local_avoidance_offset;
    /// Where the sim was at the end of the last step on a leader's trolley.
    FcGenericVector<double> m_trolley_position;
};

// The operators are only defined once the class is complete, so constants built with them come after it.

inline constexpr icAITarget::cData::eFlags icAITarget::cData::kPositionFlags =
    PositionComponent | VelocityComponent | CombinedTarget | ShipVectorSet | LocalShipVector | TargetVectorSet |
    LocalTargetVector | TargetVelocitySet | LocalTargetVelocity | RelativeTargetVelocity | RadiusSet | NoAvoidance |
    NeverCompletePosition | MaxSpeed | CompleteWithinRadius;
inline constexpr icAITarget::cData::eFlagsExt icAITarget::cData::kPositionFlagsExt =
    Fleeing | DoNotUseLDS | DoNotUseLDSTrolley | IgnoreLDSDotCheck | CompleteVelocityIsRatio | HoldPosition;
inline constexpr icAITarget::cData::eFlags icAITarget::cData::kOrientationFlags =
    OrientationComponent | ShipOrientationSet | TargetOrientationSet | RelativeTargetOrientation | AngularVelocity |
    OrientForDirection | OrientForNormal | FlipForDirection | FlipForNormal | NeverCompleteOrientation;
inline constexpr icAITarget::cData::eFlagsExt icAITarget::cData::kOrientationFlagsExt = OrientForTarget;

inline constexpr icAITarget::eFlags icAITarget::kPerThinkFlags =
    PositionComplete | OrientationComplete | LateralControl | AngularControl | VelocityMatched | TargetVectorComputed |
    AvoidanceChecked | RequestAbortion | AvoidanceKeepsCourse;
