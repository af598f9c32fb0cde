#pragma once

#include <epoxy/gl.h>

#include "platform/direct3d/Surface.h"
#include "platform/direct3d/opengl/Context.h"

/// A depth buffer of floats. It holds nearness, not depth: 0 is the far end. Floats are densest around 0, which
/// leaves distant things as finely resolved, for their distance, as close ones.
class fcDepthBufferGL final : public IDirectDrawSurface7 {
public:
    fcDepthBufferGL(ContextPtr context, const DDSURFACEDESC2& description);
    ~fcDepthBufferGL() override;

    DDSURFACEDESC2 GetSurfaceDesc() const override { return m_description; }

    GLuint Renderbuffer() const { return m_renderbuffer; }

private:
    ContextPtr m_p_context;
    DDSURFACEDESC2 m_description;
    GLuint m_renderbuffer = 0;
};

/// The picture being drawn, as a framebuffer object. Row 0 is the top one, upside down by OpenGL's habit, so that
/// pixel addresses and the top-left filling rule carry over unchanged. It is turned over when it is shown.
class fcBackBufferGL final : public IDirectDrawSurface7 {
public:
    fcBackBufferGL(ContextPtr context, const DDSURFACEDESC2& description);
    ~fcBackBufferGL() override;

    DDSURFACEDESC2 GetSurfaceDesc() const override { return m_description; }
    HRESULT AddAttachedSurface(const SurfacePtr& surface) override;
    HRESULT ReadPixels(std::vector<uint32_t>& pixels) override;

    GLuint Framebuffer() const { return m_framebuffer; }
    GLuint Texture() const { return m_texture; }
    GLsizei Width() const { return static_cast<GLsizei>(m_description.width); }
    GLsizei Height() const { return static_cast<GLsizei>(m_description.height); }

private:
    ContextPtr m_p_context;
    DDSURFACEDESC2 m_description;
    GLuint m_framebuffer = 0;
    GLuint m_texture = 0;
    std::shared_ptr<fcDepthBufferGL> m_p_depth_buffer;
};
