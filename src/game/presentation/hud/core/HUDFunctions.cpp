#include "game/presentation/hud/core/HUDFunctions.h"

#include "engine/utils/object/Class.h"
#include "game/career/Log.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/presentation/hud/elements/Message.h"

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

void IHUDFlashElement(const FcString& class_name) {
    if (icHUD* hud = icHUD::Instance())
        hud->FlashElement(class_name);
}

void IHUDPlayAudioCue(iiHUDElement::eAudioCue cue) {
    iiHUDElement::PlaySound(cue);
}
