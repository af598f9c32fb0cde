/*
 * Opens an OpenGL context for a window, or moves the one still alive onto it, and reads the
 * driver's limits once at construction. Open keeps just a weak reference, so the context lasts as
 * long as its holders' shares and is created anew after the last one goes.
 */
#include "platform/direct3d/opengl/Context.h"

#include <algorithm>

#include <epoxy/gl.h>

#include "platform/LeakChecker.h"
#include "platform/direct3d/opengl/Renderer.h"

namespace {

constexpr int kMajorVersion = 3;
constexpr int kMinorVersion = 3;

std::weak_ptr<fcContextGL> g_open_context;

uint32_t QueryLimit(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return static_cast<uint32_t>(value);
}

/// A software rasteriser offers anisotropic filtering too, but at several times the cost of a frame.
bool HasFastAnisotropy(const std::string& chip_name) {
    return epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") && !chip_name.starts_with("llvmpipe") &&
           !chip_name.starts_with("softpipe");
}

}  // namespace

ContextPtr fcContextGL::Open(SDL_Window* window, std::string& problem) {
    // A context that cannot be made current on the new window is passed over, and a fresh one
    // takes its place in g_open_context.
    if (ContextPtr open = g_open_context.lock(); open && SDL_GL_MakeCurrent(window, open->m_context) == 0) {
        open->m_p_window = window;
        return open;
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kMajorVersion);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kMinorVersion);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    const SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        problem = std::string("OpenGL 3.3 is needed, but is not available: ") + SDL_GetError();
        return nullptr;
    }
    FKeepDriverForLeakChecker();
    auto created = std::make_shared<fcContextGL>(window, context);
    g_open_context = created;
    return created;
}

// The context must already be current, as SDL_GL_CreateContext leaves it, because the initialisers
// query OpenGL. They run in the order of declaration, so m_chip_name is ready when
// HasFastAnisotropy reads it.
fcContextGL::fcContextGL(SDL_Window* window, SDL_GLContext context)
    : m_p_window(window),
      m_context(context),
      m_p_renderer(std::make_unique<fcRendererGL>()),
      m_chip_name(reinterpret_cast<const char*>(glGetString(GL_RENDERER))),
      m_max_surface_size(std::min(QueryLimit(GL_MAX_TEXTURE_SIZE), QueryLimit(GL_MAX_RENDERBUFFER_SIZE))),
      m_max_anisotropy(HasFastAnisotropy(m_chip_name) ? QueryLimit(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT) : 0) {}

// The renderer's programs, samplers and buffers go with the context.
fcContextGL::~fcContextGL() {
    SDL_GL_DeleteContext(m_context);
}

bool fcContextGL::Interrupt() {
    if (SDL_GL_GetCurrentContext() != m_context)
        return false;
    m_p_renderer->Interrupt();
    return true;
}
