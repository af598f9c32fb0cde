#pragma once

#include "engine/utils/containers/Array.h"
#include "engine/utils/maths/Vector.h"
#include "engine/utils/object/Object.h"
#include "game/Singleton.h"

class FiSim;
class iiSim;

/// Runs every capsule jump in progress: a sim, in practice a ship, leaves where it is for a destination,
/// usually a Lagrange point in another star system. Each jump chooses how it is shown (an entry effect near the
/// camera, the tunnel of capsule space for the player, or nothing) and moves the sim when its effect is done.
/// There is one while a world is built; sims and the director test Instance for null.
class icCapsuleSpace : public iiSingleton<icCapsuleSpace> {
    ZELK_CLASS(icCapsuleSpace, iiSingleton<icCapsuleSpace>)

public:
    /// How far a jump has got.
    enum class eState : uint32_t {
        NoEffect = 0,          ///< Just registered: the next frame chooses the presentation.
        WaitingForEffect = 1,  ///< The player's jump waits before its full effect.
        Leaving = 2,           ///< The entry effect plays near the camera; then the sim is moved.
        Entering = 3,          ///< The sim has been moved and its exit effect plays.
        IntoTunnel = 4,        ///< The player's entry effect; then capsule space.
        InTunnel = 5,          ///< The player waits in capsule space; others pass straight through.
        Emerging = 6,          ///< Out of the tunnel at the destination.
        Finishing = 7,         ///< Ends on the next frame and gives the player the controls back.
    };

    struct sJump {
        uint32_t sim = 0;  ///< Object identifiers.
        uint32_t destination = 0;
        eState state = eState::NoEffect;
        float timer = 0;                             ///< Seconds; counts down every frame.
        float exit_speed = 100;                      ///< 0 has the jump work it out from the ship.
        FcGenericVector<float> offset;               ///< The arrival point, in the destination's axes.
        FcGenericVector<float> velocity{0, 0, 100};  ///< Held while flying into the entry effect.
        bool no_tunnel_wait = false;                 ///< The player skips the wait in capsule space.
    };

    icCapsuleSpace() = default;
    icCapsuleSpace& operator=(const icCapsuleSpace& other) = default;
    ~icCapsuleSpace() override;

    /// A sim that is already jumping only takes the new destination.
    void RegisterJump(iiSim& sim, const iiSim& destination, float offset_x, float offset_y, float exit_speed,
                      bool no_tunnel_wait);
    void RegisterJump(iiSim& sim, const iiSim& destination, bool random_offset, float exit_speed);
    /// No offset, and an exit speed worked out from the ship.
    void RegisterJump(iiSim& sim, const iiSim& destination);

    bool IsJumping(const iiSim* sim) const;
    bool IsRespawning(const iiSim* sim) const;

    /// Advances every jump and every spawn effect by a frame.
    void PerformJumps();

    /// Wraps the sim's avatars in the capsule effect, or takes them out again.
    void AttachEffect(iiSim& sim);
    void DetachEffect(iiSim& sim);
    /// Shows a respawned sim arriving.
    void AddSpawnEffect(iiSim& sim);
    /// Called by the capsule effect as the jumping sim disappears into it and comes out of it. Each answers
    /// whether that sim is the player's ship.
    bool OnEffectEnter();
    bool OnEffectExit();
    /// Lets the player out of capsule space on the next frame.
    void Skip();
    /// Whether a jump of the player's has taken the controls away and not yet given them back. Every way out of
    /// the jump, a dropped one too, gives them back.
    bool HasDisabledPlayerInput() const { return m_input_disabled; }
    const FcCompactArray<sJump>& Jumps() const { return m_jumps; }

protected:
    icCapsuleSpace(const icCapsuleSpace& other) = default;

    void MakeEffect(sJump& jump, iiSim& sim, iiSim& destination);
    void FullEffect(sJump& jump, iiSim& sim, iiSim& destination);
    void LeavingSystemEffect(sJump& jump, iiSim& sim, iiSim& destination);
    void EnteringSystemEffect(sJump& jump, iiSim& sim, iiSim& destination);
    void NoEffect(sJump& jump, iiSim& sim, iiSim& destination);
    void DoCapsuleJump(iiSim& sim, iiSim& destination, const sJump& jump);
    void SendShipDownTunnel(iiSim* sim);
    static void SetCollisionFlag(FiSim& sim, bool collides);
    /// The speed with which the sim leaves the destination: the jump's own, or one from which it can stop in time.
    static float ExitSpeed(const iiSim& sim, const sJump& jump);

private:
    struct sSpawnEffect {
        uint32_t sim = 0;
        float seconds_left = 0;
    };

    static inline float m_min_exit_speed = 500;
    static inline float m_max_exit_speed = 2000;

    /// False when the jump at that index has ended, and another has taken its place.
    bool AdvanceJump(uint32_t index, float seconds);
    void EnterTunnel(sJump& jump, iiSim& sim);
    void LeaveTunnel(sJump& jump, iiSim& sim, iiSim& destination);
    void EndJump(uint32_t index, iiSim* sim);
    /// Ends a jump whose sim or destination has gone.
    void DropJump(uint32_t index, iiSim* sim);
    /// The player's tracker follows a jump of the player's target.
    void TrackPlayerTarget(iiSim& sim, const iiSim& destination);
    void AdvanceSpawnEffects(float seconds);
    /// Enables the player's input again, once, when a jump disabled it.
    void GiveControlsBack();

    FcCompactArray<sJump> m_jumps;  ///< In no order: a finished jump makes way for the last.
    FcCompactArray<sSpawnEffect> m_spawn_effects;
    iiSim* m_p_current_sim = nullptr;  ///< The sim whose jump is being advanced, for the effect's calls.
    bool m_input_disabled = false;
};
