/*
 * Turns presses of input commands into calls of script functions. BindKey registers each command
 * with the input mapper under the index its function's name is about to take in the array, and
 * OnMessage uses that index to find the name again. Names therefore leave the array only all
 * together, along with their registrations.
 */
#include "engine/frame/script/ScriptableBindings.h"

#include "engine/frame/input/InputMapper.h"
#include "engine/frame/script/ScriptEngine.h"

ZELK_REGISTER(FcScriptableBindings);

FcScriptableBindings& FcScriptableBindings::Instance() {
    static FcScriptableBindings bindings;
    return bindings;
}

FcScriptableBindings::FcScriptableBindings() = default;

FcScriptableBindings::~FcScriptableBindings() {
    PurgeBindings();
}

bool FcScriptableBindings::BindKey(const FcString& command, const FcString& function) {
    if (m_function_names.Contains(function))
        return true;
    if (!FcInputMapper::Instance().Register(ID(), command, m_function_names.Count(), FcInputMapper::PRESSED))
        return false;
    // Added only once the registration has succeeded, so that the indices agree: with two names
    // held, the third registers as 2 and lands at 2.
    m_function_names.Add(function);
    return true;
}

void FcScriptableBindings::PurgeBindings() {
    if (m_function_names.IsEmpty())
        return;
    FcInputMapper::Instance().UnregisterRecipient(ID());
    m_function_names.Clear();
}

void FcScriptableBindings::OnMessage(FcPtr<FmBase> message) {
    const auto* button = FCast<FmInputButton>(message);
    if (button && button->Event() == FcInputMapper::PRESSED && button->Command() < m_function_names.Count() &&
        !m_suspended) {
        // A copy, since the function may bind or purge keys.
        const FcString function = m_function_names[button->Command()];
        FcScriptEngine::Instance().CallFunction(function);
    }
    Super::OnMessage(std::move(message));
}
