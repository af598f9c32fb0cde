#pragma once

#include "engine/graphics/renderer/RenderState.h"
#include "engine/utils/containers/Flags.h"
#include "engine/utils/maths/Vector.h"
#include "engine/utils/object/Object.h"
#include "game/presentation/director/Director.h"

/// One way of looking at the world. Each frame the director hands a camera two focus records, the sim it films
/// and a second sim it may relate to; from them and the time gone by the camera works out an eye, relative to the
/// primary focus in world axes, and the engine camera that looks from it.
///
/// The engine camera always sits at the origin: the world is drawn around the graphics focus, which the current
/// camera moves to its eye, so that positions near the viewer keep their float precision in a star system.
class iiCamera : public FcObject {
    ZELK_CLASS(iiCamera, FcObject)

public:
    using sFocus = icDirector::sFocus;
    using sInput = icDirector::sInput;

    const FcRenderState::sCamera& EngineCamera() const { return m_camera; }
    FcFlags Flags() const { return m_flags; }
    void SetFlags(FcFlags flags) { m_flags = flags; }
    const FcGenericVector<float>& Eye() const { return m_eye; }

    /// Whether the camera can film these foci now.
    virtual bool CanShoot(const sFocus& primary, const sFocus& secondary) const = 0;
    /// Starts a fresh shot.
    virtual void Cut(const sFocus& primary, const sFocus& secondary) = 0;
    /// Moves the camera on and rebuilds its engine camera and eye; the input is null but in player mode.
    virtual void Update(float seconds, const sFocus& primary, const sFocus& secondary, const sInput* input) = 0;
    /// Narrows this frame's view by the player's zoom factor.
    void Zoom(float factor) { m_camera.SetFieldOfView(m_camera.m_field_of_view / factor); }
    /// Moves the active world's graphics focus to the eye and answers it.
    virtual const FcGenericVector<double>& UpdateGraphicsFocus(const sFocus& primary, const sFocus& secondary);

protected:
    /// A camera with its primary focus only.
    static bool HasPrimary(const sFocus& primary) { return primary.m_id != 0; }
    static bool HasBoth(const sFocus& primary, const sFocus& secondary) {
        return primary.m_id != 0 && secondary.m_id != 0;
    }

    /// Looks from the eye at the target, with the director's field of view in place of the default while it
    /// overrides them.
    void SetPinhole(const FcGenericVector<float>& eye, const FcGenericVector<float>& target,
                    const FcGenericVector<float>& up, float field_of_view);
    /// Moves the world's graphics focus; what UpdateGraphicsFocus answers.
    const FcGenericVector<double>& MoveGraphicsFocus(const FcGenericVector<double>& position);

    FcRenderState::sCamera m_camera;
    FcFlags m_flags;
    FcGenericVector<float> m_eye;

private:
    FcGenericVector<double> m_graphics_focus;
};
