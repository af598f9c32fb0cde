#pragma once

#include <cstdint>
#include <memory>

#include "engine/utils/containers/List.h"
#include "engine/utils/containers/Set.h"
#include "engine/utils/text/String.h"

/// Whatever is too large for an FtZibValue: a string, a list or a set. A value names an object by its handle,
/// which is good for as long as the object lives, wherever it lives. FcScriptHeap says who deletes it.
class FiScriptObject {
public:
    enum class eType : uint32_t { None = 0, String = 1, List = 2, Set = 3 };

    /// An empty object; null for a type that is not one of the three kinds.
    static std::unique_ptr<FiScriptObject> Create(eType type);
    /// The type of a class name such as "FcScriptString". Case counts.
    static eType TypeFromName(const FcString& name);

    /// Takes the other's value. Does nothing when the other is null or of another kind.
    virtual void AssignObject(const FiScriptObject* other) = 0;
    /// False when the other is null or of another kind.
    virtual bool IsEqual(const FiScriptObject* other) const = 0;
    virtual std::unique_ptr<FiScriptObject> Copy() const = 0;
    virtual eType Type() const = 0;
    virtual ~FiScriptObject();

    uint32_t Handle() const { return m_handle; }

protected:
    FiScriptObject();
    /// A handle belongs to the object, not to its value.
    FiScriptObject(const FiScriptObject&) : FiScriptObject() {}
    FiScriptObject& operator=(const FiScriptObject&) { return *this; }

private:
    uint32_t m_handle = 0;
};

class FcScriptString final : public FiScriptObject {
public:
    explicit FcScriptString(FcString text = {}) : m_string(std::move(text)) {}

    const FcString& String() const { return m_string; }
    void SetString(const FcString& text) { m_string = text; }

    void AssignObject(const FiScriptObject* other) override;
    bool IsEqual(const FiScriptObject* other) const override;
    std::unique_ptr<FiScriptObject> Copy() const override;
    eType Type() const override { return eType::String; }

private:
    FcString m_string;
};

/// Script values in order.
class FcScriptList final : public FiScriptObject {
public:
    explicit FcScriptList(FcList<uint32_t> values = {}) : m_list(std::move(values)) {}

    FcList<uint32_t>& List() { return m_list; }
    const FcList<uint32_t>& List() const { return m_list; }
    void SetList(const FcList<uint32_t>& values) { m_list = values; }

    void AssignObject(const FiScriptObject* other) override;
    bool IsEqual(const FiScriptObject* other) const override;
    std::unique_ptr<FiScriptObject> Copy() const override;
    eType Type() const override { return eType::List; }

private:
    FcList<uint32_t> m_list;
};

/// Script values in no particular order, each at most once.
class FcScriptSet final : public FiScriptObject {
public:
    explicit FcScriptSet(FcSet<uint32_t> values = {}) : m_set(std::move(values)) {}

    FcSet<uint32_t>& Set() { return m_set; }
    const FcSet<uint32_t>& Set() const { return m_set; }
    void SetSet(const FcSet<uint32_t>& values) { m_set = values; }

    void AssignObject(const FiScriptObject* other) override;
    bool IsEqual(const FiScriptObject* other) const override;
    std::unique_ptr<FiScriptObject> Copy() const override;
    eType Type() const override { return eType::Set; }

private:
    FcSet<uint32_t> m_set;
};
