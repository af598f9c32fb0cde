#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/frame/script/Package.h"
#include "engine/resources/formats/IFFFile.h"

/// Reads the file of a compiled package, an IFF form "PKG " with these chunks:
///
///     PKHD  name, version                 the only one that is required
///     ITAB  count of imported packages    each a PIMP, followed by its FIMP and OIMP chunks
///     PIMP  package, count of FIMP, count of OIMP
///     FIMP  function, count, offsets of the instructions that call or start it
///     OIMP  object type, count, offsets of the operands that name it
///     ETAB  count of FEXP
///     FEXP  function, offset of its first instruction
///     STAB  count, string literals
///     CODE  size, bytecode
class FcPackageFile {
public:
    struct sContents {
        FcList<FcPackage::sImport> imports;  ///< A package with both kinds of import is here twice.
        FcMap<FcString, FcPackage::sFunction> exports;
        FcArray<FcString> literals;
        std::vector<uint8_t> code;
    };

    /// Nothing, with an error code, unless the file is a whole package of that name whose fixups lie in its code.
    static std::optional<sContents> Read(FiFile& file, const FcString& name);

private:
    explicit FcPackageFile(FiFile& file) : m_iff(&file) {}

    /// An error code, or 0.
    uint32_t CheckHeader(const FcString& name);
    bool ReadCode();
    bool ReadImports();
    bool ReadImport();
    bool ReadImportEntries(uint32_t chunk, uint32_t count, uint32_t patch_size,
                           FcList<FcPackage::sImportEntry>& entries);
    bool ReadExports();
    bool ReadLiterals();

    /// False when the number is negative or not in the current chunk.
    bool ReadNumber(uint32_t& number);

    FcIFFFile m_iff;
    sContents m_contents;
};
