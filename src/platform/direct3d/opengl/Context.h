#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <SDL.h>

class fcRendererGL;

/// The process's one OpenGL context. Every object of the layer holds a share in it, so it outlives them all, however
/// often drivers and devices are made and released.
class fcContextGL {
public:
    /// The context, made current on `window`. Null, with the reason in `problem`, when OpenGL 3.3 is not to be had.
    static std::shared_ptr<fcContextGL> Open(SDL_Window* window, std::string& problem);

    fcContextGL(SDL_Window* window, SDL_GLContext context);
    ~fcContextGL();
    fcContextGL(const fcContextGL&) = delete;
    fcContextGL& operator=(const fcContextGL&) = delete;

    SDL_Window* Window() const { return m_p_window; }
    fcRendererGL& Renderer() { return *m_p_renderer; }

    /// Call before using OpenGL behind the renderer's back. False once the window is gone, and OpenGL with it.
    bool Interrupt();

    const std::string& ChipName() const { return m_chip_name; }
    /// The longest side of a texture or a render target.
    uint32_t MaxSurfaceSize() const { return m_max_surface_size; }
    /// 0 without anisotropic filtering.
    uint32_t MaxAnisotropy() const { return m_max_anisotropy; }

private:
    SDL_Window* m_p_window = nullptr;
    SDL_GLContext m_context = nullptr;
    std::unique_ptr<fcRendererGL> m_p_renderer;
    std::string m_chip_name;
    uint32_t m_max_surface_size = 0;
    uint32_t m_max_anisotropy = 0;
};

using ContextPtr = std::shared_ptr<fcContextGL>;
