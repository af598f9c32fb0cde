#pragma once

#include <typeinfo>
#include <utility>

#include "engine/utils/object/Object.h"

/// Where one singleton class keeps its instance. The game library holds the one slot of each class for the whole
/// program: the script plug-ins that link it are loaded beside it, not into it, and a static member of the template
/// would give each of them a copy of its own, forever null.
struct sSingletonSlot {
    void* instance = nullptr;  ///< The instance, as its iiSingleton base.
    bool created = false;      ///< Made by Create, and so deleted by Destroy.
};

/// The slot of the class of that type name (as typeid names it), made on first use and kept while the game
/// library is loaded.
sSingletonSlot& FSingletonSlot(const char* type_name);

/// The base of a game class of which one object exists while a game or a world does: the event log, the score
/// table, the factions, the effect libraries. Whoever needs it asks Instance, which is null at other times, and
/// does nothing without it.
///
/// An object becomes the instance as it is made, unless there is one already, and stops being it as it goes, so
/// one made by name or in a test counts as much as one made by Create. The class names this base in its
/// ZELK_CLASS line in place of its own base, which stays the registered one:
///
///     class icLog : public iiSingleton<icLog> {
///         ZELK_CLASS(icLog, iiSingleton<icLog>)
template <typename T, typename Base = FcObject>
class iiSingleton : public Base {
public:
    static T* Instance() { return static_cast<T*>(static_cast<iiSingleton*>(Slot().instance)); }
    /// Makes the instance when there is none.
    static void Create() {
        if (!Slot().instance) {
            new T;
            Slot().created = true;
        }
    }
    /// Deletes the instance that Create made, and leaves alone one that its owner made.
    static void Destroy() {
        if (Slot().created)
            delete static_cast<iiSingleton*>(Slot().instance);
    }

protected:
    iiSingleton() {
        if (!Slot().instance)
            Slot().instance = this;
    }
    /// A copy is never the instance.
    iiSingleton(const iiSingleton& other) : Base(other) {}
    iiSingleton& operator=(const iiSingleton&) = default;
    ~iiSingleton() override {
        if (Slot().instance == this) {
            Slot().instance = nullptr;
            Slot().created = false;
        }
    }

    static void SetInstance(T* instance) { Slot().instance = static_cast<iiSingleton*>(instance); }

private:
    /// Each module that calls this looks the slot up once.
    static sSingletonSlot& Slot() {
        static sSingletonSlot& slot = FSingletonSlot(typeid(T).name());
        return slot;
    }
};
