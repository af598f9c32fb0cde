#pragma once

#include <span>
#include <string>

#include "tools/writers/ByteWriter.h"

struct FtZipMember {
    std::string name;
    std::string data;
};

/// A zip archive whose members are stored as they are.
FtBytes FWriteZip(std::span<const FtZipMember> members, std::string_view comment = {});
