/*
 * Keeps a map from name to value, in which the entry's type decides how the value is read, copied
 * and archived. For the object types the entry also owns the object that its value refers to.
 * Values come in through Assign and go out through Access, which hands its copies to the script
 * heap. Storing and loading must agree on the order of name, type, access and value, because the
 * type has to be known before the value can be read. A loaded state is given to the script engine
 * to own, and the global keeps only its identifier.
 */
#include "engine/frame/script/ScriptGlobal.h"

#include "engine/frame/script/ScriptEngine.h"
#include "engine/frame/script/ScriptHeap.h"
#include "engine/utils/archive/Archive.h"

bool FcScriptGlobal::sGlobal::HoldsObject() const {
    return type == eGlobalType::String || type == eGlobalType::List || type == eGlobalType::Set;
}

bool FcScriptGlobal::sGlobal::IsSaved() const {
    // Depends on the order of the enumeration: List and Set, 5 and 6, come after String, 4.
    if (access.IsSet(kTransient) || type > eGlobalType::String)
        return false;
    if (type != eGlobalType::State)
        return true;
    const auto* state = FFind<FcScriptState>(value.Unsigned());
    // A state that is gone or locked keeps its global out of the saved game.
    return state && !state->IsLocked();
}

void FcScriptGlobal::sGlobal::Assign(FtZibValue source) {
    const FiScriptObject* original = HoldsObject() ? source.Object() : nullptr;
    // The copy is made before the old object is released, so a global can be assigned its own
    // object. A null source leaves the global without an object.
    object = original ? original->Copy() : nullptr;
    value = HoldsObject() ? object.get() : source;
}

FcScriptGlobal& FcScriptGlobal::Instance() {
    static FcScriptGlobal globals;
    return globals;
}

void FcScriptGlobal::Create(const FcString& name, FtZibValue value, eGlobalType type, FcFlags access) {
    if (const sGlobal* existing = m_globals.Find(name); existing && !existing->access.IsSet(kWritable))
        return;
    sGlobal& global = m_globals[name];
    // The type has to be set before Assign, which looks at it to decide whether to copy an object.
    global.type = type;
    global.access = access;
    global.Assign(value);
}

void FcScriptGlobal::Set(const FcString& name, FtZibValue value) {
    // The type stays as it was, so the new value is taken to be of that type.
    if (sGlobal* global = m_globals.Find(name); global && global->access.IsSet(kWritable))
        global->Assign(value);
}

FcScriptGlobal::eGlobalType FcScriptGlobal::Type(const FcString& name) const {
    const sGlobal* global = m_globals.Find(name);
    return global ? global->type : eGlobalType::Int;
}

FtZibValue FcScriptGlobal::Access(const FcString& name) const {
    const sGlobal* global = m_globals.Find(name);
    if (!global)
        return {};
    return global->object ? FcScriptHeap::Instance().Adopt(global->object->Copy()) : global->value;
}

FcString FcScriptGlobal::String(const FcString& name) const {
    const sGlobal* global = m_globals.Find(name);
    return global && global->object ? global->value.String() : FcString();
}

void FcScriptGlobal::Serialise(FcArchive& archive) {
    archive.IsStoring() ? Store(archive) : Load(archive);
}

void FcScriptGlobal::Store(FcArchive& archive) {
    // Load reads exactly as many entries as this says, so the count uses the same test as the loop
    // below.
    auto count = static_cast<uint32_t>(
        std::ranges::count_if(m_globals, [](const auto& entry) { return entry.value.IsSaved(); }));
    archive << count;
    for (auto& [key, global] : m_globals) {
        if (!global.IsSaved())
            continue;
        FcString name = key;
        uint32_t access = global.access;
        archive << name << global.type << access;
        global.StoreValue(archive);
    }
}

void FcScriptGlobal::Load(FcArchive& archive) {
    // Comes before any reading, so globals that are not kept are lost even when the archive then
    // fails.
    DoOnLoad();

    uint32_t count = 0;
    archive << count;
    for (uint32_t i = 0; i < count; ++i) {
        FcString name;
        sGlobal global;
        uint32_t access = 0;
        archive << name << global.type << access;
        global.access = access;
        global.LoadValue(archive);
        // Drops the entry that could not be read and keeps those before it.
        if (archive.HasFailed())
            return;
        // Replaces a kept global of the same name, even a read-only one. The value stays good
        // through the move, since the object it refers to keeps its address.
        m_globals[name] = std::move(global);
    }
}

void FcScriptGlobal::DoOnLoad() {
    for (const FcString& name : m_globals.Keys()) {
        if (!m_globals[name].access.IsSet(kKept))
            Destroy(name);
    }
}

void FcScriptGlobal::sGlobal::StoreValue(FcArchive& archive) const {
    // Takes the field by value, which gives the archive a variable of its own to work on.
    const auto store = [&archive](auto field) { archive << field; };
    switch (type) {
        case eGlobalType::Bool: return store(value.Bool());
        case eGlobalType::String: return store(value.String());
        // The state must exist, which IsSaved has established just before in Store.
        case eGlobalType::State: return FFind<FcScriptState>(value.Unsigned())->Serialise(archive);
        // Int and Float both pass as an unsigned number, and LoadValue reads them back the same
        // way.
        default: return store(value.Unsigned());
    }
}

void FcScriptGlobal::sGlobal::LoadValue(FcArchive& archive) {
    // The argument serves only to give the type; what is read overwrites it.
    const auto load = [&archive](auto field) {
        archive << field;
        return field;
    };
    switch (type) {
        case eGlobalType::Int:
        case eGlobalType::Float: value = load(uint32_t{}); break;
        case eGlobalType::Bool: value = load(bool{}); break;
        case eGlobalType::String:
            object = std::make_unique<FcScriptString>(load(FcString()));
            value = object.get();
            break;
        case eGlobalType::State: {
            auto state = std::make_unique<FcScriptState>();
            state->Serialise(archive);
            // The engine holds the state apart from its own, so it is saved with this global and
            // not a second time with the engine's states. After a failure it is simply deleted
            // here.
            if (!archive.HasFailed())
                value = FcScriptEngine::Instance().HoldState(std::move(state)).ID();
            break;
        }
        // A type that is never saved, such as 5 for a list, or an unknown number fails the
        // archive, and Load then stops.
        default: archive.Fail();
    }
}
