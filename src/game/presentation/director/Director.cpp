/*
 * Runs the director's frame and its mode changes. Tick ages the running shot, settles the end and
 * death views, then picks foci and a camera, updates them, and hands the result to the graphics
 * engine and the sound listener through Apply. ChangeMode is the gate between player control, cued
 * shots, cut-scenes and the end of play, and the death view is a flag laid over director mode.
 * Cuts go through ChangeCamera, which judges a camera against the current foci, so foci have to be
 * set before a cut is asked for.
 */
#include "game/presentation/director/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/frame/app/AlwaysHeard.h"
#include "engine/frame/input/InputMapper.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/graphics/scene/SceneNode.h"
#include "engine/resources/media/SoundDevice.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/sim/world/World.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"
#include "engine/utils/maths/Truncate.h"
#include "engine/utils/native/Time.h"
#include "game/career/Comms.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/presentation/director/cameras/Camera.h"
#include "game/presentation/director/cameras/CameraSet.h"
#include "game/presentation/hud/core/HUDFunctions.h"
#include "game/sims/ship/Ship.h"
#include "game/world/effects/FFEffects.h"
#include "game/world/effects/VisualEffects.h"

// The properties point at static members, so a configured value holds for the class as a whole and
// not for one director.
ZELK_REGISTER(icDirector, StaticProperty("pan_per_mickey", &m_pan_per_mickey),
              StaticProperty("tilt_per_mickey", &m_tilt_per_mickey),
              StaticProperty("roll_per_mickey", &m_roll_per_mickey),
              StaticProperty("zoom_per_mickey", &m_zoom_per_mickey),
              StaticProperty("input_acceleration", &m_input_acceleration),
              StaticProperty("letterbox_transition_time", &m_letterbox_transition_time),
              StaticProperty("min_cut_time", &m_min_cut_time), StaticProperty("feedback_scale", &m_feedback_scale),
              StaticProperty("feedback_url", &m_feedback_url));

// The order must match eText: the constructor pairs key and text by index, so a swapped pair would
// show the wrong line.
const std::array<const char*, icDirector::TEXT_COUNT> icDirector::m_text_keys = {
    "cam_director_mode", "cam_unknown_focus", "cam_end_of_play", "cam_next_life_in", "cam_seconds"};

namespace {

const char* const kTextTable = "csv:/text/director";
/// Below this the camera's rotation is taken as broken, and the listener gets the identity.
constexpr float kMinListenerDeterminant = 0.01f;

// Being local to the function, the timer is built at the first Tick, so the statistic registry is
// not asked for it during static initialisation.
FcStatisticTimer& TickTimer() {
    static FcStatisticTimer timer("Director Tick", FcStatisticRegistry::Instance().UserTimer());
    return timer;
}

}  // namespace

// The text table has to be added before any Field call, and m_texts filled before the foci take
// their placeholder name from it.
icDirector::icDirector() {
    RegisterCommands();
    FcLocalisedText& text = FcLocalisedText::Instance();
    text.Add(kTextTable);
    for (uint32_t i = 0; i < CAM_COUNT; ++i)
        m_camera_names[i] = *m_camera_keys[i] ? text.Field(m_camera_keys[i]) : FcString();
    for (uint32_t i = 0; i < TEXT_COUNT; ++i)
        m_texts[i] = text.Field(m_text_keys[i]);
    for (sFocus& focus : m_foci)
        focus.m_name = m_texts[TEXT_UNKNOWN_FOCUS];

    FBuildCameraSet(m_cameras);
    // Each list is a group of cameras named by slot. The last one is filled by a loop over slots 1
    // to 19, so a camera inserted between the cockpit and the dolly in eCamera joins it by itself.
    m_camera_lists[0] = {CAM_INTERNAL_COCKPIT, CAM_INTERNAL_NO_COCKPIT, CAM_ARCADE};
    m_camera_lists[1] = {CAM_TACTICAL, CAM_INVERSE_TACTICAL};
    m_camera_lists[2] = {CAM_EXTERNAL, CAM_TARGET_EXTERNAL};
    m_camera_lists[3] = {CAM_DROP};
    for (int32_t camera = CAM_INTERNAL_COCKPIT; camera <= CAM_DOLLY; ++camera)
        m_camera_lists[4].Add(eCamera(camera));

    FadeIn(1.0f, FcColour::Black());
}

icDirector::~icDirector() {
    // However play ends, no listener may outlive the director and keep dropping the game's input.
    RemoveEndListener();
    UnregisterCommands();
    // The focus may outlive the director, so the hide channel is put back to 0; otherwise a ship
    // hidden for a cockpit camera would stay invisible.
    if (const iiSim* focus = FFind<iiSim>(m_foci[FOCUS_PRIMARY].m_id); focus && focus->Avatar())
        focus->Avatar()->SetChannelValue(kHideChannel, 0);
    for (auto& camera : m_cameras)
        camera.reset();
    FcLocalisedText::Instance().Remove(kTextTable);
}

// An empty slot falls back to the cockpit camera, which must therefore exist for as long as this
// is called. The index is not checked and has to be below CAM_COUNT.
const iiCamera& icDirector::Camera(eCamera camera) const {
    const auto& slot = m_cameras[camera];
    return slot ? *slot : *m_cameras[CAM_INTERNAL_COCKPIT];
}

FcFlags icDirector::CameraFlags() const {
    return m_cameras[m_camera] ? m_cameras[m_camera]->Flags() : FcFlags();
}

void icDirector::Tick() {
    // A release of the input asked for earlier is carried out here, at the start of a frame, and
    // the flag is cleared so that it happens once.
    if (m_input_released) {
        UnregisterCommands();
        m_input_released = false;
    }
    TickTimer().Start();
    if (m_camera_changed > 0)
        --m_camera_changed;
    const float seconds = FnTimeWin32::GameDeltaTimeSeconds();
    m_cut_time -= seconds;
    // A held shot never runs out here, though its time goes on falling below zero. When a timed
    // shot ends, one that took the camera from the player gives it back; otherwise clearing the
    // event opens the way for the next cue.
    if ((m_mode == MODE_DIRECTOR || m_mode == MODE_END) && m_event != EV_NONE && !m_hold && m_cut_time < 0) {
        if (m_return_to_player)
            ChangeMode(MODE_PLAYER, true);
        else
            m_event = EV_NONE;
    }

    // The end view counts application time, while the death view and the cameras follow game time.
    // Both views run before ChooseFoci, so a change of mode already shapes this frame's foci and
    // camera.
    TickEndView(FnTimeWin32::AppDeltaTimeSeconds());
    TickDeathView(seconds);
    ChooseFoci();
    UpdateFoci(seconds);
    ChooseCamera();
    UpdateCameras(seconds);

    iiCamera* camera = m_cameras[m_camera].get();
    // Every camera writes its field of view afresh in its update, so the player's zoom never builds up.
    float magnification = 1;
    if (const icPlayerPilot* pilot = icPlayerPilot::Instance();
        camera && pilot && CameraFlags().IsSet(CF_PLAYER_VIEW)) {
        const float zoom = pilot->ZoomFactor();
        if (zoom != 1 && zoom > 0) {
            camera->Zoom(zoom);
            magnification = zoom;
        }
    }
    // Set on every frame, with 1 when no zoom applies, so that the effects do not keep the
    // magnification of an earlier zoomed view.
    icVisualEffects::SetMagnification(magnification);
    if (camera)
        camera->UpdateGraphicsFocus(m_foci[FOCUS_PRIMARY], m_foci[FOCUS_SECONDARY]);
    UpdateShake(seconds);
    Apply();

    if (const icFFEffects* effects = icFFEffects::Instance())
        if (FcForceFeedback* shake = effects->Effect(icFFEffects::Shake))
            shake->Play(2, m_feedback_shake, {});

    // Cleared after UpdateCameras, so that one frame's free-camera input is not applied again in
    // the next.
    m_input.m_pan = m_input.m_tilt = m_input.m_roll = m_input.m_zoom = 0;
    TickTimer().Stop();
}

void icDirector::Apply() {
    Apply(m_camera);
    FiSoundDevice* sound = FiSoundDevice::Instance();
    if (!sound)
        return;
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    // The engine's camera is brought up to date before it is read, since the listener is placed
    // from the engine's copy.
    engine.UpdateCamera();
    const FcRenderState::sCamera& camera = engine.Camera();
    FcMatrix3x3 rotation = camera.m_orientation;
    // A determinant near zero has no usable inverse, and a negative one means a mirrored frame;
    // both end in the identity.
    rotation = rotation.Determinant() > kMinListenerDeterminant ? rotation.Inverse() : FcMatrix3x3();

    FcVector velocity;
    const float seconds = FnTimeWin32::GameDeltaTimeSeconds();
    // The world moves its graphics focus, so the listener's speed is the negated shift over the
    // frame: a shift of 2 in 0.5 s gives -4 per second. Just after a cut the shift is a jump, not
    // motion, and in a frame of zero length the division would fail, so both are left out.
    if (const FcWorld* world = FcWorld::ActiveWorld(); world && m_camera_changed == 0 && seconds > 0)
        velocity = world->GraphicsDeltaFocus() * (-1 / seconds);
    sound->SetListener(camera.m_position, rotation, velocity);
}

void icDirector::Apply(eCamera which) {
    const iiCamera* camera = m_cameras[which].get();
    if (!camera)
        return;
    // The shake goes into a copy, so it does not build up in the camera's own pose from frame to
    // frame.
    FcRenderState::sCamera copy = camera->EngineCamera();
    if (which == m_camera)
        ApplyShake(copy);
    else
        m_feedback_shake = 0;
    FcGraphicsEngine::Instance().SetCamera(copy);
}

// A refused change leaves the present camera running without telling the caller. The drop camera
// may be chosen again while it is current, which counts as a new cut.
void icDirector::ChangeCamera(eCamera camera) {
    if (camera <= CAM_NONE || camera >= CAM_COUNT)
        return;
    if (camera == m_camera && camera != CAM_DROP)
        return;
    if (camera == CAM_ORBIT || camera == CAM_WIDE_ANGLE_ORBIT)
        return;
    const iiCamera* slot = m_cameras[camera].get();
    if (!slot || !slot->CanShoot(m_foci[FOCUS_PRIMARY], m_foci[FOCUS_SECONDARY]))
        return;
    m_camera = camera;
    m_changes.Set(CHANGED_CAMERA);
    // Tick lowers this by one at its start, so a cut made during a Tick is still marked in that
    // frame and the next one.
    m_camera_changed = 2;
    // A cut ends any field-of-view override, so an override meant for the new camera has to be set
    // after the change.
    m_fov_override = false;
}

// Asking for the present mode succeeds and changes nothing. The end of play is final: any other
// mode is then refused with false. Every real change drops the running shot, and leaving player
// mode remembers the camera to come back to.
bool icDirector::ChangeMode(eMode mode, bool) {
    if (mode == m_mode)
        return true;
    if (m_mode == MODE_END)
        return false;
    m_event = EV_NONE;
    m_cut_time = 0;
    m_hold = false;
    if (m_mode == MODE_PLAYER)
        m_player_camera = m_camera;
    // The mode is stored first, so that the camera changes below see it.
    m_mode = mode;
    switch (mode) {
        case MODE_PLAYER:
            ChangeCamera(m_player_camera);
            m_return_to_player = false;
            m_death_view = false;
            break;
        case MODE_DIRECTOR: SetLocalisedCaption(m_texts[TEXT_DIRECTOR_MODE], 0); break;
        case MODE_END:
            m_death_view = false;
            if (icComms* comms = icComms::Instance()) {
                comms->SetLockedDown(true);
                comms->Abort(true);
            }
            InstallEndListener();
            // The view goes to the wreck or to whoever made it, with a line that says what happened and how to go on.
            m_end_seconds = 0;
            SetLocalisedCaption(m_texts[TEXT_END_OF_PLAY], 0);
            CueEndView();
            break;
        case MODE_CUTSCENE: break;
    }
    return true;
}

// With no player ship the dead ship is 0, so the next living ship ends the view.
void icDirector::BeginDeathView(uint32_t killer_id, const FcString& line) {
    if (m_mode == MODE_CUTSCENE || m_mode == MODE_END)
        return;
    const icShip* player = PlayerShip();
    m_dead_ship = player ? player->ID() : 0;
    // A shot that took the camera from the player is over: the view stays until the next life.
    m_return_to_player = false;
    if (!ChangeMode(MODE_DIRECTOR, true))
        return;
    m_death_view = true;
    m_death_line = line;
    m_next_life_seconds = -1;
    WatchKiller(killer_id);
    // Clears the caption that ChangeMode has just set for director mode, so it must come after
    // that call; the death view draws its own lines.
    SetLocalisedCaption({}, 0);
}

void icDirector::SetNextLifeIn(float seconds) {
    if (m_death_view)
        m_next_life_seconds = std::max(seconds, 0.0f);
}

FcString icDirector::NextLifeLine() const {
    if (!m_death_view || m_next_life_seconds < 0)
        return {};
    // Rounded up, so 2.3 s reads as 3 and the count reaches 0 only when the wait is over.
    const int32_t whole = FTruncate(std::ceil(m_next_life_seconds));
    return FcString::Formatted("%s %d %s", m_texts[TEXT_NEXT_LIFE_IN].CString(), whole,
                               m_texts[TEXT_SECONDS].CString());
}

void icDirector::TickDeathView(float seconds) {
    if (!m_death_view)
        return;
    if (m_next_life_seconds > 0)
        m_next_life_seconds = std::max(m_next_life_seconds - seconds, 0.0f);
    // The wreck may still be the player's ship for a while, so the view waits for a ship with
    // another ID that has not been killed.
    const icShip* player = PlayerShip();
    if (!player || player->ID() == m_dead_ship || player->IsKilled())
        return;
    ChangeMode(MODE_PLAYER, true);
}

// With nobody to watch, or for a cue about the watched sim itself, nothing is held back.
bool icDirector::DeathViewIgnores(const iiSim& focus) const {
    if (!m_death_view || m_end_focus == 0 || focus.ID() == m_end_focus)
        return false;
    // Once whoever it watched is gone, the view takes what the idle choice finds.
    const iiSim* watched = FFind<iiSim>(m_end_focus);
    return watched && !watched->IsSimFlagSet(FiSim::kDestroyed);
}

void icDirector::BeginCutscene() {
    if (m_mode == MODE_CUTSCENE)
        return;
    // Read before ChangeMode overwrites it. At the end of play ChangeMode refuses, and the pilot's
    // input is left alone.
    const eMode before = m_mode;
    if (!ChangeMode(MODE_CUTSCENE, true))
        return;
    m_mode_before_cutscene = before;
    if (icPlayerPilot* pilot = icPlayerPilot::Instance()) {
        pilot->DisableInput(true);
        pilot->Reset(true);
    }
    m_fade = m_fade_rate = 0;
    SetLocalisedCaption({}, 0);
}

void icDirector::EndCutscene() {
    if (m_mode != MODE_CUTSCENE)
        return;
    if (icPlayerPilot* pilot = icPlayerPilot::Instance())
        pilot->DisableInput(false);
    m_fade = m_fade_rate = 0;
    // Returning to player mode first restores the player's earlier camera; the next call then
    // replaces it with the cockpit if that camera can shoot.
    ChangeMode(MODE_PLAYER, true);
    ChangeCamera(CAM_INTERNAL_COCKPIT);
}

// The sheet's flag stops the count, so the sheet is brought up once whether the time or the player
// asked for it.
void icDirector::TickEndView(float seconds) {
    if (m_mode != MODE_END || m_score_sheet_shown)
        return;
    m_end_seconds += seconds;
    if (m_end_seconds >= kEndViewSeconds)
        ShowScoreSheet();
}

void icDirector::ShowScoreSheet() {
    IHUDChangeToScoreSheet();
    m_score_sheet_shown = true;
    // The sheet says itself how to go on.
    SetLocalisedCaption({}, 0);
}

// The flag lets both calls be repeated without harm: the listener is added once and removed once,
// with the same function and pointer.
void icDirector::InstallEndListener() {
    if (m_end_listener)
        return;
    FcRegistry::Instance().MessageListenerAdd(&EndListener, this);
    m_end_listener = true;
}

void icDirector::RemoveEndListener() {
    if (!m_end_listener)
        return;
    FcRegistry::Instance().MessageListenerRemove(&EndListener, this);
    m_end_listener = false;
}

bool icDirector::EndListener(FcPtr<FmBase> message, FcObject* target, void* user_data) {
    auto* director = static_cast<icDirector*>(user_data);
    if (target == director)
        director->OnMessage(std::move(message));
    // Quitting and screenshots still work while the end of play holds the keys.
    return FIsAlwaysHeard(target);
}
