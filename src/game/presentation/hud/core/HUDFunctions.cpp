/*
 * Passes requests from outside on to the HUD, looking up the live instance on each call that needs
 * it rather than keeping a pointer. The score sheet, the edit box and the named pages are found by
 * class name through the registry, and a request ends quietly if its target is not found. Printed
 * text takes another way: it goes to the career log, and the HUD is only asked whether it exists.
 */
#include "game/presentation/hud/core/HUDFunctions.h"

#include "engine/utils/object/Class.h"
#include "engine/utils/object/Registry.h"
#include "game/career/Log.h"
#include "game/presentation/director/Director.h"
#include "game/presentation/hud/core/ElementBases.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/presentation/hud/elements/Message.h"
#include "game/presentation/hud/menu/MenuNode.h"

// A lock also stops the idle time-out in icHUD::UpdateMenu, so a menu left open at its root stays
// open.
void IHUDLockMenu(bool locked) {
    if (icHUD* hud = icHUD::Instance())
        hud->LockMenu(locked);
}

void IHUDPrint(const FcString& text) {
    if (!icHUD::Instance())
        return;
    if (icLog* log = icLog::Instance())
        log->LogEvent(icLog::E_ScriptEvent, text);
}

void IHUDSetPrompt(const FcString& first_key, const FcString& second_key, const bool& important) {
    icHUD* hud = icHUD::Instance();
    if (!hud)
        return;
    if (auto* message = static_cast<icHUDMessage*>(hud->FindElement(icHUDMessage::StaticClassID())))
        message->SetPrompt(first_key, second_key, important);
}

// icHUD::DrawElement compares the name with the element's own class name, so a base class's name
// does not flash its derived elements.
void IHUDFlashElement(const FcString& class_name) {
    if (icHUD* hud = icHUD::Instance())
        hud->FlashElement(class_name);
}

void IHUDPlayAudioCue(iiHUDElement::eAudioCue cue) {
    iiHUDElement::PlaySound(cue);
}

namespace {

// False for a name the registry does not know; derived classes match too.
bool IsOf(const FcObject& object, const char* class_name) {
    const FcClass* record = FcRegistry::Instance().ClassFromName(class_name);
    return record && object.IsKindOf(record);
}

/// What a page is called, by its class; the first class that matches names it.
struct sPageName {
    const char* class_name;
    const char* name;
};
// Since derived classes match, one would have to stand before its base here to get a name of its
// own.
constexpr sPageName kPageNames[] = {
    {"icHUDStarmap", "hud_menu_map"},           {"icHUDEngineering", "hud_menu_eng"},   {"icHUDLog", "hud_menu_log"},
    {"icHUDObjectives", "hud_menu_objectives"}, {"icHUDScore", "hud_menu_score_table"},
};

/// The cameras from inside the ship, from which the player may type.
constexpr icDirector::eCamera kTypingCameras[] = {icDirector::CAM_INTERNAL_COCKPIT, icDirector::CAM_INTERNAL_NO_COCKPIT,
                                                  icDirector::CAM_ARCADE};

}  // namespace

// The table comes before the caption because a page may blank its node's caption, as the star map
// does. A page not listed falls back to that caption.
FcString IHUDMenuFocusName() {
    const icHUD* hud = icHUD::Instance();
    if (!hud)
        return {};
    if (const iiHUDMenuElement* page = hud->Page()) {
        for (const sPageName& entry : kPageNames) {
            if (IsOf(*page, entry.class_name))
                return entry.name;
        }
    }
    const iiHUDMenuNode* node = hud->CurrentNode();
    return node ? node->CaptionKey() : FcString();
}

void IHUDGiveEditBoxControl(const FcString& text) {
    icHUD* hud = icHUD::Instance();
    if (!hud)
        return;
    // Without a director the camera is not checked and the request goes through.
    if (const icDirector* director = icDirector::Instance()) {
        if (std::ranges::find(kTypingCameras, director->Camera()) == std::end(kTypingCameras))
            return;
    }
    const uint32_t id = FcRegistry::Instance().IDFromName("icHUDEditBoxElement");
    // An id of 0 counts as an unknown class, and no element is looked for.
    if (auto* edit_box = FCast<iiHUDOverlayElement>(id != 0 ? hud->FindElement(id) : nullptr))
        edit_box->TakeKeyboard(text);
}

void IHUDChangeToScoreSheet() {
    icHUD* hud = icHUD::Instance();
    if (!hud)
        return;
    auto* score = FCast<iiHUDMenuElement>(hud->FindElement(FcRegistry::Instance().IDFromName("icHUDScore")));
    // OpenPage works through the page's node, so a sheet without one cannot be opened.
    if (!score || !score->Node())
        return;
    // As its key opens it: a sheet that comes up over the flight closes again with that key, and does not leave
    // the menu open at its root behind it.
    hud->OpenPage(*score);
}

void IHUDSetMenuNodeEnabled(const FcString& key, bool enabled) {
    if (icHUD* hud = icHUD::Instance())
        hud->SetMenuNodeEnabled(key, enabled);
}
