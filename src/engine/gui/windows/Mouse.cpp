/*
 * Owns the one mouse, passes the pointer's axes to the cursor at each tick, and draws the cursor
 * in window pixels between a push and a pop of the graphics state.
 */
#include "engine/gui/windows/Mouse.h"

#include "engine/frame/input/InputDevice.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/gui/windows/PixelDrawing.h"

namespace {

constexpr uint32_t kSavedState = FcGraphicsEngine::kStateTransform | FcGraphicsEngine::kStateView |
                                 FcGraphicsEngine::kStateProjection | FcGraphicsEngine::kStateCamera |
                                 FcGraphicsEngine::kStateClipPlanes | FcGraphicsEngine::kStateAddressPixels |
                                 FcGraphicsEngine::kStateViewport;

}  // namespace

FcMouse* FcMouse::m_p_instance = nullptr;

void FcMouse::Create() {
    Destroy();
    SetInstance(new FcMouse);
}

void FcMouse::Destroy() {
    // The instance is null before the destructor runs. Without a mouse this does nothing.
    delete std::exchange(m_p_instance, nullptr);
}

void FcMouse::Tick() {
    m_cursor.Update({m_pointer.XAxis(), m_pointer.YAxis()});
}

void FcMouse::Render() const {
    FiInputDevice::ShowPointer();
    FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
    graphics.Push(kSavedState);
    // Comes after the push, since it overwrites the transform, the clip planes and the viewport.
    FPrepareForPixelDrawing(graphics);
    m_cursor.Render();
    graphics.Pop();
}
