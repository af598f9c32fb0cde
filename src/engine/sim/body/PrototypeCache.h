#pragma once

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/resources/manager/ResourceManager.h"
#include "engine/utils/containers/Array.h"
#include "engine/utils/containers/Map.h"

/// The prototypes of sims or of subsims, by normalised request. It starts closed, and then holds nothing.
///
/// Clones are not all that point at a prototype: a gun keeps its round's prototype to fire copies of it. So a
/// prototype that is replaced by a rebuilt one lives on, retired, until the cache closes.
template <typename T>
class FcPrototypeCache {
public:
    using Builder = std::unique_ptr<T> (*)(const FcString& request);
    using Deleter = void (*)(T* prototype);

    FcPrototypeCache(Builder build, Deleter discard) : m_p_build(build), m_p_discard(discard) {}

    bool IsOpen() const { return m_p_prototypes != nullptr; }
    void Open() {
        if (!IsOpen())
            m_p_prototypes = std::make_unique<Map>();
    }
    /// Deletes the prototypes, the retired ones too.
    void Close() {
        if (const std::unique_ptr<Map> prototypes = std::move(m_p_prototypes)) {
            for (const auto& entry : *prototypes)
                m_p_discard(entry.value);
        }
        for (T* retired : std::exchange(m_retired, {}))
            m_p_discard(retired);
    }

    const T* Find(const FcString& request) const {
        FcString key;
        return MakeKey(request, key) ? m_p_prototypes->Get(key) : nullptr;
    }
    bool Holds(const T* object) const {
        return IsOpen() && (std::any_of(m_p_prototypes->begin(), m_p_prototypes->end(),
                                        [&](const auto& entry) { return entry.value == object; }) ||
                            std::ranges::find(m_retired, object) != m_retired.end());
    }

    /// Builds the prototype unless it is there. A failure is not remembered.
    const T* Preload(const FcString& request) {
        FcString key;
        if (!MakeKey(request, key))
            return nullptr;
        if (const T* cached = m_p_prototypes->Get(key))
            return cached;

        // Loading adds other prototypes and may run whole frames, so nothing of the map is held across it.
        T* built = m_p_build(key).release();
        if (built && IsOpen())
            return (*m_p_prototypes)[key] = built;
        m_p_discard(built);
        return nullptr;
    }

    /// The next Preload of the request builds it afresh. The old prototype stays valid until Close.
    void Retire(const FcString& request) {
        FcString key;
        if (!MakeKey(request, key))
            return;
        if (T* prototype = m_p_prototypes->Get(key)) {
            m_p_prototypes->Remove(key);
            m_retired.Add(prototype);
        }
    }

private:
    using Map = FcMap<FcString, T*>;

    bool MakeKey(const FcString& request, FcString& key) const {
        return IsOpen() && FcResourceManager::NormaliseRequest(request, key);
    }

    Builder m_p_build = nullptr;
    Deleter m_p_discard = nullptr;  ///< Takes null too.
    std::unique_ptr<Map> m_p_prototypes;
    FcArray<T*> m_retired;
};
