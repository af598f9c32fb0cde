// The two trees of the HUD's menu: the main one, and a smaller one while the player flies another ship by remote
// link. They share their page nodes; every other node belongs to one tree.

#include "engine/utils/object/Registry.h"
#include "game/presentation/hud/core/ElementBases.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/presentation/hud/menu/ScrollingMenus.h"

namespace {

using eSlot = iiHUDMenuNode::eSlot;

/// The first live page of that class, bound to a new node; null when there is none.
FcPtr<iiHUDMenuNode> PageNode(const char* class_name) {
    const FcClass* record = FcRegistry::Instance().ClassFromName(class_name);
    if (!record)
        return nullptr;
    for (auto it = record->InstanceIterator(); !it.IsDone(); it.Next()) {
        if (auto* page = FCast<iiHUDMenuElement>(it.Value()))
            return FcPtr<iiHUDMenuNode>(new icHUDPageNode(*page));
    }
    return nullptr;
}

struct sPages {
    FcPtr<iiHUDMenuNode> engineering = PageNode("icHUDEngineering");
    FcPtr<iiHUDMenuNode> starmap = PageNode("icHUDStarmap");
    FcPtr<iiHUDMenuNode> log = PageNode("icHUDLog");
    FcPtr<iiHUDMenuNode> score = PageNode("icHUDScore");
    FcPtr<iiHUDMenuNode> objectives = PageNode("icHUDObjectives");
};

/// Hangs the child in the slot and gives it the way back in the opposite one.
void Link(icHUDSubmenuNode& parent, uint32_t slot, const FcPtr<icHUDSubmenuNode>& child, uint32_t back_slot) {
    parent.SetChild(slot, child);
    child->SetBackLink(back_slot, &parent);
}

/// A scrolling menu's way back replaces the close action it was made with.
void LinkScrolling(icHUDSubmenuNode& parent, uint32_t slot, const FcPtr<iiHUDScrollingMenu>& menu) {
    parent.SetChild(slot, menu);
    menu->SetBackLink(menu->ParentSlot(), &parent);
}

FcPtr<icHUDSubmenuNode> Level(const char* key) {
    return new icHUDSubmenuNode(key);
}

/// "hud_menu_nav": the star map, undocking and the autopilot.
FcPtr<icHUDSubmenuNode> Navigation(const FcPtr<iiHUDMenuNode>& starmap) {
    FcPtr<icHUDSubmenuNode> nav = Level("hud_menu_nav");
    nav->SetChild(eSlot::SL_Up, starmap);
    nav->SetChild(eSlot::SL_Down, new icHUDUndockAction("hud_menu_undock"));
    LinkScrolling(*nav, eSlot::SL_Left, new icHUDAutopilotMenu);
    return nav;
}

/// "hud_menu_wep": the pilot's aiming and firing toggles.
FcPtr<icHUDSubmenuNode> Weapons() {
    FcPtr<icHUDSubmenuNode> wep = Level("hud_menu_wep");
    wep->SetChild(eSlot::SL_Up, new icHUDZoomToggle);
    wep->SetChild(eSlot::SL_Down, new icHUDAimAssistToggle);
    wep->SetChild(eSlot::SL_Right, new icHUDFireModeToggle);
    return wep;
}

}  // namespace

void icHUD::BuildMenu() {
    const sPages pages;
    constexpr uint32_t up = eSlot::SL_Up, down = eSlot::SL_Down, left = eSlot::SL_Left, right = eSlot::SL_Right;

    FcPtr<icHUDSubmenuNode> main = Level("hud_menu_menu");
    main->SetChild(up, pages.engineering);
    Link(*main, left, Navigation(pages.starmap), right);
    Link(*main, right, Weapons(), left);
    FcPtr<icHUDSubmenuNode> cmd = Level("hud_menu_cmd");
    Link(*main, down, cmd, up);
    cmd->SetChild(right, new icHUDRemoteLinkToggle);
    FcPtr<icHUDSubmenuNode> doc = Level("hud_menu_doc");
    Link(*cmd, left, doc, right);
    doc->SetChild(up, pages.log);
    doc->SetChild(down, pages.score);
    doc->SetChild(left, pages.objectives);
    // The comms level orders wingmen and T-fighters and calls Tovik, none of whom fly in this game: it is left out.
    m_p_main_root = main;

    FcPtr<icHUDSubmenuNode> remote = Level("hud_menu_menu");
    Link(*remote, left, Navigation(nullptr), right);
    Link(*remote, right, Weapons(), left);
    FcPtr<icHUDSubmenuNode> remote_cmd = Level("hud_menu_cmd");
    Link(*remote, down, remote_cmd, up);
    remote_cmd->SetChild(down, pages.objectives);
    remote_cmd->SetChild(left, pages.log);
    remote_cmd->SetChild(right, new icHUDRemoteLinkToggle);
    m_p_remote_root = remote;
}
