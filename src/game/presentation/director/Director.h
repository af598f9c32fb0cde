#pragma once

#include <array>
#include <memory>

#include "engine/graphics/renderer/RenderState.h"
#include "engine/utils/containers/Array.h"
#include "engine/utils/containers/Flags.h"
#include "engine/utils/maths/Colour.h"
#include "engine/utils/maths/Matrix3x3.h"
#include "engine/utils/maths/Quaternion.h"
#include "engine/utils/maths/Vector.h"
#include "engine/utils/object/Object.h"
#include "engine/utils/text/String.h"
#include "game/Singleton.h"
#include "game/presentation/hud/toolkit/AnimatedText.h"

class FmBase;
class iiCamera;
class iiSim;
class icShip;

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

    /// One sim that a camera looks at, refreshed every frame.
    struct sFocus {
        uint32_t m_id = 0;    ///< 0 for none.
        bool m_lost = false;  ///< The sim was missing this frame and the record coasts on.
        float m_lost_time = 0;
        FcString m_name;
        float m_radius = kMinFocusRadius;
        FcGenericVector<double> m_position;
        FcGenericVector<float> m_velocity;
        FcGenericMatrix3x3<float> m_orientation;  ///< Rows right, up, forward.
        FcGenericUnitQuaternion<float> m_quaternion;
    };

    /// The smoothed free-camera input that the current camera receives in player mode.
    struct sInput {
        float m_pan = 0;
        float m_tilt = 0;
        float m_roll = 0;
        float m_zoom = 0;
    };

    /// How the director answers one kind of cue.
    struct sEventResponse {
        std::array<eCamera, 3> m_cameras;
        uint32_t m_priority;
        float m_duration;            ///< Negative: the shot holds until another cue replaces it.
        bool m_may_start_direction;  ///< In player mode, a cue about the player's ship may take the camera.
        bool m_same_focus_only;      ///< While the shot runs, cues about other sims are ignored.
    };

    /// A shake that fades linearly, felt within its range.
    struct sShake {
        float m_magnitude = 0;
        float m_decay_time = 1;
        FcGenericVector<float> m_position;  ///< Relative to the world's graphics focus.
        float m_range = 1;
    };

    enum eFocus : uint32_t { FOCUS_PRIMARY = 0, FOCUS_SECONDARY = 1, FOCUS_TARGET_VIEW = 2, FOCUS_SPEAKER_VIEW = 3 };
    enum eChange : uint32_t { CHANGED_FOCUS = 1, CHANGED_SECONDARY = 2, CHANGED_CAMERA = 4 };

    static constexpr float kMinFocusRadius = 20;
    /// Seconds a missing focus coasts on before it is dropped.
    static constexpr float kLostFocusTime = 3;
    static constexpr uint32_t kShakeSlots = 8;
    /// The largest turn of a full shake about each axis (0.4 degrees).
    static constexpr float kMaxShakeAngle = 0.0069813174f;
    /// The sim flag of a target that the target display may show.
    static constexpr uint32_t kTargetViewSimFlag = 8;
    /// The sensor type of thruster sims and ships.
    static constexpr uint32_t kShipSensorType = 2;
    /// The share of the screen height that each letterbox bar covers.
    static constexpr float kLetterboxHeight = 0.125f;
    static constexpr uint32_t kCaptionFont = 1;  ///< The HUD's medium font.
    static constexpr float kCaptionWidth = 16;   ///< Until a caption is set, which sizes it to the screen.
    static constexpr float kCaptionScreenShare = 0.75f;
    static constexpr float kCaptionX = 4;
    static constexpr float kCaptionAboveBar = 8;
    /// "cam_director_mode", "cam_unknown_focus", "cam_end_of_play", and the words round the seconds left of the wait
    /// for the next life, "cam_next_life_in" and "cam_seconds".
    enum eText : uint32_t {
        TEXT_DIRECTOR_MODE = 0,
        TEXT_UNKNOWN_FOCUS = 1,
        TEXT_END_OF_PLAY = 2,
        TEXT_NEXT_LIFE_IN = 3,
        TEXT_SECONDS = 4,
        TEXT_COUNT
    };
    /// Seconds of the end view before the score sheet comes by itself, for a player who presses nothing.
    static constexpr float kEndViewSeconds = 4;
    static constexpr uint32_t kCameraLists = 5;
    /// The avatar channel that hides the focus's model from a camera inside it.
    static constexpr const char* kHideChannel = "hide";

    static const std::array<sEventResponse, EV_COUNT> m_responses;
    static const std::array<const char*, CAM_COUNT> m_camera_keys;
    static const std::array<const char*, TEXT_COUNT> m_text_keys;

    // Tuning, from the class's section of the configuration.
    static inline float m_pan_per_mickey = 0.01f;
    static inline float m_tilt_per_mickey = 0.01f;
    static inline float m_roll_per_mickey = 0.01f;
    static inline float m_zoom_per_mickey = 0.025f;
    static inline float m_input_acceleration = 2.7f;
    static inline float m_letterbox_transition_time = 1.0f;
    static inline float m_min_cut_time = 1.0f;
    static inline float m_feedback_scale = 1.0f;
    /// Kept for the configuration's sake; the force-feedback set owns the shake effect.
    static inline FcString m_feedback_url = "ini:/forcefeedback/shake";

    icDirector();
    icDirector(const icDirector&) = delete;
    icDirector& operator=(const icDirector&) = delete;
    ~icDirector() override;

    void OnMessage(FcPtr<FmBase> message) override;

    /// The frame's update and the hand-over of the current camera to the graphics engine and the listener; the
    /// client calls both before it draws the world, and RenderOverlay after.
    void Tick();
    void Apply();
    /// Hands one camera to the graphics engine; only the current one is shaken.
    void Apply(eCamera camera);

    void SetFocus(const iiSim* sim);
    void SetSecondaryFocus(const iiSim* sim);
    void BeginCutscene();
    void EndCutscene();
    bool IsCutsceneInProgress() const { return m_mode == MODE_CUTSCENE; }

    eEvent Event() const { return m_event; }
    /// Seconds left of the running shot.
    float CutTime() const { return m_cut_time; }
    uint32_t Focus() const { return m_foci[FOCUS_PRIMARY].m_id; }
    uint32_t SecondaryFocus() const { return m_foci[FOCUS_SECONDARY].m_id; }
    const sFocus& FocusRecord(eFocus focus) const { return m_foci[focus]; }
    void ResetInput();

    // The overlay.

    void SetCaption(const FcString& key, float hold_time);
    void SetLocalisedCaption(const FcString& text, float hold_time);
    const FcString& Caption() const { return m_caption.Text(); }
    /// Whether the caption is still typing, or shown and not yet past its hold time.
    bool IsCaptionActive() const { return m_caption.State() != iiHUDAnimatedText::AS_Finished; }
    void RenderOverlay();
    void FadeIn(float seconds, const FcColour& colour);
    void FadeOut(float seconds, const FcColour& colour);
    float FadeLevel() const { return m_fade; }
    float LetterboxLevel() const { return m_letterbox; }
    bool ScoreSheetShown() const { return m_score_sheet_shown; }

    // The wait for the next life of a network game, where play goes on after a death.

    /// The player's ship was shot down: until the player flies again the director films whoever did it (the killer
    /// may be 0, or the player's own ship), or else the wreck, with the line that names him. Nothing happens in a
    /// cut-scene or at the end of play.
    void BeginDeathView(uint32_t killer_id, const FcString& line);
    /// The package's word on when the next life begins; the view then counts the seconds down.
    void SetNextLifeIn(float seconds);
    bool IsDeathViewShown() const { return m_death_view; }
    /// Whoever the view watches, 0 for none.
    uint32_t DeathViewFocus() const { return m_end_focus; }
    /// The line that names the killer, shown whole from the first frame: the wait is too short for a typed caption.
    const FcString& DeathViewLine() const { return m_death_line; }
    /// The line under the caption, such as "Next life in 3 s"; empty while the wait is not known.
    FcString NextLifeLine() const;
    /// Overrides every camera's field of view, moving from one value to the other over `seconds`.
    void SetFieldOfView(float from, float to, float seconds);
    /// False, and `field_of_view` untouched, while no override is on.
    bool FieldOfView(float& field_of_view) const;

    // The shake.

    float FeedbackShake() const { return m_feedback_shake; }
    /// The strength of a shake at a point in the graphics-focus frame.
    static float ShakeIntensity(const sShake& shake, const FcGenericVector<float>& point);
    const sShake& Shake(uint32_t slot) const { return m_shakes[slot]; }

    /// The player's ship, which player mode films; null without one. Its pilot registers with the sims.
    static const icShip* PlayerShip();
    /// The sim of the player's current target, or null; `changed` tells whether the player picked it this frame.
    static const iiSim* PlayerTarget(bool& changed);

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
    /// Slot 0 is empty, and answers the internal cockpit camera.
    const iiCamera& Camera(eCamera camera) const;
    /// The current camera's flags.
    FcFlags CameraFlags() const;
    /// True in the frames just after a cut.
    bool CameraChanged() const { return m_camera_changed > 0; }

    /// The smoothing step of the free-camera input: closes part of the gap from the previous value.
    static void DampInput(float seconds, float previous, float& value);

private:
    void QuitToPDA();
    void ChooseFoci();
    void IdleChoice();
    void UpdateFoci(float seconds);
    void ChooseCamera();
    void UpdateCameras(float seconds);
    void UpdateShake(float seconds);
    void ApplyShake(FcRenderState::sCamera& camera);
    void RegisterCommands();
    void UnregisterCommands();
    void OnButton(uint32_t command, uint32_t state);
    void CycleCamera(uint32_t button);
    void InstallEndListener();
    /// Remembers who killed the player, whom the end view then watches.
    void CueEndView();
    /// The end and death views watch that sim's ship, or the player's own ship when it is none or his.
    void WatchKiller(uint32_t killer_id);
    /// Counts the end view's time, and brings the score sheet when the player has not asked for it.
    void TickEndView(float seconds);
    /// The score sheet, shown once in the end view; the skip key then leaves for the menu.
    void ShowScoreSheet();
    void RemoveEndListener();
    /// The player has a ship again: the camera goes back to him.
    void TickDeathView(float seconds);
    /// Whether a cue about that sim may cut the death view's shot: only those about whoever it watches.
    bool DeathViewIgnores(const iiSim& focus) const;
    /// The two lines of the death view, on backings over the picture, where the caption and the lower bar go.
    void DrawDeathView(float height) const;
    static bool EndListener(FcPtr<FmBase> message, FcObject* target, void* user_data);

    eMode m_mode = MODE_PLAYER;
    eMode m_mode_before_cutscene = MODE_PLAYER;
    FcFlags m_changes;
    std::array<sFocus, 4> m_foci;
    std::array<std::unique_ptr<iiCamera>, CAM_COUNT> m_cameras;
    std::array<FcString, CAM_COUNT> m_camera_names;
    eCamera m_camera = CAM_INTERNAL_COCKPIT;
    eCamera m_player_camera = CAM_INTERNAL_COCKPIT;
    uint32_t m_camera_changed = 2;

    std::array<sShake, kShakeSlots> m_shakes;
    float m_ambient_accumulator = 0;
    float m_ambient_shake = 0;
    float m_feedback_shake = 0;

    sInput m_input;
    sInput m_previous_input;
    bool m_roll_modifier = false;
    bool m_zoom_modifier = false;
    bool m_input_released = false;
    bool m_end_listener = false;
    std::array<FcArray<eCamera>, kCameraLists> m_camera_lists;
    std::array<FcString, TEXT_COUNT> m_texts;

    float m_letterbox = 0;
    float m_letterbox_rate = 0;
    eEvent m_event = EV_NONE;
    float m_cut_time = 0;  ///< Seconds left of the running shot.
    float m_fade = 0;
    float m_fade_rate = 0;
    FcColour m_fade_colour;
    bool m_return_to_player = false;
    bool m_hold = false;
    bool m_score_sheet_shown = false;
    float m_end_seconds = 0;   ///< Of the end view so far.
    uint32_t m_end_focus = 0;  ///< Whoever killed the player, or the player's own ship.
    bool m_death_view = false;
    FcString m_death_line;
    uint32_t m_dead_ship = 0;        ///< The ship the death view began for.
    float m_next_life_seconds = -1;  ///< Negative while the wait is not known.
    bool m_fov_override = false;
    float m_fov_progress = 0;
    float m_fov_rate = 0;
    float m_fov_from = 0;
    float m_fov_to = 0;
    icHUDTypewriterText m_caption{kCaptionFont, kCaptionWidth};
};
