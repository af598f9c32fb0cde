#pragma once

class FcWindow;

// The little that every window has to know of the controls it may sit in. Defined with the controls.

/// Whether the window, which may be null, is a list box.
bool FIsListBox(const FcWindow* window);
/// Gives the window's parent the same selection, if the parent is a static window.
void FSelectEnclosingLabel(FcWindow& window, bool selected);
/// Tells the list box that the window lies in, if there is one, that the window has gained or lost the focus.
void FNoteFocusInListBox(FcWindow& window, bool focused);
/// Does nothing unless the window is a list box.
void FFocusLastListEntry(FcWindow& window);
