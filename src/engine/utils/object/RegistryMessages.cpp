// The registry's delivery of messages.

#include <algorithm>

#include "engine/utils/object/Object.h"
#include "engine/utils/object/Registry.h"

void FcRegistry::DispatchMessage(uint32_t target_id, FcPtr<FmBase> message) const {
    const uint8_t machine = MachineOf(target_id);
    // The owning machine is read from the id. Machine 0 and this machine are not forwarded to, and
    // forwarding does not end the call: the lookup below still delivers here if an object with
    // that id exists.
    if (machine != 0 && machine != m_machine && m_p_remote_sender)
        m_p_remote_sender(machine, target_id, message);

    FcObject* target = FindInstance(target_id);
    if (target && !m_listeners.IsEmpty()) {
        // Only the newest listener is asked, and only when there is a target. The entry is copied,
        // so a listener that adds or removes itself during the call leaves this one intact. If it
        // returns false, the message is dropped.
        const sListener listener = m_listeners.Top();
        // The listener may have deleted the target.
        target = listener.function(message, target, listener.user_data) ? FindInstance(target_id) : nullptr;
    }
    if (target)
        target->SendMessage(std::move(message));
}

void FcRegistry::BroadcastMessage(uint32_t class_id, FcPtr<FmBase> message) const {
    // Class 0 stands for every object. An unknown non-zero class reaches nobody.
    if (class_id != 0) {
        if (const FcClass* record = ClassFromID(class_id))
            record->BroadcastMessage(message, true);
        return;
    }
    for (const uint32_t id : m_objects.Keys()) {
        if (FcObject* object = FindInstance(id))
            object->SendMessage(message);
    }
}

bool FcRegistry::IsTopListener(FtMessageListener listener) const {
    return !m_listeners.IsEmpty() && m_listeners.Top().function == listener;
}

void FcRegistry::MessageListenerAdd(FtMessageListener listener, void* user_data) {
    // Only the top entry is compared. Adding the function that is already on top keeps its old
    // user data, while one buried deeper is pushed a second time.
    if (!IsTopListener(listener))
        m_listeners.Push({listener, user_data});
}

void FcRegistry::MessageListenerRemove(FtMessageListener listener) {
    if (IsTopListener(listener))
        m_listeners.Pop();
}

void FcRegistry::MessageListenerRemove(FtMessageListener listener, void* user_data) {
    // Iteration runs from the top down, so the newest match goes.
    const auto found = std::find_if(m_listeners.begin(), m_listeners.end(), [&](const sListener& candidate) {
        return candidate.function == listener && candidate.user_data == user_data;
    });
    if (found != m_listeners.end())
        m_listeners.Remove(found);
}
