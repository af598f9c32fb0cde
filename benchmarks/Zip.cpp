/*
 * Measures opening a zip archive and looking up each member by name. The archive is written once,
 * before timing, and every iteration opens it afresh, so the cost of reading its directory is
 * counted along with the lookups.
 */
#include <benchmark/benchmark.h>

#include "engine/resources/formats/ZipFile.h"
#include "engine/utils/streams/DiskFile.h"
#include "tests/support/Files.h"
#include "tools/writers/ZipWriter.h"

namespace {

/// Opens an archive of n small members and reads each once.
void OpenAndReadAll(benchmark::State& state) {
    const ScratchFolder folder;
    std::vector<FtZipMember> members;
    for (int64_t index = 0; index < state.range(0); ++index)
        members.push_back({"sims/ships/ship" + std::to_string(index) + ".ini", "[Class]\r\nname = icShip\r\n"});
    WriteFile("content.zip", FWriteZip(members));

    for (auto _ : state) {
        // A new file each time, because BindToFile takes ownership of the one it is given.
        auto file = std::make_unique<FcDiskFile>();
        file->Open("content.zip", FiFile::kRead);
        FcZipFile zip;
        zip.BindToFile(std::move(file));
        zip.OpenZip();
        for (const FtZipMember& member : members) {
            if (!zip.CreateFile(member.name.c_str()))
                return state.SkipWithError("A member is missing");
        }
    }
}

// Two sizes, ten times apart, show whether the cost per member grows with the archive.
BENCHMARK(OpenAndReadAll)->Name("zip/open")->Arg(1000)->Arg(10000);

}  // namespace
