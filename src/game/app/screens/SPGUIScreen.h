#pragma once

#include <cstdint>
#include <optional>
#include <utility>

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

    /// Built again, the page marks the item that was marked as it went, so that coming back from a page that it
    /// opened finds the player where they were.
    void OnActivate() override;
    void OnDeactivate() override;
    void Tick() override;
    void Render() override;

    float Fade() const { return m_fade; }

protected:
    /// A window of the page, found again in the page built anew: the how-manieth of the windows that take the
    /// focus, in the order of the tree, and its name, which must still match.
    struct sPlace {
        uint32_t ordinal = 0;
        FcString name;
    };

    iiSPGUIScreen() = default;

    /// The item that was marked as the page went, if any.
    const std::optional<sPlace>& MarkedOnLeaving() const { return m_marked_on_leaving; }
    /// The item to mark as the page is next built, in place of the one its script marks.
    void MarkOnReturn(std::optional<sPlace> place) { m_marked_on_leaving = std::move(place); }

    /// "package.Function", called with no arguments to build the windows.
    virtual FcString ScriptFunction() const = 0;
    /// The script call's result: false when the page could not be built.
    bool Initialise() override;
    /// A page that lies over the flight and has nothing to point at leaves the mouse to the flight.
    virtual bool ShowsPointer() const { return true; }

private:
    static bool IsConversationShown();
    /// A page built for another display, before a new mode or a window of another size, is built again for this
    /// one, with the same item marked.
    void FollowTheDisplay();
    /// While keys drive the page one item is always marked: where the pointer took the mark away, the next key
    /// finds it on the item that had it last.
    void KeepAMarkForTheKeys();
    std::optional<sPlace> PlaceOf(const FcWindow& window) const;
    FcWindow* WindowAt(const sPlace& place) const;

    float m_fade = 1.0f;
    uint32_t m_last_marked = 0;  ///< The window that had the focus last, by identifier.
    std::optional<sPlace> m_marked_on_leaving;
    int32_t m_built_width = 0;  ///< The display's size when the windows were built.
    int32_t m_built_height = 0;
};

/// Declares a page that adds nothing to the base but its script function.
#define KAVRI_SCRIPT_SCREEN(Class, function)                                    \
    class Class : public iiSPGUIScreen {                                        \
        ZELK_CLASS(Class, iiSPGUIScreen)                                        \
                                                                                \
    protected:                                                                  \
        FcString ScriptFunction() const override { return FcString(function); } \
    }
