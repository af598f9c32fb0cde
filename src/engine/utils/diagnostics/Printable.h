#pragma once

#include <span>

/// Whether a Latin-1 character acts rather than shows: the C0 controls, DEL and the C1 controls. The letters and
/// signs from 0xA0 up are text like any other.
bool FIsControlCharacter(unsigned char c);

/// Turns each control character of the text into '?', in place, so that words from another machine can neither
/// break a trace line into lines of their own making nor act on the terminal that shows it.
void FDebugMakePrintable(std::span<char> text);
