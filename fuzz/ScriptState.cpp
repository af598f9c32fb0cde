// Loads the bytes as the script globals and task states of a saved game. What loads must save and load again.

#include <cstdlib>

#include "engine/frame/script/ScriptGlobal.h"
#include "engine/utils/archive/FileArchive.h"
#include "engine/utils/streams/MemoryFile.h"
#include "tests/support/Scripts.h"

namespace {

bool Serialise(FiFile& file, FcArchive::eMode mode) {
    FcFileArchive archive(&file, mode);
    FcScriptGlobal::Instance().Serialise(archive);
    FcScriptEngine::Instance().Serialise(archive);
    return !archive.HasFailed();
}

bool Load(std::span<const uint8_t> bytes) {
    FcMemoryFile file;
    file.Open(bytes.data(), FiFile::kRead, bytes.size());
    return Serialise(file, FcArchive::eMode::Load);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ScopedScripts scripts;
    Load({data, size});

    FcMemoryFile saved;
    saved.Open(nullptr, FiFile::kWrite, 0);
    if (!Serialise(saved, FcArchive::eMode::Store) || !Load(saved.Bytes()))
        std::abort();
    return 0;
}
