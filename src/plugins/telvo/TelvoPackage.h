#pragma once

#include "engine/frame/script/Natives.h"

// The native package "Telvo", through which the game's script packages drive play. Its natives lie in several
// files, each adding its own to the one package object that this module declares:
//
//     ServerProcess.cpp   start and stop the dedicated server program, and whether this client wants the next map
//     ClientNatives.cpp   what the game client knows: how the game ended, the counts and the player's statistics
//     ActNatives.cpp      what a story needs: ships, factions and their feelings, orders, the end of the player
//
// Sims and factions are named by their object identifiers. A native that cannot do what it is asked does nothing
// and answers false or 0.

/// The package object, alive as long as the module is loaded.
FcPackage& TelvoPackage();
