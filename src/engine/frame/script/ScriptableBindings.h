#pragma once

#include "engine/utils/object/Object.h"

/// Lets input commands call script functions: pressing a bound command's input runs its function at once, with
/// no arguments. The bindings last across changes of the input scheme.
class FcScriptableBindings : public FcObject {
    ZELK_CLASS(FcScriptableBindings, FcObject)

public:
    static FcScriptableBindings& Instance();

    FcScriptableBindings();
    FcScriptableBindings(const FcScriptableBindings&) = default;
    FcScriptableBindings& operator=(const FcScriptableBindings&) = default;
    ~FcScriptableBindings() override;

    /// False when the input scheme has no such command. A function keeps the first command it was bound to:
    /// binding it again succeeds and changes nothing.
    bool BindKey(const FcString& command, const FcString& function);
    void PurgeBindings();

    /// Presses are dropped while suspended, as they are during a pause and once the player is dead.
    void Suspend() { m_suspended = true; }
    void Resume() { m_suspended = false; }
    bool Suspended() const { return m_suspended; }

    void OnMessage(FcPtr<FmBase> message) override;

private:
    FcArray<FcString> m_function_names;  ///< By the command index they are registered under.
    bool m_suspended = false;
};
