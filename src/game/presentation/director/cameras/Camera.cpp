/*
 * Turns an eye and a target into an engine camera, then moves the active world's graphics focus to
 * that eye; SetPinhole has to run before UpdateGraphicsFocus, which reads the eye it stored.
 */
#include "game/presentation/director/cameras/Camera.h"

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/sim/world/World.h"

ZELK_REGISTER_ABSTRACT(iiCamera);

const FcGenericVector<double>& iiCamera::UpdateGraphicsFocus(const sFocus& primary, const sFocus&) {
    return MoveGraphicsFocus(primary.m_position + FcGenericVector<double>(m_eye));
}

const FcGenericVector<double>& iiCamera::MoveGraphicsFocus(const FcGenericVector<double>& position) {
    m_graphics_focus = position;
    if (FcWorld* world = FcWorld::ActiveWorld())
        world->SetGraphicsFocus(position);
    return m_graphics_focus;
}

void iiCamera::SetPinhole(const FcGenericVector<float>& eye, const FcGenericVector<float>& target,
                          const FcGenericVector<float>& up, float field_of_view) {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    // The engine only works the camera out here: the result is copied to m_camera before the pop
    // restores the state that was pushed.
    engine.Push(FcRenderState::kStateCamera | FcRenderState::kStateAddressPixels);
    if (const icDirector* director = icDirector::Instance())
        director->FieldOfView(field_of_view);
    engine.SetPinholeCamera({}, target - eye, up, field_of_view);
    m_eye = eye;
    m_camera = engine.Camera();
    engine.Pop();
}
