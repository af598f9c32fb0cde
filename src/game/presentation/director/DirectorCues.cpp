// What the director does when a sim cues an event: whether the event may cut the running shot, which sims it
// films, and which camera of the event's three shoots it.

#include <cmath>

#include "engine/utils/maths/Random.h"
#include "game/presentation/director/Director.h"
#include "game/presentation/director/cameras/Camera.h"
#include "game/sims/ship/Ship.h"

namespace {

using D = icDirector;
constexpr D::eCamera kDrop = D::CAM_DROP;
constexpr D::eCamera kExternal = D::CAM_EXTERNAL;
constexpr D::eCamera kChase = D::CAM_CHASE;
constexpr D::eCamera kTwoShot = D::CAM_TWO_SHOT;
constexpr D::eCamera kInverseTwoShot = D::CAM_INVERSE_TWO_SHOT;
constexpr D::eCamera kTacticalNoHUD = D::CAM_TACTICAL_NO_HUD;
constexpr D::eCamera kInverseTactical = D::CAM_INVERSE_TACTICAL;
constexpr D::eCamera kConversation = D::CAM_CONVERSATION;
constexpr D::eCamera kNoHUD = D::CAM_INTERNAL_NO_HUD;
// This is the capsule orbit; ChangeCamera refuses CAM_ORBIT, so that slot would never be cut to
// from the table.
constexpr D::eCamera kOrbit = D::CAM_CAPSULE_ORBIT;
constexpr D::eCamera kCapsuleDrop = D::CAM_CAPSULE_DROP;

}  // namespace

// Rows stand in eEvent order, since Cue indexes by the event's value. Row 12, EV_KILLED, offers
// external, drop and chase at priority 6 for a nominal 4 s. Row 0 describes the state with no
// shot: its priority of 0 lets any real cue in.
const std::array<icDirector::sEventResponse, icDirector::EV_COUNT> icDirector::m_responses = {{
    {{kDrop, kDrop, kDrop}, 0, 0.0f, false, false},
    {{kExternal, kChase, kDrop}, 1, 5.0f, false, false},
    {{kDrop, kDrop, kTwoShot}, 7, 7.0f, true, false},
    {{kDrop, kExternal, kTwoShot}, 7, 7.0f, true, false},
    {{kTwoShot, kTwoShot, kDrop}, 7, 3.0f, true, false},
    {{kTacticalNoHUD, kTwoShot, kDrop}, 3, 4.0f, false, false},
    {{kTacticalNoHUD, kTwoShot, kInverseTwoShot}, 5, 4.0f, false, false},
    {{kDrop, kTwoShot, kInverseTwoShot}, 3, 4.0f, false, false},
    {{kExternal, kInverseTwoShot, kInverseTactical}, 3, 2.0f, false, false},
    {{kExternal, kInverseTwoShot, kInverseTactical}, 4, 2.5f, false, false},
    {{kExternal, kInverseTwoShot, kInverseTactical}, 4, 2.0f, false, false},
    {{kExternal, kTwoShot, kConversation}, 3, 3.5f, false, false},
    {{kExternal, kDrop, kChase}, 6, 4.0f, false, false},
    {{kChase, kDrop, kDrop}, 6, 4.0f, false, false},
    {{kDrop, kDrop, kDrop}, 6, 4.0f, false, false},
    {{kCapsuleDrop, kCapsuleDrop, kCapsuleDrop}, 7, -2.0f, true, true},
    {{kOrbit, kOrbit, kOrbit}, 8, -0.00001f, true, true},
    {{kNoHUD, kNoHUD, kNoHUD}, 9, 1.0f, true, true},
    {{kOrbit, kDrop, kDrop}, 10, 15.0f, true, false},
}};

void icDirector::Cue(eEvent event, const iiSim& focus, const iiSim* second) {
    if (event < EV_NONE || event >= EV_COUNT || m_mode == MODE_CUTSCENE)
        return;
    // A sequence that took the camera from the player runs its shot to the end.
    if (m_return_to_player && !m_hold)
        return;
    // Both refer to rows of the static table, so `current` still describes the old shot after
    // ChangeMode has cleared m_event.
    const sEventResponse& current = m_responses[m_event];
    const sEventResponse& next = m_responses[event];
    if (current.m_same_focus_only && m_foci[FOCUS_PRIMARY].m_id != focus.ID())
        return;
    if (DeathViewIgnores(focus))
        return;

    if (m_mode == MODE_PLAYER) {
        const icShip* player = PlayerShip();
        if (!next.m_may_start_direction || !player || player != &focus)
            return;
        // Makes Tick give the camera back when the shot's time is up; ChangeMode stores the
        // player's camera for that return.
        m_return_to_player = true;
        ChangeMode(MODE_DIRECTOR, true);
    } else {
        const float nominal = std::abs(current.m_duration);
        // Protects a young shot: with 3.5 s left of a nominal 4, the difference of 0.5 is below
        // the default minimum of 1, so the cue is dropped. A kill or a capsule exit skips this
        // test.
        if (event != EV_KILLED && event != EV_CAPSULE_EXIT && nominal > 0 && nominal - m_cut_time < m_min_cut_time)
            return;
        // An equal priority does not interrupt a timed shot, but a held one gives way to any
        // priority.
        if (!m_hold && next.m_priority <= current.m_priority)
            return;
    }

    // CanShoot judges the foci, so they are set before a camera is tried.
    SetFocus(&focus);
    SetSecondaryFocus(second);

    const int32_t draw = FnRandom::Draw() % 6;
    bool cut = false;
    for (int32_t i = 0; i < 3 && !cut; ++i) {
        // The draw picks where to start and the loop wraps round: a draw of 5 starts at 2 and
        // tries 2, 0, 1. A camera that is already current counts as found and simply runs on.
        const eCamera camera = next.m_cameras[(draw / 2 + i) % 3];
        const iiCamera* slot = m_cameras[camera].get();
        if (slot && slot->CanShoot(m_foci[FOCUS_PRIMARY], m_foci[FOCUS_SECONDARY])) {
            ChangeCamera(camera);
            cut = true;
        }
    }
    if (!cut)
        ChangeCamera(CAM_DROP);

    // The sign of the duration becomes the hold flag and its size the time. A Fraction of 0.25
    // turns 4 s into 3 s, so shots of one kind vary in length.
    m_event = event;
    m_hold = next.m_duration < 0;
    m_cut_time = std::abs(next.m_duration) * (FnRandom::Fraction() + 0.5f);
}
