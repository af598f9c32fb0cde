/*
 * Creates the depth and colour targets of a frame as OpenGL objects, joins them in one
 * framebuffer, and reads the picture back. A back buffer starts with colour alone and undefined
 * contents; AddAttachedSurface() joins the depth buffer and does the first clear, so it belongs
 * before drawing. Methods that call OpenGL on a living back buffer interrupt the context first,
 * because they change bindings.
 */
#include "platform/direct3d/opengl/RenderTarget.h"

fcDepthBufferGL::fcDepthBufferGL(ContextPtr context, const DDSURFACEDESC2& description)
    : m_p_context(std::move(context)), m_description(description) {
    glGenRenderbuffers(1, &m_renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT32F, static_cast<GLsizei>(description.width),
                          static_cast<GLsizei>(description.height));
}

fcDepthBufferGL::~fcDepthBufferGL() {
    if (m_p_context->Interrupt())
        glDeleteRenderbuffers(1, &m_renderbuffer);
}

fcBackBufferGL::fcBackBufferGL(ContextPtr context, const DDSURFACEDESC2& description)
    : m_p_context(std::move(context)), m_description(description) {
    // Whatever format was asked for, GetSurfaceDesc() reports this one, which fits the GL_RGB8
    // texture below.
    m_description.format = kFormatX888;

    m_p_context->Interrupt();
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, Width(), Height(), 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    // There is one level only. With the default limit, a minifying filter that uses mipmaps would
    // find the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
}

fcBackBufferGL::~fcBackBufferGL() {
    if (!m_p_context->Interrupt())
        return;
    glDeleteFramebuffers(1, &m_framebuffer);
    glDeleteTextures(1, &m_texture);
}

HRESULT fcBackBufferGL::AddAttachedSurface(const SurfacePtr& surface) {
    // The shared pointer keeps the renderbuffer alive as long as this framebuffer uses it. A null
    // surface or one of another class ends as null here.
    m_p_depth_buffer = std::dynamic_pointer_cast<fcDepthBufferGL>(surface);
    if (!m_p_depth_buffer)
        return DDERR_INVALIDPARAMS;

    m_p_context->Interrupt();
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_p_depth_buffer->Renderbuffer());
    // A buffer that found no memory leaves the framebuffer incomplete.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return DDERR_OUTOFMEMORY;

    // New video memory holds whatever was there before, and not every frame begins with a clear.
    glClearColor(0, 0, 0, 1);
    glClearDepth(0);
    // glClear obeys the depth mask, so a mask left off by an earlier draw would keep the old
    // depths.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return DD_OK;
}

HRESULT fcBackBufferGL::ReadPixels(std::vector<uint32_t>& pixels) {
    if (!m_p_context->Interrupt())
        return DDERR_GENERIC;

    pixels.resize(size_t{m_description.width} * m_description.height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    glReadPixels(0, 0, Width(), Height(), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    // The texture stores no alpha and OpenGL reads it as full, so those bits are taken out.
    for (uint32_t& pixel : pixels)
        pixel &= ~kFormat8888.alpha_mask;
    return DD_OK;
}
