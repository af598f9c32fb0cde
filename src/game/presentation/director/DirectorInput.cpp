// The director as an input recipient: camera buttons that cycle short lists, the free cameras' axes and mouse,
// the hand-over to automatic direction, the skip of a capsule jump, and the score sheet at the end of play.

#include <cmath>

#include "engine/frame/input/InputMapper.h"
#include "engine/frame/input/InputMessages.h"
#include "engine/utils/native/Time.h"
#include "game/app/screens/SpaceFlightScreen.h"
#include "game/career/Comms.h"
#include "game/presentation/director/Director.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/presentation/hud/core/HUDFunctions.h"
#include "game/presentation/hud/menu/MenuNode.h"
#include "game/sims/ship/Ship.h"
#include "game/world/cluster/CapsuleSpace.h"

namespace {

enum eCommand : uint32_t {
    CMD_INTERNAL = 0,
    CMD_TACTICAL = 1,
    CMD_EXTERNAL = 2,
    CMD_DROP = 3,
    CMD_CYCLE_ALL = 4,
    CMD_PAN = 6,
    CMD_TILT = 7,
    CMD_ROLL = 8,
    CMD_ZOOM = 9,
    CMD_ZOOM_TO_FIT = 10,
    CMD_MOUSE_PAN = 11,
    CMD_MOUSE_TILT = 12,
    CMD_MOUSE_ZOOM = 13,
    CMD_ROLL_MODIFIER = 14,
    CMD_ZOOM_MODIFIER = 15,
    CMD_AUTO_MODE = 16,
    CMD_SKIP = 17,
    CMD_MENU_UP = 18,
    CMD_MENU_DOWN = 19,
};

struct sCommand {
    const char* name;
    uint32_t index;
    uint32_t kinds;
};

constexpr uint32_t kButton = FcInputMapper::PRESSED;
constexpr uint32_t kHeld = FcInputMapper::PRESSED | FcInputMapper::RELEASED;
constexpr uint32_t kRepeated = FcInputMapper::PRESSED | FcInputMapper::REPEAT;

constexpr sCommand kCommands[] = {
    {"icDirector.InternalCamera", CMD_INTERNAL, kButton},
    {"icDirector.ExternalCamera", CMD_EXTERNAL, kButton},
    {"icDirector.TacticalCamera", CMD_TACTICAL, kButton},
    {"icDirector.DropCamera", CMD_DROP, kButton},
    {"icDirector.DevCycleAllCameras", CMD_CYCLE_ALL, kButton},
    {"icDirector.Pan", CMD_PAN, FcInputMapper::AXIS},
    {"icDirector.Tilt", CMD_TILT, FcInputMapper::AXIS},
    {"icDirector.Roll", CMD_ROLL, FcInputMapper::AXIS},
    {"icDirector.Zoom", CMD_ZOOM, FcInputMapper::AXIS},
    {"icDirector.ZoomToFit", CMD_ZOOM_TO_FIT, kButton},
    {"icDirector.MouseDeltaPan", CMD_MOUSE_PAN, FcInputMapper::POSITION},
    {"icDirector.MouseDeltaTilt", CMD_MOUSE_TILT, FcInputMapper::POSITION},
    {"icDirector.MouseDeltaZoom", CMD_MOUSE_ZOOM, FcInputMapper::POSITION},
    {"icDirector.MouseZoomModifier", CMD_ZOOM_MODIFIER, kHeld},
    {"icDirector.MouseRollModifier", CMD_ROLL_MODIFIER, kHeld},
    {"icDirector.Skip", CMD_SKIP, kButton},
    {"icDirector.AutoMode", CMD_AUTO_MODE, kButton},
    {"HUD.MenuUp", CMD_MENU_UP, kRepeated},
    {"HUD.MenuDown", CMD_MENU_DOWN, kRepeated},
};

/// The share of the mouse's zoom that the tilt axis gives while the zoom modifier is held.
constexpr float kModifiedZoomScale = 0.03f;

}  // namespace

void icDirector::RegisterCommands() {
    FcInputMapper& mapper = FcInputMapper::Instance();
    for (const sCommand& command : kCommands)
        mapper.Register(ID(), command.name, command.index, command.kinds);
}

void icDirector::UnregisterCommands() {
    FcInputMapper::Instance().UnregisterRecipient(ID());
}

void icDirector::ResetInput() {
    m_input = m_previous_input = {};
}

void icDirector::DampInput(float seconds, float previous, float& value) {
    const float delta = (value - previous) * m_input_acceleration * seconds;
    float next = previous + delta;
    if (delta > 0 && next > value)
        next = value;
    if (delta <= 0 && next < value)
        next = value;
    if (std::abs(next) < kTolerance)
        next = 0;
    value = next;
}

void icDirector::OnMessage(FcPtr<FmBase> message) {
    if (m_input_released)
        return;
    if (const auto* button = FCast<FmInputButton>(message.Get())) {
        if (button->Event() != 0)
            OnButton(button->Command(), button->Event());
    } else if (const auto* axis = FCast<FmInputAxis>(message.Get())) {
        switch (axis->Command()) {
            case CMD_PAN: m_input.m_pan = axis->Value(); break;
            case CMD_TILT: m_input.m_tilt = axis->Value(); break;
            case CMD_ROLL: m_input.m_roll = axis->Value(); break;
            case CMD_ZOOM: m_input.m_zoom = axis->Value(); break;
            default: break;
        }
    } else if (const auto* position = FCast<FmInputPosition>(message.Get())) {
        const float n = float(position->Value());
        switch (position->Command()) {
            case CMD_MOUSE_PAN:
                (m_roll_modifier ? m_input.m_roll : m_input.m_pan) +=
                    n * (m_roll_modifier ? m_roll_per_mickey : m_pan_per_mickey);
                break;
            case CMD_MOUSE_TILT:
                if (m_zoom_modifier)
                    m_input.m_zoom += n * m_zoom_per_mickey * kModifiedZoomScale;
                else
                    m_input.m_tilt += n * m_tilt_per_mickey;
                break;
            case CMD_MOUSE_ZOOM: m_input.m_zoom += n * m_zoom_per_mickey; break;
            default: break;
        }
    } else {
        FcObject::OnMessage(std::move(message));
        return;
    }

    // Smoothing runs once per message, with the whole frame time.
    const float seconds = FnTimeWin32::GameDeltaTimeSeconds();
    DampInput(seconds, m_previous_input.m_pan, m_input.m_pan);
    DampInput(seconds, m_previous_input.m_tilt, m_input.m_tilt);
    DampInput(seconds, m_previous_input.m_roll, m_input.m_roll);
    DampInput(seconds, m_previous_input.m_zoom, m_input.m_zoom);
    m_previous_input = m_input;
}

void icDirector::OnButton(uint32_t command, uint32_t state) {
    switch (command) {
        case CMD_ROLL_MODIFIER:
        case CMD_ZOOM_MODIFIER: {
            bool& modifier = command == CMD_ROLL_MODIFIER ? m_roll_modifier : m_zoom_modifier;
            if (state & FcInputMapper::PRESSED)
                modifier = true;
            else if (state & FcInputMapper::RELEASED)
                modifier = false;
            break;
        }
        case CMD_AUTO_MODE:
            if (m_mode == MODE_PLAYER && ChangeMode(MODE_DIRECTOR, true)) {
                SetFocus(PlayerShip());
                SetSecondaryFocus(nullptr);
                ChangeCamera(CAM_DROP);
            }
            break;
        case CMD_SKIP:
            if (m_mode == MODE_END) {
                if (!m_score_sheet_shown) {
                    ShowScoreSheet();
                } else {
                    QuitToPDA();
                }
            } else if (icCapsuleSpace* capsule = icCapsuleSpace::Instance()) {
                // Outside the end of play, Skip cuts a capsule-jump sequence short.
                capsule->Skip();
            }
            break;
        case CMD_MENU_UP:
        case CMD_MENU_DOWN:
            // At the end of play the score sheet is paged with the menu's directions, which reach only the director.
            if (m_mode == MODE_END && m_score_sheet_shown) {
                if (icHUD* hud = icHUD::Instance())
                    hud->MenuCommand(command == CMD_MENU_UP ? iiHUDMenuNode::MC_Up : iiHUDMenuNode::MC_Down);
            }
            break;
        default: break;
    }
    if (command <= CMD_CYCLE_ALL)
        CycleCamera(command);
}

void icDirector::CycleCamera(uint32_t button) {
    // While a network game's player waits for the next life, the camera stays on whoever shot him down, as it does
    // at the end of play: his own cameras would show a wreck, and the wait would go unsaid.
    if (m_mode == MODE_CUTSCENE || m_mode == MODE_END || m_death_view)
        return;
    if (m_mode == MODE_DIRECTOR && !ChangeMode(MODE_PLAYER, true))
        return;
    const FcArray<eCamera>& own = m_camera_lists[button];
    for (uint32_t list = button == CMD_CYCLE_ALL ? uint32_t(CMD_CYCLE_ALL) : 0; list < kCameraLists; ++list) {
        const FcArray<eCamera>& cameras = m_camera_lists[list];
        for (uint32_t i = 0; i < cameras.Count(); ++i) {
            if (cameras[i] != m_camera)
                continue;
            ChangeCamera(list == button ? cameras[(i + 1) % cameras.Count()] : own[0]);
            return;
        }
    }
    ChangeCamera(own[0]);
}

void icDirector::QuitToPDA() {
    RemoveEndListener();
    if (icComms* comms = icComms::Instance())
        comms->AbortEnd();
    m_input_released = true;
    ResetInput();

    // The in-flight screen knows where each kind of game goes back to; a network game has no master screen.
    icSpaceFlightScreenOverlay::QuitToPDA();
}
