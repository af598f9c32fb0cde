#pragma once

#include <utility>

#include "engine/utils/object/Object.h"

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
    static T* Instance() { return static_cast<T*>(m_p_instance); }
    /// Makes the instance when there is none.
    static void Create() {
        if (!m_p_instance) {
            new T;
            m_created = true;
        }
    }
    /// Deletes the instance that Create made, and leaves alone one that its owner made.
    static void Destroy() {
        if (m_created)
            delete m_p_instance;
    }

protected:
    iiSingleton() {
        if (!m_p_instance)
            m_p_instance = this;
    }
    /// A copy is never the instance.
    iiSingleton(const iiSingleton& other) : Base(other) {}
    iiSingleton& operator=(const iiSingleton&) = default;
    ~iiSingleton() override {
        if (m_p_instance == this) {
            m_p_instance = nullptr;
            m_created = false;
        }
    }

    static void SetInstance(T* instance) { m_p_instance = instance; }

private:
    /// Held as the base, since the object is not yet a T while this base is built.
    static inline iiSingleton* m_p_instance = nullptr;
    static inline bool m_created = false;
};
