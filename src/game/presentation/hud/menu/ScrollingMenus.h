#pragma once

#include <vector>

#include "game/presentation/hud/menu/MenuActions.h"

/// A level that offers one of a list of choices at a time, in the slot away from its parent, with arrows above
/// and below to scroll through the list. Entering it starts at the first choice.
class iiHUDScrollingMenu : public icHUDSubmenuNode {
public:
    uint32_t Choice() const { return m_choice; }
    uint32_t ChoiceCount() const { return uint32_t(m_choices.size()); }
    /// The slot of the way back, which holds a close action until the tree links it to the parent.
    uint32_t ParentSlot() const { return m_parent_slot; }

    /// Starts at the first choice and becomes current.
    void Activate() override;
    /// Up and down scroll; the other commands are the directional step.
    void Command(uint32_t command) override;

protected:
    iiHUDScrollingMenu(FcString caption_key, uint32_t choice_slot, uint32_t parent_slot);
    void AddChoice(FcPtr<iiHUDMenuNode> choice) { m_choices.push_back(std::move(choice)); }
    /// Fills the slots from the choice.
    virtual void Arrange();

    uint32_t m_choice = 0;
    uint32_t m_choice_slot = SL_Left;
    uint32_t m_parent_slot = SL_Right;
    std::vector<FcPtr<iiHUDMenuNode>> m_choices;
    FcPtr<iiHUDMenuNode> m_previous;
    FcPtr<iiHUDMenuNode> m_next;
};

/// The autopilot's modes; while the autopilot is engaged it offers only to disengage.
class icHUDAutopilotMenu : public iiHUDScrollingMenu {
public:
    icHUDAutopilotMenu();

protected:
    void Arrange() override;

private:
    FcPtr<iiHUDMenuNode> m_disengage;
};

/// Orders to the player's wingmen, through their script.
class icHUDWingmenMenu : public iiHUDScrollingMenu {
public:
    icHUDWingmenMenu();
};

/// Orders to the fighters that the player's ship carries, through the wingmen's script.
class icHUDFightersMenu : public iiHUDScrollingMenu {
public:
    icHUDFightersMenu();
};
