/*
 * Takes plain windows and finds out by cast or lookup whether a list box or static window is
 * concerned, leaving others alone.
 */
#include "engine/gui/windows/ControlHooks.h"

#include "engine/gui/controls/ListBox.h"
#include "engine/gui/controls/StaticWindow.h"

bool FIsListBox(const FcWindow* window) {
    return FCast<FcListBox>(window) != nullptr;
}

void FSelectEnclosingLabel(FcWindow& window, bool selected) {
    if (FcStaticWindow* label = FCast<FcStaticWindow>(window.Parent()))
        label->SetSelected(selected);
}

void FNoteFocusInListBox(FcWindow& window, bool focused) {
    FcListBox* list_box = nullptr;
    if (int32_t index = 0; FcListBox::IsWindowInListBox(&window, &list_box, index))
        list_box->SetFocusedEntry(focused ? index : FcListBox::kNoEntry);
}

void FFocusLastListEntry(FcWindow& window) {
    // The count is made signed before the subtraction, so an empty list gives -1 and not a huge
    // number.
    if (FcListBox* list_box = FCast<FcListBox>(&window))
        list_box->SetFocusedEntry(static_cast<int32_t>(list_box->NumEntries()) - 1);
}
