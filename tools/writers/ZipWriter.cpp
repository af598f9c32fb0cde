#include "tools/writers/ZipWriter.h"

#include <zlib.h>

namespace {

constexpr uint16_t kVersion = 10;

/// What a member's own header and its entry in the directory have in common.
void WriteDescription(FcByteWriter& writer, const FtZipMember& member) {
    const auto size = static_cast<uint32_t>(member.data.size());
    const auto checksum = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(member.data.data()), size));
    writer.U16(kVersion).U16(0).U16(0).U32(0);  // No flags, no compression and no date.
    writer.U32(checksum).U32(size).U32(size).U16(static_cast<uint16_t>(member.name.size())).U16(0);
}

}  // namespace

FtBytes FWriteZip(std::span<const FtZipMember> members, std::string_view comment) {
    FcByteWriter archive(std::endian::little);
    FcByteWriter directory(std::endian::little);
    for (const FtZipMember& member : members) {
        WriteDescription(directory.Text("PK\1\2").U16(kVersion), member);
        directory.U16(0).U16(0).U16(0).U32(0);  // No comment, the first disk and no attributes.
        directory.U32(static_cast<uint32_t>(archive.Size())).Text(member.name);

        WriteDescription(archive.Text("PK\3\4"), member);
        archive.Text(member.name).Text(member.data);
    }

    const auto count = static_cast<uint16_t>(members.size());
    const auto directory_offset = static_cast<uint32_t>(archive.Size());
    archive.Raw(directory.Bytes()).Text("PK\5\6").U32(0).U16(count).U16(count);
    archive.U32(static_cast<uint32_t>(directory.Size())).U32(directory_offset);
    return archive.U16(static_cast<uint16_t>(comment.size())).Text(comment).Bytes();
}
