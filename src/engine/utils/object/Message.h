#pragma once

#include <concepts>
#include <cstdint>

#include "engine/utils/object/MessageRegistry.h"
#include "engine/utils/object/Ptr.h"

class FcBitArchive;

/// Opens the declaration of a message class. Its identifier, (group << 16) | index, becomes `kID`.
#define ZELK_MESSAGE(Class, Base, id)                      \
public:                                                    \
    using Super = Base;                                    \
    static constexpr uint32_t kID = id;                    \
    static constexpr const char* kName = #Class;           \
    static constexpr uint32_t m_##Class##_id = kID;        \
    static constexpr const char* m_##Class##_name = kName; \
    static FcPtr<FmBase> CreateMessage();                  \
    uint32_t ID() const override {                         \
        return kID;                                        \
    }                                                      \
    const char* Name() const override {                    \
        return kName;                                      \
    }                                                      \
                                                           \
private:                                                   \
    static FcMessageRegistry::Registrar m_registrar;

/// Registers a message class, in its source file. The class needs a default constructor.
#define ZELK_REGISTER_MESSAGE(Class)       \
    FcPtr<FmBase> Class::CreateMessage() { \
        return new Class;                  \
    }                                      \
    FcMessageRegistry::Registrar Class::m_registrar(kName, Super::kName, CreateMessage, kID)

/// The base of all messages: small counted objects that carry events to an object's OnMessage. They are made
/// with FMakePtr and delivered at once, by FcObject::SendMessage or by the registry's DispatchMessage and
/// BroadcastMessage.
class FmBase : public FcReferenceTracker {
public:
    static constexpr uint32_t kID = 0x10001;
    static constexpr const char* kName = "FmBase";
    static constexpr uint32_t m_FmBase_id = kID;
    static constexpr const char* m_FmBase_name = kName;

    static FcPtr<FmBase> CreateMessage();

    FmBase() = default;
    explicit FmBase(uint32_t sender) : m_sender(sender) {}

    virtual uint32_t ID() const { return kID; }
    virtual const char* Name() const { return kName; }
    /// A subclass calls this first and appends its own fields.
    virtual void Serialise(FcBitArchive& archive);

    /// Whether the message is of that class or one derived from it.
    bool IsKindOf(uint32_t id) const;

    /// An object identifier.
    uint32_t Sender() const { return m_sender; }
    void SetSender(uint32_t sender) { m_sender = sender; }
    uint8_t SenderPlayer() const { return m_sender_player; }
    void SetSenderPlayer(uint8_t player) { m_sender_player = player; }

private:
    static FcMessageRegistry::Registrar m_registrar;

    uint32_t m_sender = 0;
    uint8_t m_sender_player = 0;
};

/// The message as a T, or null when it is null or of another kind.
template <std::derived_from<FmBase> T>
T* FCast(const FcPtr<FmBase>& message) {
    return message && message->IsKindOf(T::kID) ? static_cast<T*>(message.Get()) : nullptr;
}
