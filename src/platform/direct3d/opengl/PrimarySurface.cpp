/*
 * Shows a back buffer in the window. Blt and Flip both end in Present, which either blits the
 * picture to the window's framebuffer or, when the gamma ramp alters colours, draws it through the
 * ramp texture, and then swaps. SetGammaRamp fills that texture and decides which of the two ways
 * is taken.
 */
#include "platform/direct3d/opengl/PrimarySurface.h"

#include <bit>

#include "platform/direct3d/opengl/RenderTarget.h"
#include "platform/direct3d/opengl/Renderer.h"

fcPrimarySurfaceGL::fcPrimarySurfaceGL(ContextPtr context, const DDSURFACEDESC2& description, SurfacePtr back_buffer)
    : m_p_context(std::move(context)), m_description(description), m_p_back_buffer(std::move(back_buffer)) {
    glGenTextures(1, &m_ramp_texture);
}

fcPrimarySurfaceGL::~fcPrimarySurfaceGL() {
    if (m_p_context->Interrupt())
        glDeleteTextures(1, &m_ramp_texture);
}

HRESULT fcPrimarySurfaceGL::GetAttachedSurface(uint32_t caps, SurfacePtr& surface) {
    if (!m_p_back_buffer || !(caps & DDSCAPS_BACKBUFFER))
        return DDERR_NOTFOUND;
    surface = m_p_back_buffer;
    return DD_OK;
}

HRESULT fcPrimarySurfaceGL::Blt(const ScreenRect*, IDirectDrawSurface7& source, uint32_t) {
    // The area and the flags are ignored: the whole picture goes to the whole window, without
    // waiting for vsync. A clipper merely has to have been set.
    return m_p_clipper ? Present(source, false) : DDERR_NOTINITIALIZED;
}

HRESULT fcPrimarySurfaceGL::Flip(uint32_t flags) {
    return m_p_back_buffer ? Present(*m_p_back_buffer, !(flags & DDFLIP_NOVSYNC)) : DDERR_UNSUPPORTED;
}

HRESULT fcPrimarySurfaceGL::SetClipper(std::unique_ptr<IDirectDrawClipper> clipper) {
    m_p_clipper = std::move(clipper);
    return DD_OK;
}

HRESULT fcPrimarySurfaceGL::QueryGammaControl(IDirectDrawGammaControl*& control) {
    control = this;
    return DD_OK;
}

HRESULT fcPrimarySurfaceGL::SetGammaRamp(const GammaRamp& ramp) {
    const auto high_byte = [](uint16_t level) { return static_cast<uint8_t>(level >> 8); };
    std::array<std::array<uint8_t, 3>, GammaRamp::kEntries> colours;
    m_ramp_changes_colours = false;
    for (size_t i = 0; i < colours.size(); ++i) {
        colours[i] = {high_byte(ramp.red[i]), high_byte(ramp.green[i]), high_byte(ramp.blue[i])};
        // A level that equals its own index changes nothing. For a linear ramp entry 128 is
        // 0x8080, whose high byte is 128 again, so the flag stays false and Present can use the
        // cheaper blit.
        for (const uint8_t level : colours[i])
            m_ramp_changes_colours |= level != i;
    }

    m_p_context->Interrupt();
    glBindTexture(GL_TEXTURE_2D, m_ramp_texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, GammaRamp::kEntries, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, colours.data());
    // Only level 0 exists; with the default maximum level the texture would be incomplete for a
    // mipmapped filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    return DD_OK;
}

HRESULT fcPrimarySurfaceGL::Present(IDirectDrawSurface7& source, bool wait_for_vsync) {
    const auto* picture = dynamic_cast<fcBackBufferGL*>(&source);
    if (!picture)
        return DDERR_INVALIDPARAMS;
    if (!m_p_context->Interrupt())
        return DDERR_GENERIC;

    GLsizei width = 0;
    GLsizei height = 0;
    SDL_GL_GetDrawableSize(m_p_context->Window(), &width, &height);
    if (m_ramp_changes_colours) {
        DrawThroughRamp(*picture, width, height);
    } else {
        const bool stretched = width != picture->Width() || height != picture->Height();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, picture->Framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // The target runs from `height` to 0 because the picture was drawn upside down, and this
        // turns it upright.
        glBlitFramebuffer(0, 0, picture->Width(), picture->Height(), 0, height, width, 0, GL_COLOR_BUFFER_BIT,
                          stretched ? GL_LINEAR : GL_NEAREST);
    }

    // The optional starts empty and so differs from both true and false, which makes the first
    // call set the interval. After that SDL is called only on a change.
    if (m_waits_for_vsync != wait_for_vsync)
        SDL_GL_SetSwapInterval(wait_for_vsync);
    m_waits_for_vsync = wait_for_vsync;
    // On some platforms, such as macOS, the swap needs the window's own framebuffer to be bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    SDL_GL_SwapWindow(m_p_context->Window());
    return DD_OK;
}

void fcPrimarySurfaceGL::DrawThroughRamp(const fcBackBufferGL& picture, GLsizei width, GLsizei height) {
    constexpr sSamplerState kSmooth{GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE};
    // One triangle that covers the window.
    constexpr float kCorners[] = {-1, -1, 0, 3, -1, 0, -1, 3, 0};
    constexpr uint32_t kIndices[] = {0, 1, 2};

    // What is not set here keeps its default: framebuffer 0, which is the window, no depth test
    // and no blending.
    sDrawState state;
    state.raster.viewport = {0, 0, width, height};
    state.program.gamma_pass = true;
    state.attributes = {.stride = 3, .position = {0, 3}};
    state.textures = {{{picture.Texture(), kSmooth}, {m_ramp_texture, kSmooth}}};

    fcRendererGL& renderer = m_p_context->Renderer();
    // A copy, not a reference, since SetState is about to replace the renderer's state. Putting it
    // back lets the device go on drawing as if nothing had happened.
    const sDrawState previous = renderer.State();
    renderer.SetState(state);
    renderer.Draw(std::bit_cast<std::array<uint32_t, std::size(kCorners)>>(kCorners), kIndices);
    renderer.SetState(previous);
}
