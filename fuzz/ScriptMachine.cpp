// Runs the bytes after the first as the code of a script function, once on the machine's fast way and once with
// every instruction checked, and stops at the first slice after which the two differ. The first byte picks the
// budget and the clock's pace. Only the start of a slice that differs is shown.

#include <filesystem>
#include <iostream>

#include "engine/resources/manager/ResourceManager.h"
#include "tests/engine/frame/script/MachineComparison.h"
#include "tests/support/Files.h"

namespace {

/// A folder for the engine to find the package in. It is not the current folder, since the fuzzer finds its
/// corpus by a relative path.
class PackageFolder {
public:
    PackageFolder() {
        FcResourceManager::Instance().Initialise();
        FcResourceManager::Instance().AddSearchPath(m_path.c_str());
        std::filesystem::current_path(m_start);
    }

    /// With no instruction that hands the script a handle, which would differ between the two runs.
    void Write(std::span<const uint8_t> code) const {
        WriteFile(m_path / "packages/fuzz.pkg", FMachineComparison::ComparablePackage("fuzz", code).Bytes());
    }

private:
    const std::filesystem::path m_start = std::filesystem::current_path();
    const ScratchFolder m_folder;
    const std::filesystem::path m_path = std::filesystem::current_path();
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr uint32_t kClockSteps[] = {1, 3, 20, 100};
    static const PackageFolder folder;
    if (size < 2)
        return 0;
    folder.Write({data + 1, size - 1});

    // Random code loops for ever, but this build halts a task after a few thousand instructions.
    const FMachineComparison::sSchedule schedule{
        .budget = data[0] & 3u, .clock_step_us = kClockSteps[data[0] >> 2 & 3], .slices = 8};
    ScopedScripts probe;
    const auto fast = FMachineComparison::Run(probe, "fuzz.Main", FcArgs::Of(5, -3), schedule, false);
    const auto checked = FMachineComparison::Run(probe, "fuzz.Main", FcArgs::Of(5, -3), schedule, true);
    if (fast != checked) {
        for (size_t i = 0; i < std::max(fast.size(), checked.size()); ++i) {
            if (i < fast.size())
                std::cerr << "fast:    " << fast[i] << '\n';
            if (i < checked.size())
                std::cerr << "checked: " << checked[i] << '\n';
        }
        __builtin_trap();
    }
    return 0;
}
