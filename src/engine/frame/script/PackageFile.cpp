/*
 * Reads a package file into an sContents: the header first, then code, imports, exports and string
 * literals. A missing CODE, ITAB, ETAB or STAB chunk counts as an empty section, while malformed
 * data makes a step return false. The first failure skips the remaining steps, and Read then
 * signals a single error and returns nothing, so callers never get half-read contents.
 */
#include "engine/frame/script/PackageFile.h"

#include "engine/frame/script/Errors.h"
#include "engine/frame/script/Opcode.h"
#include "engine/utils/diagnostics/Trace.h"

namespace {

constexpr int32_t kOldestVersion = 2;
constexpr int32_t kNewestVersion = 3;

}  // namespace

std::optional<FcPackageFile::sContents> FcPackageFile::Read(FiFile& file, const FcString& name) {
    FcPackageFile reader(file);
    if (!reader.m_iff.Open())
        return std::nullopt;

    // The code comes first so that the imports' fixups can be checked against it.
    uint32_t error = reader.CheckHeader(name);
    if (!error && !(reader.ReadCode() && reader.ReadImports() && reader.ReadExports() && reader.ReadLiterals()))
        error = ScriptError::kCorruptPackage;
    if (error) {
        FDebugSignalError(error);
        return std::nullopt;
    }
    // The explicit move is needed because a member of a local object would otherwise be copied.
    return std::move(reader.m_contents);
}

uint32_t FcPackageFile::CheckHeader(const FcString& name) {
    if (m_iff.Format() != FChunkID("PKG "))
        return ScriptError::kNotAPackage;
    if (!m_iff.SeekFirstChunk(FChunkID("PKHD")))
        return ScriptError::kCorruptPackage;
    if (m_iff.ReadString() != name)
        return ScriptError::kWrongPackageName;

    // A header too short to hold a version counts as version 0 and is reported as too old.
    const int32_t version = m_iff.ChunkRemaining() >= sizeof(int32_t) ? m_iff.ReadInt32() : 0;
    if (version > kNewestVersion)
        return ScriptError::kVersionTooNew;
    return version < kOldestVersion ? ScriptError::kVersionTooOld : 0;
}

bool FcPackageFile::ReadCode() {
    if (!m_iff.SeekFirstChunk(FChunkID("CODE")))
        return true;
    uint32_t size = 0;
    // The size is checked before the resize, so a wrong number cannot ask for more memory than the
    // chunk has data.
    if (!ReadNumber(size) || size > m_iff.ChunkRemaining())
        return false;
    m_contents.code.resize(size);
    return size == 0 || m_iff.Read(m_contents.code.data(), size);
}

bool FcPackageFile::ReadImports() {
    if (!m_iff.SeekFirstChunk(FChunkID("ITAB")))
        return true;
    uint32_t count = 0;
    if (!ReadNumber(count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        if (!ReadImport())
            return false;
    }
    return true;
}

bool FcPackageFile::ReadImport() {
    if (!m_iff.SeekNextChunk(FChunkID("PIMP")))
        return false;
    const FcString package = m_iff.ReadString();
    uint32_t functions = 0;
    uint32_t objects = 0;
    if (package.IsEmpty() || !ReadNumber(functions) || !ReadNumber(objects))
        return false;

    // Compilers count on each record taking a dependency slot of its own.
    FcList<FcPackage::sImport>& imports = m_contents.imports;
    // A package that supplies both functions and objects gets two records, functions first; one
    // that supplies neither gets none. A function's fixup must leave room for a whole call
    // instruction, an object's only for a 32-bit value.
    if (functions > 0 &&
        !ReadImportEntries(FChunkID("FIMP"), functions, kCallInstructionSize, imports.AddTail({package}).functions))
        return false;
    return objects == 0 ||
           ReadImportEntries(FChunkID("OIMP"), objects, sizeof(uint32_t), imports.AddTail({package}).objects);
}

bool FcPackageFile::ReadImportEntries(uint32_t chunk, uint32_t count, uint32_t patch_size,
                                      FcList<FcPackage::sImportEntry>& entries) {
    for (uint32_t i = 0; i < count; ++i) {
        if (!m_iff.SeekNextChunk(chunk))
            return false;
        FcPackage::sImportEntry& entry = entries.AddTail({m_iff.ReadString()});
        uint32_t fixups = 0;
        if (!ReadNumber(fixups))
            return false;
        // The list grows only as offsets are really read, so an exaggerated count fails at the end
        // of the chunk.
        while (entry.fixups.Count() < fixups) {
            uint32_t offset = 0;
            // In 100 bytes of code, a function fixup at 87 just fits, since 87 + 13 = 100, and one
            // at 88 is refused. The sum cannot wrap, because ReadNumber accepts nothing above
            // INT32_MAX.
            if (!ReadNumber(offset) || offset + patch_size > m_contents.code.size())
                return false;
            entry.fixups.Add(offset);
        }
    }
    return true;
}

bool FcPackageFile::ReadExports() {
    if (!m_iff.SeekFirstChunk(FChunkID("ETAB")))
        return true;
    uint32_t count = 0;
    if (!ReadNumber(count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        if (!m_iff.SeekNextChunk(FChunkID("FEXP")))
            return false;
        const FcString name = m_iff.ReadString();
        // If a name is exported twice, the later index replaces the earlier.
        if (!ReadNumber(m_contents.exports[name].index))
            return false;
    }
    return true;
}

bool FcPackageFile::ReadLiterals() {
    if (!m_iff.SeekFirstChunk(FChunkID("STAB")))
        return true;
    uint32_t count = 0;
    if (!ReadNumber(count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        // The chunk must hold the terminator too.
        const uint32_t available = m_iff.ChunkRemaining();
        // With 4 bytes left, a text of 3 characters passes and one of 4 fails. With none left even
        // an empty text fails, which also ends the loop when the count is too high.
        if (m_contents.literals.Add(m_iff.ReadString()).Length() >= available)
            return false;
    }
    return true;
}

bool FcPackageFile::ReadNumber(uint32_t& number) {
    if (m_iff.ChunkRemaining() < sizeof(int32_t))
        return false;
    number = m_iff.ReadNat32();
    // The number is stored even when it is refused, so callers must not use it after a false
    // result.
    return number <= INT32_MAX;
}
