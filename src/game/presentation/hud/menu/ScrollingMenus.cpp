/*
 * Offers a list of choices one at a time inside a menu level that has only four directions. The
 * constructors fill the list; after that an index into it decides what lies in the slots. Entering
 * the level resets the index, a command moves it or takes a directional step, and Arrange then
 * refills the arrow and choice slots to match, leaving the way back alone. The autopilot's version
 * puts a single choice in place of the list while the autopilot is engaged.
 */
#include "game/presentation/hud/menu/ScrollingMenus.h"

#include "game/presentation/hud/core/HUD.h"
#include "game/presentation/hud/toolkit/HUDElement.h"

namespace {

icPlayerPilot* PlayerPilot() {
    return dynamic_cast<icPlayerPilot*>(iiSim::PlayerPilot());
}

struct sOrder {
    const char* key;
    const char* function;
};

constexpr sOrder kWingmenOrders[] = {
    {"hud_menu_wingmen_report", "iwingmen.ReportStatus"},
    {"hud_menu_wingmen_defend_player", "iwingmen.DefendPlayer"},
    {"hud_menu_wingmen_attack_target", "iwingmen.AttackTarget"},
    {"hud_menu_wingmen_defend_target", "iwingmen.DefendTarget"},
    {"hud_menu_wingmen_dock_to_target", "iwingmen.DockToTarget"},
};

constexpr sOrder kFighterOrders[] = {
    {"hud_menu_tfighters_attach_detach", "iwingmen.TFighterAttachDetach"},
    {"hud_menu_tfighters_attack_target", "iwingmen.TFighterAttackTarget"},
    {"hud_menu_tfighters_fire_at_will", "iwingmen.TFighterFireAtWill"},
    {"hud_menu_tfighters_cease_fire", "iwingmen.TFighterCeaseFire"},
};

struct sMode {
    const char* key;
    uint32_t icon;
    icPlayerPilot::eAutopilot mode;
};

constexpr sMode kAutopilotModes[] = {
    {"hud_menu_autopilot_approach", 21, icPlayerPilot::AP_Approach},
    {"hud_menu_autopilot_formate", 22, icPlayerPilot::AP_Formate},
    {"hud_menu_autopilot_pursuit", 23, icPlayerPilot::AP_MatchVelocity},
    {"hud_menu_autopilot_dock", 24, icPlayerPilot::AP_Dock},
};

}  // namespace

// The two slots must differ from each other and from up and down, which Arrange fills with the
// arrows.
iiHUDScrollingMenu::iiHUDScrollingMenu(FcString caption_key, uint32_t choice_slot, uint32_t parent_slot)
    : icHUDSubmenuNode(std::move(caption_key)),
      m_choice_slot(choice_slot),
      m_parent_slot(parent_slot),
      m_previous(new icHUDArrowAction("hud_menu_prev", iiHUDElement::SP_ArrowUp)),
      m_next(new icHUDArrowAction("hud_menu_next", iiHUDElement::SP_ArrowDown)) {
    SetChild(parent_slot, new icHUDCloseAction);
}

void iiHUDScrollingMenu::Activate() {
    m_choice = 0;
    // The slots are filled before the base makes the node current, so they already match the first
    // choice by then.
    Arrange();
    icHUDSubmenuNode::Activate();
}

void iiHUDScrollingMenu::Command(uint32_t command) {
    if (command == MC_Up || command == MC_Down) {
        const bool up = command == MC_Up;
        // Adding to the index, not subtracting from the count, keeps an empty list from wrapping
        // round. With four choices, index 3 gives 4 < 4, so Down is refused and the index stays.
        const bool can = up ? m_choice > 0 : m_choice + 1 < ChoiceCount();
        if (can)
            m_choice = up ? m_choice - 1 : m_choice + 1;
        iiHUDElement::PlaySound(can ? iiHUDElement::AC_ValidInput : iiHUDElement::AC_InvalidInput);
    } else {
        Step(command);
    }
    // This follows a directional step too, since the action taken may have changed what the menu
    // should offer, such as the autopilot's state.
    Arrange();
}

void iiHUDScrollingMenu::Arrange() {
    SetChild(SL_Up, m_choice > 0 ? m_previous : nullptr);
    SetChild(SL_Down, m_choice + 1 < ChoiceCount() ? m_next : nullptr);
    SetChild(m_choice_slot, m_choice < ChoiceCount() ? m_choices[m_choice] : nullptr);
}

icHUDAutopilotMenu::icHUDAutopilotMenu()
    : iiHUDScrollingMenu("hud_menu_autopilot", SL_Left, SL_Right),
      m_disengage(new icHUDAutopilotAction("hud_menu_autopilot_disengage", 0, icPlayerPilot::AP_Off)) {
    for (const sMode& mode : kAutopilotModes)
        AddChoice(new icHUDAutopilotAction(mode.key, mode.icon, mode.mode));
}

void icHUDAutopilotMenu::Arrange() {
    const icPlayerPilot* pilot = PlayerPilot();
    if (!pilot || !pilot->AutopilotEngaged()) {
        iiHUDScrollingMenu::Arrange();
        return;
    }
    // An engaged autopilot can only be let go.
    SetChild(SL_Up, nullptr);
    SetChild(SL_Down, nullptr);
    // The parent's slot is not touched, so the way back stays.
    SetChild(m_choice_slot, m_disengage);
}

icHUDWingmenMenu::icHUDWingmenMenu() : iiHUDScrollingMenu("hud_menu_wingmen", SL_Right, SL_Left) {
    for (const sOrder& order : kWingmenOrders)
        AddChoice(new icHUDScriptAction(order.key, order.function));
}

icHUDFightersMenu::icHUDFightersMenu() : iiHUDScrollingMenu("hud_menu_tfighters", SL_Left, SL_Right) {
    for (const sOrder& order : kFighterOrders)
        AddChoice(new icHUDScriptAction(order.key, order.function));
}
