#pragma once

#include <cstdint>

#include "engine/utils/object/Object.h"

/// What a task leaves behind in a saved game. Stacks are never saved: after loading, the task's initial function
/// starts anew and finds its way back by the progress number and the user properties it put here. Their meaning
/// is the script's own.
class FcScriptState : public FcObject {
    ZELK_CLASS(FcScriptState, FcObject)

public:
    FcScriptState() = default;
    FcScriptState(const FcString& function, int32_t progress) : m_progress(progress), m_initial_function(function) {}

    /// As "package.Function".
    const FcString& InitialFunction() const { return m_initial_function; }

    int32_t Progress() const { return m_progress; }
    /// Does nothing while the state is locked.
    void SetProgress(int32_t progress);

    /// A locked state is left out of saved games.
    void Lock() { m_locked = true; }
    void Unlock() { m_locked = false; }
    bool IsLocked() const { return m_locked; }

    void Serialise(FcArchive& archive) override;

private:
    void StoreProperties(FcArchive& archive) const;
    void LoadProperties(FcArchive& archive);

    int32_t m_progress = 0;
    FcString m_initial_function;
    bool m_locked = false;
};
