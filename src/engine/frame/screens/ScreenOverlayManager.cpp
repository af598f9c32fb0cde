/*
 * Passes activation, suspension, ticks, rendering and messages on to a stack of owned overlays.
 * Push only marks the new top overlay as pending; ActivateTopIfPending sends its OnActivate later.
 * One flag serves the whole stack and stands for the top overlay, so Push settles it for the old
 * top before adding another: after two pushes in a row, the first overlay is active and the second
 * waits for Tick.
 */
#include "engine/frame/screens/ScreenOverlayManager.h"

#include "engine/utils/object/Message.h"

ZELK_REGISTER(FcScreenOverlayManager);

FcScreenOverlayManager::~FcScreenOverlayManager() {
    while (!m_overlays.IsEmpty())
        m_overlays.RemoveTail();
}

void FcScreenOverlayManager::Push(std::unique_ptr<FiScreen> overlay) {
    if (!overlay)
        return;
    ActivateTopIfPending();
    Append(std::move(overlay));
}

void FcScreenOverlayManager::Append(std::unique_ptr<FiScreen> overlay) {
    m_overlays.AddTail(std::move(overlay));
    m_activate_pending = true;
}

void FcScreenOverlayManager::Pop() {
    // The qualified name bypasses a subclass's override of Remove. Dropping the returned pointer
    // deletes the overlay.
    FcScreenOverlayManager::Remove(Top());
}

std::unique_ptr<FiScreen> FcScreenOverlayManager::Remove(FiScreen* overlay) {
    // An overlay still waiting for OnActivate gets no OnDeactivate. The search comes after the
    // call because OnDeactivate may itself change the list.
    if (overlay && overlay == Top() && !m_activate_pending)
        overlay->Call(&FiScreen::OnDeactivate);

    const auto found = std::ranges::find(m_overlays, overlay, &std::unique_ptr<FiScreen>::get);
    if (found == m_overlays.end())
        return nullptr;
    // Ownership is taken out first, or removing the entry would delete the overlay.
    std::unique_ptr<FiScreen> removed = std::move(*found);
    m_overlays.Remove(found);
    return removed;
}

void FcScreenOverlayManager::PopTo(const FcString& class_name) {
    while (Top() && !Top()->HasClassName(class_name))
        m_overlays.RemoveTail();
}

FiScreen* FcScreenOverlayManager::TopOfClass(const FcString& class_name) const {
    const FcClass* record = FcRegistry::Instance().ClassFromName(class_name);
    const auto found = std::find_if(m_overlays.rbegin(), m_overlays.rend(),
                                    [record](const auto& overlay) { return record && overlay->IsKindOf(record); });
    return found == m_overlays.rend() ? nullptr : found->get();
}

const FiScreen* FcScreenOverlayManager::TopmostScreen() const {
    return Top() ? Top() : this;
}

/// By position, because overlays can come and go during a visit.
template <typename Visit>
void FcScreenOverlayManager::ForEachOverlay(Visit visit) {
    // Count is read anew at each step, so an overlay pushed during a visit is reached in the same
    // pass.
    for (uint32_t position = 0; position < m_overlays.Count(); ++position)
        visit(**std::next(m_overlays.begin(), position));
}

void FcScreenOverlayManager::Forward(FtEvent event) {
    ForEachOverlay([event](FiScreen& overlay) { overlay.Call(event); });
}

void FcScreenOverlayManager::ActivateTopIfPending() {
    // The flag is cleared before the call, so that an overlay pushed from inside OnActivate can
    // set it again.
    if (std::exchange(m_activate_pending, false) && Top())
        Top()->Call(&FiScreen::OnActivate);
}

void FcScreenOverlayManager::OnMessage(FcPtr<FmBase> message) {
    const cCallScope own_call(this);
    ForEachOverlay([&message](FiScreen& overlay) {
        const cCallScope call(&overlay);
        overlay.OnMessage(message);
    });
}

void FcScreenOverlayManager::OnActivate() {
    Forward(&FiScreen::OnActivate);
    m_activate_pending = false;
}

void FcScreenOverlayManager::OnDeactivate() {
    Forward(&FiScreen::OnDeactivate);
    // Otherwise a later Tick would activate the top overlay although the manager has been
    // deactivated.
    m_activate_pending = false;
}

void FcScreenOverlayManager::OnSuspend() {
    Forward(&FiScreen::OnSuspend);
}

void FcScreenOverlayManager::OnResume() {
    Forward(&FiScreen::OnResume);
}

void FcScreenOverlayManager::Tick() {
    ActivateTopIfPending();
    Forward(&FiScreen::Tick);
}

void FcScreenOverlayManager::Render() {
    Forward(&FiScreen::Render);
}
