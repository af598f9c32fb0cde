#pragma once

#include <optional>

#include <epoxy/gl.h>

#include "platform/direct3d/Surface.h"
#include "platform/direct3d/opengl/Context.h"

class fcBackBufferGL;

/// The window as a surface. Whatever is flipped or copied to it is stretched over the whole window, passed through
/// the gamma ramp and swapped in.
class fcPrimarySurfaceGL final : public IDirectDrawSurface7, public IDirectDrawGammaControl {
public:
    /// `back_buffer` is what Flip shows; null for a surface that does not flip.
    fcPrimarySurfaceGL(ContextPtr context, const DDSURFACEDESC2& description, SurfacePtr back_buffer);
    ~fcPrimarySurfaceGL() override;

    DDSURFACEDESC2 GetSurfaceDesc() const override { return m_description; }
    HRESULT GetAttachedSurface(uint32_t caps, SurfacePtr& surface) override;
    HRESULT Blt(const ScreenRect* area, IDirectDrawSurface7& source, uint32_t flags) override;
    HRESULT Flip(uint32_t flags) override;
    HRESULT SetClipper(std::unique_ptr<IDirectDrawClipper> clipper) override;
    HRESULT QueryGammaControl(IDirectDrawGammaControl*& control) override;

    HRESULT SetGammaRamp(const GammaRamp& ramp) override;

private:
    HRESULT Present(IDirectDrawSurface7& source, bool wait_for_vsync);
    void DrawThroughRamp(const fcBackBufferGL& picture, GLsizei width, GLsizei height);

    ContextPtr m_p_context;
    DDSURFACEDESC2 m_description;
    SurfacePtr m_p_back_buffer;
    std::unique_ptr<IDirectDrawClipper> m_p_clipper;
    GLuint m_ramp_texture = 0;
    bool m_ramp_changes_colours = false;
    std::optional<bool> m_waits_for_vsync;
};
