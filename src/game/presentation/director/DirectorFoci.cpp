// How the director chooses what it films each frame: the foci from the player's ship and target, or the busiest
// ship near the camera, kept up to date from their sims; and the cameras that film them.

#include <algorithm>
#include <cmath>

#include "engine/graphics/scene/SceneNode.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/sim/world/World.h"
#include "game/career/Comms.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/presentation/director/Director.h"
#include "game/presentation/director/cameras/Camera.h"
#include "game/sims/ship/Ship.h"

namespace {

// The foci keep ids rather than pointers, so each use looks the sim up afresh. Id 0 stands for no
// sim, and callers must expect null.
const iiSim* FindSim(uint32_t id) {
    return id ? FFind<iiSim>(id) : nullptr;
}

}  // namespace

const icShip* icDirector::PlayerShip() {
    return iiSim::PlayerShip();
}

const iiSim* icDirector::PlayerTarget(bool& changed) {
    const icPlayerContactList* contacts = icPlayerContactList::Instance();
    changed = contacts && contacts->PlayerChangedTarget();
    const icContact* target = contacts ? contacts->Target() : nullptr;
    return target ? FindSim(target->sim) : nullptr;
}

// A call with the sim already in focus ends early, so ChooseFoci can call this each frame without
// raising CHANGED_FOCUS again and recutting the shot. Only the id and name are set here;
// UpdateFoci fills in position, radius and motion, and has to run before UpdateCameras cuts to the
// new sim.
void icDirector::SetFocus(const iiSim* sim) {
    sFocus& focus = m_foci[FOCUS_PRIMARY];
    const uint32_t id = sim ? sim->ID() : 0;
    if (id == focus.m_id)
        return;
    // UpdateFoci writes the hide channel of the current primary focus only, so a ship hidden for a
    // cockpit view would stay hidden once the focus left it.
    if (const iiSim* old = FindSim(focus.m_id); old && old->Avatar())
        old->Avatar()->SetChannelValue(kHideChannel, 0);
    focus.m_id = id;
    if (sim) {
        if (sim->Avatar())
            sim->Avatar()->AddChannel(kHideChannel, 0);
        focus.m_name = FcLocalisedText::Instance().Field(sim->Name());
    } else {
        focus.m_name = m_texts[TEXT_UNKNOWN_FOCUS];
    }
    m_changes.Set(CHANGED_FOCUS);
}

void icDirector::SetSecondaryFocus(const iiSim* sim) {
    sFocus& focus = m_foci[FOCUS_SECONDARY];
    const uint32_t id = sim ? sim->ID() : 0;
    if (id == focus.m_id)
        return;
    focus.m_id = id;
    focus.m_name = sim ? FcLocalisedText::Instance().Field(sim->Name()) : m_texts[TEXT_UNKNOWN_FOCUS];
    m_changes.Set(CHANGED_SECONDARY);
}

void icDirector::ChooseFoci() {
    const iiSim* speaker = nullptr;
    if (const icComms* comms = icComms::Instance(); comms && comms->IsInConversation())
        speaker = FindSim(comms->ConversationSimID());
    // Both view foci get a bare id, with no name and no change flag, so setting them causes no
    // recut.
    m_foci[FOCUS_SPEAKER_VIEW].m_id = speaker ? speaker->ID() : 0;

    bool changed_target = false;
    const iiSim* target = PlayerTarget(changed_target);
    m_foci[FOCUS_TARGET_VIEW].m_id = target && target->IsSimFlagSet(kTargetViewSimFlag) ? target->ID() : 0;

    switch (m_mode) {
        case MODE_PLAYER:
            SetFocus(PlayerShip());
            // Under a camera without CF_PLAYER_VIEW the secondary focus keeps its sim until the
            // player picks another target; with the flag it follows the target each frame.
            if (changed_target || CameraFlags().IsSet(CF_PLAYER_VIEW))
                SetSecondaryFocus(target);
            break;
        case MODE_DIRECTOR:
        case MODE_END:
            if (m_event == EV_NONE)
                IdleChoice();
            break;
        case MODE_CUTSCENE: break;
    }
}

void icDirector::IdleChoice() {
    // At the end of play, and while a network game's player waits for the next life, the camera stays on whoever
    // won, as long as it flies, and then on the wreck.
    if (m_mode == MODE_END || m_death_view) {
        const iiSim* end_focus = FindSim(m_end_focus);
        if (end_focus && !end_focus->IsSimFlagSet(FiSim::kDestroyed)) {
            Cue(EV_IDLE, *end_focus, nullptr);
            return;
        }
    }
    const FcWorld* world = FcWorld::ActiveWorld();
    const iiSim* winner = nullptr;
    if (world) {
        const float range = world->RenderingRange() / 2;
        float best = 0;
        for (FiSim* sim : world->Sims()) {
            const auto* ship = FCast<icShip>(sim);
            if (!ship || ship->SensorType() != iiSim::eSensorType(kShipSensorType))
                continue;
            const FcVector d(ship->Position() - world->GraphicsFocus());
            // The box test comes before the sphere: with a range of 1000, an offset of (900, 900,
            // 0) passes on each axis but fails on the square, 1,620,000 against 1,000,000.
            if (std::abs(d.x) > range || std::abs(d.y) > range || std::abs(d.z) > range ||
                d.LengthSquared() > range * range)
                continue;
            const iiPilot::sYoke& yoke = ship->Yoke();
            // Turning counts half as much as lateral input: yaw 0.4 and pitch 0.2 with a lateral z
            // of 1.0 score 0.3 + 1.0 = 1.3.
            const float score = (yoke.angular.yaw + yoke.angular.pitch + yoke.angular.roll) / 2 + yoke.lateral.x +
                                yoke.lateral.y + yoke.lateral.z;
            // The bar starts at 0 and the test is strict, so a ship with idle controls cannot win,
            // and a tie stays with the ship found first.
            if (score > best) {
                best = score;
                winner = ship;
            }
        }
    }
    if (!winner)
        winner = PlayerShip();
    if (winner)
        Cue(EV_IDLE, *winner, nullptr);
}

void icDirector::CueEndView() {
    const icShip* player = PlayerShip();
    WatchKiller(player ? player->LastAggressor(false) : 0);
}

void icDirector::WatchKiller(uint32_t killer_id) {
    const icShip* player = PlayerShip();
    const iiSim* killer = FindSim(killer_id);
    // A missile or a turret is filmed as the ship it belongs to.
    if (killer && killer->StrongRoot())
        killer = FCast<iiSim>(killer->StrongRoot());
    // The step to the root is done by now, so a player hit by his own missile counts as his own
    // killer. That case, and an unknown killer, leave the focus on the player; with no player ship
    // either, it is 0 and IdleChoice looks for a busy ship.
    m_end_focus = killer && killer != player ? killer->ID() : player ? player->ID() : 0;
}

void icDirector::UpdateFoci(float seconds) {
    if (const iiSim* focus = FindSim(m_foci[FOCUS_PRIMARY].m_id); focus && focus->Avatar())
        focus->Avatar()->SetChannelValue(kHideChannel, CameraFlags().IsSet(CF_HIDE_FOCUS) ? 1.0f : 0.0f);

    for (sFocus& focus : m_foci) {
        if (const iiSim* sim = FindSim(focus.m_id)) {
            focus.m_radius = std::max(sim->Radius(), kMinFocusRadius);
            focus.m_position = sim->Position();
            focus.m_velocity = sim->Velocity();
            focus.m_orientation = sim->OrientationMatrix();
            focus.m_quaternion = sim->Orientation();
            focus.m_lost = false;
            focus.m_lost_time = 0;
        } else {
            // A sim that cannot be found coasts on its last velocity: 200 along z for 0.05 s moves
            // the focus by 10. Its radius and orientation keep their last values.
            focus.m_position += FcGenericVector<double>(focus.m_velocity * seconds);
            focus.m_lost = true;
            focus.m_lost_time = kLostFocusTime;
        }
        if (focus.m_lost) {
            focus.m_lost_time -= seconds;
            if (focus.m_lost_time < 0) {
                focus.m_id = 0;
                focus.m_lost = false;
                focus.m_lost_time = 0;
            }
        }
    }
}

void icDirector::ChooseCamera() {
    if (m_mode == MODE_CUTSCENE)
        return;
    const iiCamera* camera = m_cameras[m_camera].get();
    if (camera && camera->CanShoot(m_foci[FOCUS_PRIMARY], m_foci[FOCUS_SECONDARY]))
        return;
    ChangeCamera(m_mode == MODE_PLAYER ? CAM_INTERNAL_COCKPIT : CAM_DROP);
}

void icDirector::UpdateCameras(float seconds) {
    const sFocus& primary = m_foci[FOCUS_PRIMARY];
    const sFocus& secondary = m_foci[FOCUS_SECONDARY];
    if (m_changes.Bits() != 0) {
        if (m_changes.IsSet(CHANGED_CAMERA) && m_cameras[m_camera])
            m_cameras[m_camera]->Cut(primary, secondary);
        // The whole set is checked, not just the current camera, because the others are updated
        // below as well and would otherwise carry on a shot of the previous sim.
        for (auto& camera : m_cameras) {
            if (!camera)
                continue;
            const FcFlags flags = camera->Flags();
            if ((flags.IsSet(CF_RECUT_ON_FOCUS) && m_changes.IsSet(CHANGED_FOCUS)) ||
                (flags.IsSet(CF_RECUT_ON_SECONDARY) && m_changes.IsSet(CHANGED_SECONDARY)))
                camera->Cut(primary, secondary);
        }
        m_changes.Clear();
    }

    // A four-second change has a rate of 0.25, so a frame of 0.1 s adds 0.025; the clamp at 1
    // holds the final angle.
    if (m_fov_override)
        m_fov_progress = std::clamp(m_fov_progress + seconds * m_fov_rate, 0.0f, 1.0f);

    if (seconds > 0) {
        if (iiCamera* camera = m_cameras[m_camera].get())
            camera->Update(seconds, primary, secondary, m_mode == MODE_PLAYER ? &m_input : nullptr);
        for (uint32_t slot = 0; slot < CAM_COUNT; ++slot) {
            iiCamera* camera = m_cameras[slot].get();
            if (!camera || slot == uint32_t(m_camera))
                continue;
            // The speaker fills both places while this slot is not the current camera; as the
            // current one it gets the ordinary primary and secondary foci above.
            if (slot == CAM_ORBIT)
                camera->Update(seconds, m_foci[FOCUS_SPEAKER_VIEW], m_foci[FOCUS_SPEAKER_VIEW], nullptr);
            else if (slot == CAM_WIDE_ANGLE_ORBIT)
                camera->Update(seconds, primary, m_foci[FOCUS_TARGET_VIEW], nullptr);
            else
                camera->Update(seconds, primary, secondary, nullptr);
        }
    }

    // This follows the player's own ship, even while the camera films another sim.
    if (const icShip* ship = PlayerShip())
        if (FcWorld* world = FcWorld::ActiveWorld())
            world->SetPlayerFocus(ship->Position());
}
