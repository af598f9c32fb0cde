#pragma once

#include "engine/frame/app/GUIScreen.h"
#include "engine/utils/text/String.h"

/// A menu, PDA or base page whose windows a script builds. The game supplies one thin class per page; each
/// activation calls that page's script function, which makes the windows through the "Gui" natives on this
/// screen's window manager.
///
/// Inside an overlay manager only the top page ticks and only the topmost page draws. While the pop-up comms
/// panel shows a conversation the page stops taking input and dims to 60%.
class iiSPGUIScreen : public FcGUIScreen {
    ZELK_CLASS(iiSPGUIScreen, FcGUIScreen)

public:
    /// The brightness that a page dims to while a conversation is shown.
    static constexpr float kDimmedFade = 0.6f;
    /// Seconds of game time to dim fully, or to brighten back.
    static constexpr float kFadeSeconds = 0.5f;

    void Tick() override;
    void Render() override;

    float Fade() const { return m_fade; }

protected:
    iiSPGUIScreen() = default;

    /// "package.Function", called with no arguments to build the windows.
    virtual FcString ScriptFunction() const = 0;
    /// The script call's result: false when the page could not be built.
    bool Initialise() override;

private:
    static bool IsConversationShown();

    float m_fade = 1.0f;
};

/// Declares a page that adds nothing to the base but its script function.
#define KAVRI_SCRIPT_SCREEN(Class, function)                                    \
    class Class : public iiSPGUIScreen {                                        \
        ZELK_CLASS(Class, iiSPGUIScreen)                                        \
                                                                                \
    protected:                                                                  \
        FcString ScriptFunction() const override { return FcString(function); } \
    }
