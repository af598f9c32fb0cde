/*
 * Gives each script object a numbered handle and finds the object again from it, or nothing once
 * the object is gone. Register and Unregister keep the table and the live count. Adopt, Take and
 * Delete work on a slot's flag, which says that scripts own the object.
 */
#include "engine/frame/script/ScriptHeap.h"

#include "engine/frame/script/ScriptObject.h"

FcScriptHeap& FcScriptHeap::Instance() {
    static auto* const heap = new FcScriptHeap;
    return *heap;
}

FiScriptObject* FcScriptHeap::Find(uint32_t handle) const {
    FiScriptObject* object = m_slots[SlotOf(handle)].object;
    // In a table of 256, 0x80000001 and 0x80000101 both pick slot 1, so the whole handle is
    // compared.
    return object && object->Handle() == handle ? object : nullptr;
}

FtZibValue FcScriptHeap::Adopt(std::unique_ptr<FiScriptObject> object) {
    if (object)
        m_slots[SlotOf(object->Handle())].adopted = true;
    return object.release();
}

std::unique_ptr<FiScriptObject> FcScriptHeap::Take(FtZibValue value) {
    FiScriptObject* object = Find(value.Unsigned());
    if (!object || !std::exchange(m_slots[SlotOf(object->Handle())].adopted, false))
        return nullptr;
    return std::unique_ptr<FiScriptObject>(object);
}

void FcScriptHeap::Delete(FtZibValue value) {
    Take(value).reset();
}

void FcScriptHeap::DeleteAll() {
    for (const sSlot& slot : m_slots)
        Delete(slot.object);
}

uint32_t FcScriptHeap::Register(FiScriptObject& object) {
    // With half the slots free, few serials are passed over.
    if (m_count >= m_slots.size() / 2)
        Grow();
    do {
        // The serial after 0xFFFFFFFF wraps to 0 and the tag makes it 0x80000000, so no handle is
        // ever 0.
        m_last_handle = (m_last_handle + 1) | kHandleTag;
    } while (m_slots[SlotOf(m_last_handle)].object);

    m_slots[SlotOf(m_last_handle)].object = &object;
    ++m_count;
    return m_last_handle;
}

void FcScriptHeap::Unregister(uint32_t handle) {
    m_slots[SlotOf(handle)] = {};
    --m_count;
}

// Handles that differ in their low bits still differ with one bit more, so nothing collides.
void FcScriptHeap::Grow() {
    const std::vector<sSlot> old_slots = std::exchange(m_slots, std::vector<sSlot>(2 * m_slots.size()));
    for (const sSlot& slot : old_slots) {
        if (slot.object)
            m_slots[SlotOf(slot.object->Handle())] = slot;
    }
}
