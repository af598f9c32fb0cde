#pragma once

#include <memory>

#include "engine/frame/screens/Screen.h"
#include "engine/utils/containers/List.h"

/// A screen made of other screens, its overlays, which all run at once. It owns them and passes every event and
/// message on to each, from the bottom up, so the top overlay draws last.
class FcScreenOverlayManager : public FiScreen {
    ZELK_CLASS(FcScreenOverlayManager, FiScreen)

public:
    FcScreenOverlayManager() = default;
    ~FcScreenOverlayManager() override;
    FcScreenOverlayManager(const FcScreenOverlayManager&) = delete;
    FcScreenOverlayManager& operator=(const FcScreenOverlayManager&) = delete;

    /// Adds an overlay on top. It is activated by the next Tick, Push or OnActivate.
    virtual void Push(std::unique_ptr<FiScreen> overlay);
    /// Deletes the top overlay, if there is one.
    virtual void Pop();
    /// Hands the overlay back to the caller; null when it is not one of these.
    virtual std::unique_ptr<FiScreen> Remove(FiScreen* overlay);
    /// Deletes the overlays above the topmost one of exactly that class, or all, without deactivating them.
    virtual void PopTo(const FcString& class_name);

    /// Null when there are no overlays.
    FiScreen* Top() const { return m_overlays.IsEmpty() ? nullptr : m_overlays.Tail().get(); }
    /// The topmost overlay of that class or one derived from it, or null.
    FiScreen* TopOfClass(const FcString& class_name) const;
    /// From the bottom up.
    const FcList<std::unique_ptr<FiScreen>>& Overlays() const { return m_overlays; }

    void OnMessage(FcPtr<FmBase> message) override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnSuspend() override;
    void OnResume() override;
    void Tick() override;
    void Render() override;
    const FiScreen* TopmostScreen() const override;

protected:
    // For a subclass with rules of its own on which overlays are active.

    /// Whether the top overlay has yet to be activated, which the next Tick then does.
    bool IsActivatePending() const { return m_activate_pending; }
    void SetActivatePending(bool pending) { m_activate_pending = pending; }
    /// Push, but the overlay below is left as it is even when it was still waiting for its activation.
    void Append(std::unique_ptr<FiScreen> overlay);

private:
    template <typename Visit>
    void ForEachOverlay(Visit visit);
    void Forward(FtEvent event);
    void ActivateTopIfPending();

    bool m_activate_pending = false;
    FcList<std::unique_ptr<FiScreen>> m_overlays;
};
