#pragma once

#include <cstdint>
#include <memory>

#include "engine/frame/script/ScriptObject.h"
#include "engine/frame/script/ZibValue.h"
#include "engine/utils/containers/Flags.h"
#include "engine/utils/containers/Map.h"

class FcArchive;

/// The named values that outlive tasks: scripts share them with each other and with the game, and they go into
/// saved games. Names match exactly. A global never shares an object: it takes a copy in and hands a copy out.
class FcScriptGlobal {
public:
    /// The numbers are stored in saved games.
    enum class eGlobalType : uint32_t {
        Int = 0,
        Float = 1,
        Bool = 2,
        State = 3,  ///< The object identifier of an FcScriptState.
        String = 4,
        List = 5,  ///< Lists and sets are not saved.
        Set = 6,
    };

    enum eGlobalAccess : uint32_t {
        kReadOnly = 0,
        kWritable = 2,   ///< Set may change it and Create may replace it.
        kKept = 4,       ///< It survives the loading of a saved game.
        kTransient = 8,  ///< It is not saved.
    };

    static FcScriptGlobal& Instance();

    FcScriptGlobal() = default;
    FcScriptGlobal(const FcScriptGlobal&) = delete;
    FcScriptGlobal& operator=(const FcScriptGlobal&) = delete;

    /// Replaces a global of that name only when that one is writable. `access` is a set of eGlobalAccess.
    void Create(const FcString& name, FtZibValue value, eGlobalType type, FcFlags access);
    /// Does nothing unless the global exists and is writable.
    void Set(const FcString& name, FtZibValue value);
    void Destroy(const FcString& name) { m_globals.Remove(name); }
    /// Does nothing: a global keeps the access it was created with.
    void SetAccess(const FcString&, FcFlags) {}

    bool Exists(const FcString& name) const { return m_globals.Contains(name); }
    /// Int when the global is missing.
    eGlobalType Type(const FcString& name) const;
    /// 0 when the global is missing. An object comes as a new copy in the FcScriptHeap, for the caller to delete.
    FtZibValue Access(const FcString& name) const;
    /// The text of a string global, with no copy to delete; empty for any other.
    FcString String(const FcString& name) const;

    /// Loading first destroys the globals that are not kept.
    void Serialise(FcArchive& archive);

    /// Destroys every global.
    void Clean() { m_globals.RemoveAll(); }

protected:
    void DoOnLoad();

private:
    struct sGlobal {
        bool HoldsObject() const;
        bool IsSaved() const;
        void Assign(FtZibValue source);
        void StoreValue(FcArchive& archive) const;
        void LoadValue(FcArchive& archive);

        FtZibValue value;
        eGlobalType type = eGlobalType::Int;
        FcFlags access;
        std::unique_ptr<FiScriptObject> object;  ///< What the value refers to, for the object types.
    };

    void Store(FcArchive& archive);
    void Load(FcArchive& archive);

    FcMap<FcString, sGlobal> m_globals;
};
