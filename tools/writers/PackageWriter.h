#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/writers/ByteWriter.h"

/// The parts of a compiled script package, and the file that they make. Nothing is checked.
struct FcPackageWriter {
    /// By the name of a function or an object type, the code offsets that the linker patches with it.
    using FtFixups = std::map<std::string, std::vector<uint32_t>>;

    struct sImport {
        std::string package;
        FtFixups functions;
        FtFixups objects;
    };

    struct sExport {
        std::string function;
        uint32_t offset = 0;
    };

    /// The record for that package, which is added if it is new.
    sImport& Import(const std::string& package);
    /// The index of that literal, which is added if it is new.
    uint32_t Literal(const std::string& text);

    FtBytes Bytes() const;

    std::string name;
    int32_t version = 3;
    std::vector<sImport> imports;
    std::vector<sExport> exports;
    std::vector<std::string> literals;
    FtBytes code;
};
