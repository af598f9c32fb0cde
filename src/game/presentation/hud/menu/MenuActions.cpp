/*
 * Carries out the menu's choices, mostly by passing an order to the player's pilot. Activating an
 * action runs its own Execute and then closes the menu by clearing the HUD's current node. Toggles
 * build on this: their Execute asks IsOn, sets the opposite through SetOn and refreshes the
 * caption and icon. The pilot and the HUD are looked up anew for each call and may be absent, in
 * which case an order to them does nothing and a toggle reads as off.
 */
#include "game/presentation/hud/menu/MenuActions.h"

#include "engine/frame/script/ScriptEngine.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/presentation/hud/toolkit/HUDElement.h"
#include "game/sims/ship/Ship.h"

namespace {

icPlayerPilot* PlayerPilot() {
    // Gives null both when there is no player pilot and when it is of another type, so every
    // caller tests the result.
    return dynamic_cast<icPlayerPilot*>(iiSim::PlayerPilot());
}

}  // namespace

iiHUDMenuAction::iiHUDMenuAction(FcString caption_key, uint32_t icon, const FcColour& colour)
    : iiHUDMenuNode(std::move(caption_key), true), m_icon(icon), m_colour(colour) {}

iiHUDMenuNode* iiHUDMenuAction::FindNode(const FcString& key, const iiHUDMenuNode* /*skip*/) {
    // An action has no children, so there is nothing to search further and nothing to skip.
    return m_caption_key == key ? this : nullptr;
}

void iiHUDMenuAction::Activate() {
    // Running the action or closing the menu can let go of the node that owns this one; the
    // reference keeps it alive until the function returns.
    const FcPtr<iiHUDMenuNode> keep(this);
    Execute();
    if (icHUD* hud = icHUD::Instance())
        hud->SetCurrentNode(nullptr);
}

icHUDScriptAction::icHUDScriptAction(FcString caption_key, FcString function, uint32_t icon)
    : iiHUDMenuAction(std::move(caption_key), icon, iiHUDElement::kGreen), m_function(std::move(function)) {}

void icHUDScriptAction::Execute() {
    // A missing function is the script engine's to report; the menu closes all the same.
    FcScriptEngine::Instance().CallFunction(m_function);
}

icHUDUndockAction::icHUDUndockAction(FcString caption_key, uint32_t icon)
    : iiHUDMenuAction(std::move(caption_key), icon, iiHUDElement::kGreen) {}

void icHUDUndockAction::Execute() {
    if (icPlayerPilot* pilot = PlayerPilot())
        pilot->RequestUndock();
}

icHUDAutopilotAction::icHUDAutopilotAction(FcString caption_key, uint32_t icon, icPlayerPilot::eAutopilot mode)
    : iiHUDMenuAction(std::move(caption_key), icon, iiHUDElement::kOrange), m_autopilot(mode) {}

void icHUDAutopilotAction::Execute() {
    if (icPlayerPilot* pilot = PlayerPilot())
        pilot->SetAutopilot(m_autopilot);
}

icHUDCloseAction::icHUDCloseAction() : iiHUDMenuAction("hud_menu_cancel", kIcon, FcColour{1, 0, 0}) {}

void icHUDCloseAction::Execute() {
    // Activate clears the node again afterwards, which changes nothing; this makes Execute close
    // the menu when called by itself too.
    if (icHUD* hud = icHUD::Instance())
        hud->SetCurrentNode(nullptr);
}

icHUDArrowAction::icHUDArrowAction(FcString caption_key, uint32_t icon)
    : iiHUDMenuAction(std::move(caption_key), icon, iiHUDElement::kGreen) {}

iiHUDToggleAction::iiHUDToggleAction(FcString on_key, FcString off_key, uint32_t on_icon, uint32_t off_icon)
    : iiHUDMenuAction(off_key, off_icon, iiHUDElement::kGreen),
      m_on_key(std::move(on_key)),
      m_off_key(std::move(off_key)),
      m_on_icon(on_icon),
      m_off_icon(off_icon) {}

void iiHUDToggleAction::Refresh() {
    // The caption names what choosing will do, so the on key is the one that offers to turn the
    // state off.
    const bool on = IsOn();
    m_caption_key = on ? m_on_key : m_off_key;
    m_icon = on ? m_on_icon : m_off_icon;
}

void iiHUDToggleAction::Execute() {
    SetOn(!IsOn());
    // Reads the state back instead of assuming the change took place, since SetOn may have found
    // no pilot.
    Refresh();
}

icHUDRemoteLinkToggle::icHUDRemoteLinkToggle() : iiHUDToggleAction("hud_menu_cancel_link", "hud_menu_remote_link") {}

bool icHUDRemoteLinkToggle::IsOn() const {
    const icPlayerPilot* pilot = PlayerPilot();
    return pilot && pilot->IsRemotePiloting();
}

void icHUDRemoteLinkToggle::SetOn(bool on) {
    icPlayerPilot* pilot = PlayerPilot();
    if (!pilot)
        return;
    // Letting go needs no target, so it is dealt with before the HUD is asked for one.
    if (!on) {
        pilot->SeverRemoteLink();
        return;
    }
    // The target's ship, looked up now: a menu order can come after the world has ticked past the HUD's last
    // update, when this frame's records may point at a ship that is gone.
    const icHUD* hud = icHUD::Instance();
    pilot->RemoteLink(hud ? hud->LastTarget().m_p_ship : nullptr);
}

icHUDFireModeToggle::icHUDFireModeToggle() : iiHUDToggleAction("toggle_fire_mode", "toggle_fire_mode") {}

bool icHUDFireModeToggle::IsOn() const {
    const icPlayerPilot* pilot = PlayerPilot();
    const icShip* ship = pilot ? pilot->Ship() : nullptr;
    // Every mode other than zero counts as on, so several modes share one state here.
    return ship && ship->WeaponLinkingMode() != icShip::eLinkingMode(0);
}

// The argument is ignored, so asking twice for the same state flips the linking twice.
void icHUDFireModeToggle::SetOn(bool /*on*/) {
    if (icPlayerPilot* pilot = PlayerPilot())
        pilot->ToggleWeaponLinking();
}

icHUDZoomToggle::icHUDZoomToggle() : iiHUDToggleAction("hud_menu_zoom_out", "hud_menu_zoom_in") {}

bool icHUDZoomToggle::IsOn() const {
    const icPlayerPilot* pilot = PlayerPilot();
    return pilot && pilot->IsZoomed();
}

void icHUDZoomToggle::SetOn(bool on) {
    if (icPlayerPilot* pilot = PlayerPilot())
        pilot->EnableZoom(on);
}

icHUDAimAssistToggle::icHUDAimAssistToggle()
    : iiHUDToggleAction("hud_menu_toggle_aim_assist", "hud_menu_toggle_aim_assist") {}

bool icHUDAimAssistToggle::IsOn() const {
    const icPlayerPilot* pilot = PlayerPilot();
    return pilot && pilot->AimAssist();
}

void icHUDAimAssistToggle::SetOn(bool on) {
    if (icPlayerPilot* pilot = PlayerPilot())
        pilot->EnableAimAssist(on);
}
