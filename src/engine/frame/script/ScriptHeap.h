#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/frame/script/ZibValue.h"

/// The table behind the handles of script objects, and the keeper of the objects that belong to scripts.
///
/// There is no reference count and no collector: a script marks the objects that it made or was given, and they
/// are deleted when it asks or halts. Since a script can put any number into a value, a handle that is stale or
/// made up finds nothing, and one to an object that the engine's own code owns can be used but not deleted.
class FcScriptHeap {
public:
    /// Never destroyed, so it outlives every static object.
    static FcScriptHeap& Instance();

    FiScriptObject* Find(uint32_t handle) const;

    /// Gives an object to the scripts. Null gives the value 0.
    FtZibValue Adopt(std::unique_ptr<FiScriptObject> object);
    /// Takes an adopted object back; null for any other value.
    std::unique_ptr<FiScriptObject> Take(FtZibValue value);
    /// Does nothing unless the value names an adopted object.
    void Delete(FtZibValue value);
    /// Deletes every adopted object, for when no script is left that could.
    void DeleteAll();

    /// The live objects, whoever owns them.
    uint32_t ObjectCount() const { return m_count; }

private:
    friend class FiScriptObject;

    /// Set in every handle, so that a small number is never taken for one.
    static constexpr uint32_t kHandleTag = 0x80000000;
    static constexpr uint32_t kInitialSlotCount = 256;

    struct sSlot {
        FiScriptObject* object = nullptr;
        bool adopted = false;
    };

    FcScriptHeap() = default;

    uint32_t Register(FiScriptObject& object);
    void Unregister(uint32_t handle);
    size_t SlotOf(uint32_t handle) const { return handle & (m_slots.size() - 1); }
    void Grow();

    /// Handles are serial numbers, whose low bits pick the slot; a serial whose slot is taken is passed over.
    std::vector<sSlot> m_slots = std::vector<sSlot>(kInitialSlotCount);
    uint32_t m_count = 0;
    uint32_t m_last_handle = 0;
};
