#pragma once

#include "engine/gui/windows/Cursor.h"
#include "engine/gui/windows/Pointer.h"

/// The one mouse: a pointer that listens to the input, and a cursor that follows it. A screen that uses it ticks it
/// before its windows and renders it after them.
class FcMouse {
public:
    /// The input mapper must have its scheme by now. Replaces any mouse there is.
    static void Create();
    static void Destroy();
    /// Null before Create and after Destroy.
    static FcMouse* Instance() { return m_p_instance; }

    void Tick();
    /// Draws the cursor. It restores the transform, the camera and the viewport, but not the polygon state.
    void Render() const;

    FcCursor& Cursor() { return m_cursor; }
    FcPointer& Pointer() { return m_pointer; }

    static FcMouse* m_p_instance;

protected:
    FcMouse() { m_pointer.Get(); }

    static void SetInstance(FcMouse* mouse) { m_p_instance = mouse; }

private:
    FcCursor m_cursor;
    FcPointer m_pointer;
};
