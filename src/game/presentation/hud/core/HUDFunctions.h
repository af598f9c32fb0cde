#pragma once

#include "engine/utils/text/String.h"
#include "game/presentation/hud/toolkit/HUDElement.h"

// What code that does not hold the HUD may ask of it: the game client, the director and the natives of script
// packages. Each works on the live HUD and does nothing without one, except IHUDPlayAudioCue, which needs only the
// shared sounds.

/// While true, menu commands are ignored.
void IHUDLockMenu(bool locked);
/// Puts the text in the event log as a script's line, which the HUD then shows as a message.
void IHUDPrint(const FcString& text);
/// Shows the texts of the two keys as the prompt of the first message element.
void IHUDSetPrompt(const FcString& first_key, const FcString& second_key, const bool& important);
/// Elements of that class flash for a while.
void IHUDFlashElement(const FcString& class_name);
void IHUDPlayAudioCue(iiHUDElement::eAudioCue cue);
/// What the menu shows: the page's name while a page is up, else the current node's caption key; empty while
/// the menu is closed.
FcString IHUDMenuFocusName();
/// Opens the edit box with that text, while the player looks from inside the ship.
void IHUDGiveEditBoxControl(const FcString& text);
/// Shows the score sheet, opening the menu for it.
void IHUDChangeToScoreSheet();
/// Enables or disables the node of the main menu tree with that caption key.
void IHUDSetMenuNodeEnabled(const FcString& key, bool enabled);
