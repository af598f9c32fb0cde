#pragma once

#include <cstdint>
#include <memory>

#include "engine/frame/script/ScriptObject.h"
#include "engine/frame/script/ZibValue.h"
#include "engine/utils/containers/Array.h"

/// The arguments of a call to a script function or a native, first argument first, and the native's result.
///
///     FcScriptEngine::Instance().StartTask("Rules.OnKilled", FcArgs::Of(victim.ID(), damage, "missile"));
class FcArgs {
public:
    using FtSharedObjects = FcArray<std::shared_ptr<FiScriptObject>>;

    /// A block of numbers, bools, texts and pointers to script objects.
    template <typename... Values>
    static FcArgs Of(const Values&... values) {
        FcArgs args;
        (args.AddAny(values), ...);
        return args;
    }

    void Add(FtZibValue value) { m_arguments.Add(value); }
    void AddInt(int32_t value) { Add(value); }
    void AddFloat(float value) { Add(value); }
    /// Adds a new string object, which lives as long as the block and any task that was started with it.
    void AddString(const FcString& text);

    uint32_t Count() const { return m_arguments.Count(); }
    /// 0 past the last argument.
    FtZibValue Arg(uint32_t index) const { return index < Count() ? m_arguments[index] : FtZibValue(); }
    FtZibValue operator()(uint32_t index) const { return Arg(index); }
    const FtZibValue* begin() const { return m_arguments.begin(); }
    const FtZibValue* end() const { return m_arguments.end(); }

    /// The objects that live as long as the block: those that AddString made and those given to KeepAlive.
    const FtSharedObjects& SharedObjects() const { return m_shared_objects; }
    void KeepAlive(const FtSharedObjects& objects);

    FtZibValue ReturnValue() const { return m_return_value; }
    void SetReturnValue(FtZibValue value) { m_return_value = value; }
    void SetReturnValue(int32_t value) { m_return_value = value; }
    void SetReturnValue(uint32_t value) { m_return_value = value; }
    void SetReturnValue(float value) { m_return_value = value; }
    /// Writes the lowest byte only.
    void SetReturnValue(bool value) { m_return_value.SetBool(value); }
    /// The object stays with its owner.
    void SetReturnValue(const FiScriptObject* object) { m_return_value = object; }
    /// These three give the caller a new object, which a script then marks for deletion.
    void SetReturnValue(std::unique_ptr<FiScriptObject> object);
    void SetReturnValue(const FcString& text);
    void SetReturnValue(const char* text) { SetReturnValue(FcString(text)); }
    void SetReturnValue(const void*) = delete;  // It would become a bool.

private:
    template <typename Value>
    void AddAny(const Value& value) {
        if constexpr (std::is_convertible_v<Value, FcString>)
            AddString(value);
        else
            Add(value);
    }

    FtZibValue m_return_value;
    FcArray<FtZibValue> m_arguments;
    FtSharedObjects m_shared_objects;
};
