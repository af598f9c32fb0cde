/*
 * Collects the parts of a package and writes them as nested chunks within one form. Import and
 * Literal add to the lists while code is being assembled, and Bytes then writes the lists in the
 * order they were filled.
 */
#include "tools/writers/PackageWriter.h"

#include <algorithm>

namespace {

void WriteFixups(FcByteWriter& file, std::string_view chunk, const FcPackageWriter::FtFixups& fixups) {
    for (const auto& [name, offsets] : fixups) {
        // The chunk does not name the package. Only its place after that package's PIMP chunk
        // tells where it belongs.
        file.BeginChunk(chunk).CString(name).U32(offsets.size());
        for (const uint32_t offset : offsets)
            file.U32(offset);
        file.EndChunk();
    }
}

}  // namespace

// The reference points into a vector, so it holds only until another new package is added.
FcPackageWriter::sImport& FcPackageWriter::Import(const std::string& package) {
    const auto found = std::ranges::find(imports, package, &sImport::package);
    return found != imports.end() ? *found : imports.emplace_back(sImport{package});
}

uint32_t FcPackageWriter::Literal(const std::string& text) {
    // A text that is not found gives the old size, which is its index once added: "a", "b", "a"
    // give 0, 1, 0.
    const size_t index = std::ranges::find(literals, text) - literals.begin();
    if (index == literals.size())
        literals.push_back(text);
    return index;
}

FtBytes FcPackageWriter::Bytes() const {
    FcByteWriter file;
    file.BeginForm("PKG ");
    file.BeginChunk("PKHD").CString(name).U32(version).EndChunk();

    file.BeginChunk("ITAB").U32(imports.size()).EndChunk();
    for (const sImport& record : imports) {
        file.BeginChunk("PIMP").CString(record.package);
        file.U32(record.functions.size()).U32(record.objects.size()).EndChunk();
        WriteFixups(file, "FIMP", record.functions);
        WriteFixups(file, "OIMP", record.objects);
    }

    file.BeginChunk("ETAB").U32(exports.size()).EndChunk();
    for (const sExport& record : exports)
        file.BeginChunk("FEXP").CString(record.function).U32(record.offset).EndChunk();

    file.BeginChunk("STAB").U32(literals.size());
    // The code refers to literals by index, so their order must not change here.
    for (const std::string& literal : literals)
        file.CString(literal);
    file.EndChunk();

    file.BeginChunk("CODE").U32(code.size()).Raw(code).EndChunk();
    return file.EndChunk().Bytes();
}
