/*
 * Opens an OpenGL context for an SDL window and offers it as the one DirectDraw driver. The
 * constructor makes the context; enumeration and creation then go by whether it exists. Whatever
 * Open leaves in the problem text is added to each message shown later.
 */
#include "platform/direct3d/DisplaySystem.h"

#include <cstdio>
#include <string_view>

#include "platform/direct3d/opengl/Context.h"
#include "platform/direct3d/opengl/DirectDraw.h"

namespace {

// SDL returns null while no video driver is initialised, which counts as having no screen.
bool HasScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && driver != std::string_view("offscreen") && driver != std::string_view("dummy");
}

/// One driver when there is OpenGL 3.3, and none otherwise.
class cDisplaySystem final : public IDisplaySystem {
public:
    explicit cDisplaySystem(SDL_Window* window) : m_p_window(window) {
        // Done in the body, not in the initialiser list: m_problem is declared after m_p_context
        // and would not be constructed yet.
        m_p_context = fcContextGL::Open(window, m_problem);
    }

    HRESULT DirectDrawEnumerateExA(const DriverCallback& callback) override {
        if (m_p_context)
            callback(kPrimaryDriver, "OpenGL");
        return DD_OK;
    }

    HRESULT DirectDrawCreateEx(DriverGUID guid, std::unique_ptr<IDirectDraw7>& direct_draw) override {
        if (!m_p_context || guid != kPrimaryDriver)
            return DDERR_NOTFOUND;
        direct_draw = std::make_unique<fcDirectDrawGL>(m_p_context);
        return DD_OK;
    }

    ScreenRect GetClientRect() override {
        ScreenRect area;
        SDL_GetWindowPosition(m_p_window, &area.x, &area.y);
        SDL_GetWindowSize(m_p_window, &area.width, &area.height);
        return area;
    }

    void MessageBoxA(const std::string& text, const std::string& caption) override {
        const std::string message = m_problem.empty() ? text : text + "\n" + m_problem;
        // The message goes to stderr first, so it is still readable where no box can be shown.
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), message.c_str());
        if (HasScreen())
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), message.c_str(), nullptr);
    }

private:
    SDL_Window* m_p_window = nullptr;
    ContextPtr m_p_context;
    std::string m_problem;
};

}  // namespace

std::unique_ptr<IDisplaySystem> OpenGLDisplaySystem(HWND window) {
    return std::make_unique<cDisplaySystem>(static_cast<SDL_Window*>(window));
}
