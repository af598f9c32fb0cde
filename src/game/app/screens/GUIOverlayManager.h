#pragma once

#include <memory>

#include "engine/frame/screens/ScreenOverlayManager.h"

/// The game's menus run inside one of these: a screen that holds a stack of pages. Unlike the engine's manager
/// only the top page is active. A page that a script builds comes on top invisible, waits for the shady bars at
/// the display's edges to stop moving, and then fades in.
class iiGUIOverlayManager : public FcScreenOverlayManager {
    ZELK_CLASS(iiGUIOverlayManager, FcScreenOverlayManager)

public:
    /// The bars sit this far in from the display's left and right edges.
    static constexpr int32_t kBarInset = 15;
    /// Opacity a second at which a new page fades in.
    static constexpr float kFadeInSpeed = 3.0f;

    // Only the top page is active, so these reach it alone.
    void OnActivate() override;
    /// Unless the top page had yet to be activated.
    void OnDeactivate() override;
    void OnSuspend() override;
    void OnResume() override;

    /// Deactivates the page below, unless that one had yet to be activated.
    void Push(std::unique_ptr<FiScreen> overlay) override;
    void Pop() override;
    void PopTo(const FcString& class_name) override;

    /// Holds the shady bars at the display's edges, and fades a new page in once they stand still.
    void Tick() override;
    /// The bars, then the pages at the fade's opacity.
    void Render() override;

    float Fade() const { return m_fade; }

protected:
    iiGUIOverlayManager() = default;

private:
    /// After a pop: the new top waits for its activation, and a scripted page fades in again.
    void UncoverTop();
    static bool IsScriptPage(const FiScreen* screen);

    float m_fade = 1.0f;
};
