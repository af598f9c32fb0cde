#pragma once

#include <tuple>
#include <type_traits>

#include "engine/frame/script/Args.h"
#include "engine/frame/script/Package.h"

// A native package is some ordinary functions and one static object, in a module named like the package:
//
//     FcString Title(FcWindow* window) { return window ? window->Title() : ""; }
//     void Sleep(FcScriptTask& task, float seconds) { FcScriptEngine::Instance().SleepTask(task.ID(), seconds); }
//
//     FcPackage package("Gui", {ZELK_NATIVE(Title), ZELK_NATIVE(Sleep), {"Wait", FNative<Sleep>}});
//
// Each parameter takes the script's next argument, or 0 when it passed too few:
//
//     int32_t, uint32_t, float, bool, an enumeration, FtZibValue   as it is; an enumeration is not range-checked
//     FcString                                                     a string object's text, or else empty
//     FcScriptString*, FcScriptList*, FcScriptSet*                 the script's own object, or null
//     a pointer to any FcObject class                              the object with that identifier, or null
//
// FcScriptTask& and FcArgs& take no argument: they are the calling task and the whole block. The result is void
// or one of the types above. An FcString or a unique_ptr to a script object becomes a new object of the script's.

/// The entry for a function that scripts call by its own name.
#define ZELK_NATIVE(function) (FcPackage::sNative{#function, FNative<function>})

/// Carries one call of a native from script values to C++ parameters and back.
class FcNativeCall {
public:
    FcNativeCall(FcArgs& args, FcScriptTask& task) : m_args(args), m_task(task) {}

    template <typename Result, typename... Parameters>
    void Invoke(Result (*function)(Parameters...)) {
        // Unlike the arguments of a call, a list in braces is evaluated from left to right.
        std::tuple<decltype(Next<std::remove_cvref_t<Parameters>>())...> values{
            Next<std::remove_cvref_t<Parameters>>()...};
        if constexpr (std::is_void_v<Result>)
            std::apply(function, values);
        else
            Return(std::apply(function, values));
    }

private:
    template <typename T>
    static constexpr bool kIsEngineObject = std::is_convertible_v<T, const FcObject*>;

    template <typename T>
    decltype(auto) Next() {
        if constexpr (std::is_same_v<T, FcScriptTask>)
            return (m_task);
        else if constexpr (std::is_same_v<T, FcArgs>)
            return (m_args);
        else
            return Convert<T>(m_args.Arg(m_next++));
    }

    template <typename T>
    static T Convert(FtZibValue value) {
        if constexpr (std::is_same_v<T, FtZibValue>)
            return value;
        else if constexpr (std::is_same_v<T, bool>)
            return value.Bool();
        else if constexpr (std::is_same_v<T, FcString>)
            return value.String();
        else if constexpr (kIsEngineObject<T>)
            return FFind<std::remove_pointer_t<T>>(value.Unsigned());
        else if constexpr (std::is_pointer_v<T>)
            return value.As<std::remove_pointer_t<T>>();
        else if constexpr (std::is_enum_v<T>)
            return static_cast<T>(value.Int());
        else
            return std::bit_cast<T>(value);
    }

    template <typename T>
    void Return(T result) {
        if constexpr (kIsEngineObject<T>)
            m_args.SetReturnValue(result ? result->ID() : 0u);
        else if constexpr (std::is_enum_v<T>)
            m_args.SetReturnValue(static_cast<int32_t>(result));
        else
            m_args.SetReturnValue(std::move(result));
    }

    FcArgs& m_args;
    FcScriptTask& m_task;
    uint32_t m_next = 0;
};

/// The FcNativeFunction that calls an ordinary function.
template <auto function>
void FNative(FcArgs& args, FcScriptTask& task) {
    FcNativeCall(args, task).Invoke(function);
}
