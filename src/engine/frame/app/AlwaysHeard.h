#pragma once

class FcObject;

/// Whether messages to the target must get through whatever holds the input: the application's own commands
/// (quitting) and the graphics device's screenshot. Registry listeners that keep the input from the rest of the game,
/// such as a pause or the end of play, let these pass.
bool FIsAlwaysHeard(const FcObject* target);
