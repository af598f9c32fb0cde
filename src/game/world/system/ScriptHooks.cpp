/*
 * Loads the hook file on each call, gathers the function names listed under one key, and only then
 * hands them to the script engine one at a time.
 */
#include "game/world/system/ScriptHooks.h"

#include <memory>

#include "engine/frame/script/ScriptEngine.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/utils/streams/File.h"
#include "engine/utils/streams/INIFile.h"

void CallScriptHooks(const FcString& section, const FcString& key) {
    FcINIFile hooks;
    {
        std::unique_ptr<FiFile> file = FcResourceManager::Instance().FindFile(kScriptHooksFile);
        if (!file)
            return;
        hooks.Load(file.get());
        file->Close();
    }
    // A hook may run scripts that change the file's users, so the names are read first.
    FcArray<FcString> functions;
    for (uint32_t n = 0; n < hooks.CountNumber(section, key); ++n) {
        const FcString function = hooks.NumberedString(section, key, n, {});
        // An empty value ends the list: with names at 0 and 2 but an empty value at 1, only the
        // first is called.
        if (function.IsEmpty())
            break;
        functions.Add(function);
    }
    for (const FcString& function : functions)
        FcScriptEngine::Instance().CallFunction(function);
}
