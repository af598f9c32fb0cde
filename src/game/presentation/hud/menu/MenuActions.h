#pragma once

#include "game/pilots/player/PlayerPilot.h"
#include "game/presentation/hud/menu/MenuNode.h"

/// A choice of the menu that does something at once. Choosing it runs it and closes the menu.
class iiHUDMenuAction : public iiHUDMenuNode {
public:
    uint32_t Icon() const override { return m_icon; }
    FcColour Colour() const override { return m_colour; }
    iiHUDMenuNode* FindNode(const FcString& key, const iiHUDMenuNode* skip) override;
    void Activate() override;
    virtual void Execute() = 0;

protected:
    iiHUDMenuAction(FcString caption_key, uint32_t icon, const FcColour& colour);

    uint32_t m_icon = 0;
    FcColour m_colour;
};

/// A label for one of a page's commands, which the page carries out itself: choosing the entry does nothing
/// more than close the menu.
class icHUDMenuEntry : public iiHUDMenuAction {
public:
    icHUDMenuEntry(FcString caption_key, uint32_t icon, const FcColour& colour)
        : iiHUDMenuAction(std::move(caption_key), icon, colour) {}
    void Execute() override {}
};

/// Calls a script function by name, with no arguments.
class icHUDScriptAction : public iiHUDMenuAction {
public:
    icHUDScriptAction(FcString caption_key, FcString function, uint32_t icon = 0);
    const FcString& Function() const { return m_function; }
    void Execute() override;

private:
    FcString m_function;
};

/// Asks the player's pilot to undock.
class icHUDUndockAction : public iiHUDMenuAction {
public:
    explicit icHUDUndockAction(FcString caption_key, uint32_t icon = 0);
    void Execute() override;
};

/// Engages the player's autopilot in a mode, or disengages it.
class icHUDAutopilotAction : public iiHUDMenuAction {
public:
    icHUDAutopilotAction(FcString caption_key, uint32_t icon, icPlayerPilot::eAutopilot mode);
    icPlayerPilot::eAutopilot Mode() const { return m_autopilot; }
    void Execute() override;

private:
    icPlayerPilot::eAutopilot m_autopilot = icPlayerPilot::AP_Off;
};

/// Closes the menu.
class icHUDCloseAction : public iiHUDMenuAction {
public:
    static constexpr uint32_t kIcon = 31;
    icHUDCloseAction();
    void Execute() override;
};

/// Shows which way a scrolling menu scrolls; choosing it does nothing but close the menu.
class icHUDArrowAction : public iiHUDMenuAction {
public:
    icHUDArrowAction(FcString caption_key, uint32_t icon);
    void Execute() override {}
};

/// An action that flips a state of the player's pilot; its caption and icon follow the state.
class iiHUDToggleAction : public iiHUDMenuAction {
public:
    void Refresh() override;
    /// Flips the state.
    void Execute() override;
    virtual bool IsOn() const = 0;
    virtual void SetOn(bool on) = 0;

protected:
    iiHUDToggleAction(FcString on_key, FcString off_key, uint32_t on_icon = 0, uint32_t off_icon = 0);

    FcString m_on_key;
    FcString m_off_key;
    uint32_t m_on_icon = 0;
    uint32_t m_off_icon = 0;
};

/// Flies the target's ship by remote link, or lets it go.
class icHUDRemoteLinkToggle : public iiHUDToggleAction {
public:
    icHUDRemoteLinkToggle();
    bool IsOn() const override;
    void SetOn(bool on) override;
};

/// Fires the guns together or in turn.
class icHUDFireModeToggle : public iiHUDToggleAction {
public:
    icHUDFireModeToggle();
    bool IsOn() const override;
    /// Flips the linking, whatever it is asked.
    void SetOn(bool on) override;
};

class icHUDZoomToggle : public iiHUDToggleAction {
public:
    icHUDZoomToggle();
    bool IsOn() const override;
    void SetOn(bool on) override;
};

class icHUDAimAssistToggle : public iiHUDToggleAction {
public:
    icHUDAimAssistToggle();
    bool IsOn() const override;
    void SetOn(bool on) override;
};
