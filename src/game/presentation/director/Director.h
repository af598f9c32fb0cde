#pragma once

#include "engine/utils/containers/Flags.h"
#include "engine/utils/maths/Vector.h"
#include "engine/utils/object/Object.h"
#include "game/Singleton.h"

class iiCamera;
class iiSim;

/// The camera director: on every frame of play it decides which camera shows the world, which sims that camera
/// looks at, and what is laid over the picture. There is one while a world is built; sims tell it what is worth
/// watching through Cue and shake the view, and must test Instance for null first.
class icDirector : public iiSingleton<icDirector> {
    ZELK_CLASS(icDirector, iiSingleton<icDirector>)

public:
    enum eMode : int32_t {
        MODE_PLAYER = 0,    ///< The player picks the cameras and the player's ship is the focus.
        MODE_CUTSCENE = 1,  ///< A script drives the cameras; cues are ignored.
        MODE_DIRECTOR = 2,  ///< Cued events pick the shots, an idle choice fills the gaps.
        MODE_END = 3,       ///< Play is over and only the director takes input.
    };

    /// What sims cue, indexed into the table of shots that answer each.
    enum eEvent : int32_t {
        EV_NONE = 0,
        EV_IDLE = 1,
        EV_DOCK = 2,
        EV_RESERVED_3 = 3,
        EV_UNDOCK = 4,
        EV_WEAPON_FIRED = 5,
        EV_RESERVED_6 = 6,
        EV_RESERVED_7 = 7,
        EV_PROJECTILE_HIT = 8,
        EV_MISSILE_HIT = 9,
        EV_RESERVED_10 = 10,
        EV_RESERVED_11 = 11,
        EV_KILLED = 12,
        EV_DEPART = 13,  ///< LDS warm-up, or a ship jumping out near the camera.
        EV_ARRIVE = 14,  ///< A drop out of LDS, or a ship jumping in near the camera.
        EV_CAPSULE_ENTER = 15,
        EV_CAPSULE_TRAVEL = 16,  ///< Every frame the player spends in capsule space.
        EV_CAPSULE_EXIT = 17,    ///< The last second in capsule space.
        EV_RESERVED_18 = 18,
        EV_COUNT
    };

    /// The camera slots.
    enum eCamera : int32_t {
        CAM_NONE = 0,
        CAM_INTERNAL_COCKPIT = 1,
        CAM_INTERNAL_NO_COCKPIT = 2,
        CAM_INTERNAL_NO_HUD = 3,
        CAM_CHASE = 4,
        CAM_ARCADE = 5,
        CAM_EXTERNAL = 6,
        CAM_TARGET_EXTERNAL = 7,
        CAM_TACTICAL = 8,
        CAM_INVERSE_TACTICAL = 9,
        CAM_FLYBY = 10,
        CAM_DROP = 11,
        CAM_DISTANTDROP = 12,
        CAM_TWO_SHOT = 13,
        CAM_INVERSE_TWO_SHOT = 14,
        CAM_CONVERSATION = 15,
        CAM_CONTACT = 16,
        CAM_BRIDGE_SHOT = 17,
        CAM_TARGET_BRIDGE_SHOT = 18,
        CAM_DOLLY = 19,
        CAM_TACTICAL_NO_HUD = 20,
        CAM_DISTANT_BRIDGE_SHOT = 21,
        CAM_ORBIT = 22,
        CAM_WIDE_ANGLE_ORBIT = 23,
        CAM_CAPSULE_ORBIT = 24,
        CAM_CAPSULE_DROP = 25,
        CAM_COUNT
    };

    /// What a camera's flags say of the view it gives.
    enum eCameraFlag : uint32_t {
        CF_RECUT_ON_FOCUS = 1,
        CF_RECUT_ON_SECONDARY = 2,
        CF_PLAYER_VIEW = 4,  ///< The HUD is drawn and the player's zoom applies.
        CF_COCKPIT = 8,      ///< The cockpit is drawn.
        CF_HIDE_FOCUS = 16,  ///< The focus's own model is hidden.
    };

    /// Tells the director of something worth watching, with the sims it concerns.
    void Cue(eEvent event, const iiSim& focus, const iiSim* second);
    /// Starts a shake that fades over `decay` seconds, felt within `range` of a point relative to the world's
    /// graphics focus.
    void ShakeCamera(float magnitude, float decay, FcGenericVector<float> position, float range);
    /// Adds to this frame's ambient shake.
    void ShakeCameraAmbient(float amount);
    /// The flag is accepted for the callers' sake and means nothing.
    bool ChangeMode(eMode mode, bool immediate);
    void ChangeCamera(eCamera camera);

    eMode Mode() const { return m_mode; }
    eCamera Camera() const { return m_camera; }
    const iiCamera& Camera(eCamera camera) const;
    /// The current camera's flags.
    FcFlags CameraFlags() const;
    /// True in the frames just after a cut.
    bool CameraChanged() const { return m_camera_changed > 0; }

private:
    eMode m_mode = MODE_PLAYER;
    eCamera m_camera = CAM_INTERNAL_COCKPIT;
    uint32_t m_camera_changed = 2;
};
