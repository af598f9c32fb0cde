#pragma once

#include "engine/frame/script/Natives.h"

// The native package "Gui", through which the game's script packages run the menus. Its natives lie in several
// files, each adding its own to the one package object that this module declares:
//
//     MovieNatives.cpp    hand the PDA a movie to play in place of its own interviews, or none
//     ScreenNatives.cpp   push, replace, overlay and pop screens by class name, and quit the game
//     WindowNatives.cpp   build the windows of the current screen: texts, buttons, fonts and focus
//
// A window is named by its object identifier, 0 meaning the current screen's top window. A native that cannot do
// what it is asked (no game, no screen, no such window) does nothing and answers false or 0.

/// The package object, alive as long as the module is loaded.
FcPackage& GuiPackage();
