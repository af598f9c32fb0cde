#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>

#include "engine/utils/containers/Map.h"
#include "engine/utils/containers/Stack.h"
#include "engine/utils/object/Class.h"
#include "engine/utils/object/ObjectTable.h"

/// The centre of the object model. It knows every class by name and identifier, loads the module in a name
/// such as "vidcore7.fcGraphicsDeviceD3D", gives each object its identifier, and delivers messages by that
/// identifier.
///
/// An object's class is not known yet while FcObject's constructor runs, so a new object is "pending": it can be
/// found by identifier at once, and joins its class's instances before the next walk over them.
class FcRegistry {
public:
    /// Returns false to keep the message from its target.
    using FtMessageListener = bool (*)(FcPtr<FmBase> message, FcObject* target, void* user_data);
    /// Takes a message towards an object on another machine.
    using FtRemoteSender = void (*)(uint8_t machine, uint32_t target, FcPtr<FmBase> message);

    /// Keeps a class registered for as long as its library is loaded. See ZELK_REGISTER.
    class cRegistrar {
    public:
        cRegistrar(const char* name, const char* base_name, FcClass::FtCreateFunction create, FcClass*& record,
                   const FcClass::sPropertyMap* properties);
        ~cRegistrar();
        cRegistrar(const cRegistrar&) = delete;
        cRegistrar& operator=(const cRegistrar&) = delete;

    private:
        FcString m_name;
    };

    /// An object identifier is the number of the machine that made it above a serial. Serials are handed out in
    /// turn; once all have been, those of deleted objects come back, the one freed longest ago first.
    static constexpr int kSerialBits = FcObjectTable::kSerialBits;
    static constexpr uint8_t MachineOf(uint32_t object_id) { return static_cast<uint8_t>(object_id >> kSerialBits); }

    /// Never destroyed, so it outlives every static object and module.
    static FcRegistry& Instance();

    // Classes. They register in any order, and a name keeps its identifier across an unload.

    FcClass* RegisterClass(const char* name, const char* base_name, FcClass::FtCreateFunction create,
                           const FcClass::sPropertyMap* properties);
    void UnregisterClass(const FcString& name);

    uint32_t ClassCount() const { return m_classes_by_name.Count(); }
    bool IsClass(uint32_t class_id) const { return class_id < kMaxClasses && m_classes[class_id].ID() != 0; }
    bool IsClass(const FcString& name) const { return m_classes_by_name.Contains(name); }
    const FcClass* FindClass(const FcString& name) const { return m_classes_by_name.Get(name); }

    /// For a class that is not registered these signal an error and give null, 0, "" or false.
    const FcClass* ClassFromName(const FcString& name) const;
    const FcClass* ClassFromID(uint32_t class_id) const;
    uint32_t IDFromName(const FcString& name) const;
    FcString NameFromID(uint32_t class_id) const;
    /// True for a class and itself too.
    bool IsDerivedFrom(uint32_t class_id, uint32_t base_id) const;

    /// Splits "module.Class". A name without a dot is all class, and leaves `module` alone.
    static void SplitQualifiedName(const FcString& qualified, FcString& module, FcString& class_name);

    // Objects.

    /// Loads the module of a qualified name if need be. The caller then owns one use of that module, whose name
    /// it gets in `module`, and gives it back with UnloadExtension. FcModuleObject does this bookkeeping.
    std::unique_ptr<FcObject> CreateInstance(const FcString& name, FcString* module = nullptr);
    std::unique_ptr<FcObject> CreateInstance(uint32_t class_id) const;

    FcObject* FindInstance(uint32_t object_id) const { return m_objects.Find(object_id); }
    /// Counts the objects that have gone, so that whoever holds pointers to objects for a while can tell, by
    /// comparing two readings, that none of them can have gone in between.
    uint64_t RemovalCount() const { return m_removals; }
    /// Class identifier 0 searches all objects.
    FcObject* FindInstance(const FcString& name, uint32_t class_id, bool search_derived) const;
    FcMapIterator<uint32_t, FcObject*> InstanceIterator(uint32_t class_id) const;

    /// Files the pending objects under their classes.
    void FinishInstanceRegistration();

    /// Bytes held by the record of freed serials: however long the game runs, at most a loose record more than
    /// kMaxFreedRuns, and the loose set.
    size_t FreedSerialMemory() const;

    uint8_t UniqueMachineID() const { return m_machine; }
    /// Applies to the objects made from now on.
    void SetUniqueMachineID(uint8_t machine) { m_machine = machine; }

    // Modules and configuration.

    /// Loads a module and configures its classes, or adds a use to one that is loaded.
    bool LoadExtension(const FcString& module);
    /// Gives back a use. The module goes when it has no uses and its classes have no objects.
    void UnloadExtension(const FcString& module);
    /// Null when the module is not loaded.
    const FcExtension* FindExtension(const FcString& module) const;

    void LoadSystemConfiguration() const;
    void SaveSystemConfiguration() const;

    // Messages.

    /// Delivers at once, unless the newest listener objects. A target on another machine gets it by the network.
    void DispatchMessage(uint32_t target_id, FcPtr<FmBase> message) const;
    /// Sends to the objects of a class and its subclasses, or with class identifier 0 to all.
    void BroadcastMessage(uint32_t class_id, FcPtr<FmBase> message) const;

    /// Listeners form a stack: only the top one is asked. Adding the function that is already on top does nothing.
    void MessageListenerAdd(FtMessageListener listener, void* user_data);
    /// Removes the top listener, and only when it is this function.
    void MessageListenerRemove(FtMessageListener listener);
    /// Removes the newest listener with this function and user data, wherever it lies in the stack, so that
    /// listeners which come and go independently need not leave in the order they came.
    void MessageListenerRemove(FtMessageListener listener, void* user_data);

    /// How the network device, which lies above, is reached; null while there is none.
    void SetRemoteSender(FtRemoteSender sender) { m_p_remote_sender = sender; }

private:
    friend class FcObject;

    static constexpr uint32_t kMaxClasses = 1024;
    static constexpr uint32_t kIndexBucketCount = 109;

    /// The freed serials are kept in the order they were freed, serials freed one after another, as the objects of
    /// a burst mostly are, taking one record. Frees that interleave take a record each, so past this many records
    /// a serial goes into the loose set instead: one bit per serial, counted by a loose record in the serial's
    /// place in the order. When a loose record's turn comes, loose serials come back as a sweep through their
    /// numbers meets them. So the record stays small however long the battle, and only a serial that went loose can
    /// come back ahead of its turn.
    static constexpr size_t kMaxFreedRuns = size_t{1} << 16;
    static constexpr size_t kLooseWords = (size_t{1} << kSerialBits) / 64;

    struct sFreedSerials {
        uint32_t first = 0;  ///< 0, a serial never handed out, marks a record of loose serials.
        uint32_t count = 0;
        bool IsLoose() const { return first == 0; }
    };

    struct sListener {
        FtMessageListener function = nullptr;
        void* user_data = nullptr;
    };

    FcRegistry();
    ~FcRegistry();

    uint32_t TakeClassID(const FcString& name);
    void LinkToBase(FcClass& record);
    void UnlinkFromBase(FcClass& record);

    void RegisterInstance(FcObject& object);
    void UnregisterInstance(FcObject& object);
    /// 0 when every serial is taken.
    uint32_t TakeSerial();
    void FreeSerial(uint32_t serial);
    /// The first loose serial from the cursor on, taken out of the set; 0 when the set is empty.
    uint32_t TakeLooseSerial();

    bool AddExtensionUse(const FcString& module);
    bool IsTopListener(FtMessageListener listener) const;

    std::array<FcClass, kMaxClasses> m_classes;  ///< By identifier; 0 is never issued.
    FcMap<FcString, FcClass*> m_classes_by_name{kIndexBucketCount};
    FcMap<FcString, FcArray<FcClass*>> m_orphans;  ///< By the name of the base they wait for.
    FcMap<FcString, uint32_t> m_retired_ids;
    uint32_t m_next_class_id = 1;

    FcObjectTable m_objects;
    FcArray<FcObject*> m_pending;
    uint32_t m_next_serial = 1;
    std::deque<sFreedSerials> m_freed_serials;    ///< Oldest first.
    std::unique_ptr<uint64_t[]> m_loose_serials;  ///< kLooseWords words, made when first needed.
    size_t m_loose_cursor = 0;                    ///< The serial that the next search for a loose serial starts at.
    uint8_t m_machine = 0;
    uint64_t m_removals = 0;

    FcMap<FcString, std::unique_ptr<FcExtension>> m_extensions;
    FcExtension* m_p_loading_extension = nullptr;

    FcStack<sListener> m_listeners;
    FtRemoteSender m_p_remote_sender = nullptr;
};

inline bool FObjectExists(uint32_t object_id) {
    return FcRegistry::Instance().FindInstance(object_id) != nullptr;
}
