#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "engine/frame/script/Args.h"
#include "engine/utils/text/String.h"
#include "tests/support/Scripts.h"

/// Runs a script on both of the machine's ways, the fast one and the one that checks every instruction, so that a
/// test can hold the first to the second. Each run starts a task of its own and notes what it shows after every
/// slice, on a clock that moves by a fixed step whenever it is read, so both runs see the same time.
namespace FMachineComparison {

/// How the slices are given.
struct sSchedule {
    uint32_t budget = 1;  ///< Milliseconds; 0 for none, which only code that ends can have.
    uint32_t clock_step_us = 20;
    int slices = 6;
};

/// What the task shows after one slice.
struct sSlice {
    uint32_t count = 0;
    bool halted = false;
    bool suspended = false;
    uint32_t position = 0;
    uint32_t frame_slot = 0;
    uint32_t depth = 0;
    uint64_t instructions = 0;
    std::vector<uint32_t> stack;
    std::string trace;                ///< Its fault, if any.
    std::vector<uint32_t> arguments;  ///< What it gave the natives that it called.

    bool operator==(const sSlice&) const = default;
};

std::ostream& operator<<(std::ostream& out, const sSlice& slice);

/// The natives that the compared scripts call, as Probe.Act(n): by n % 4 they do nothing, sleep until the next
/// slice, return 3n, or halt the task.
void Meddle(FcArgs& args, FcScriptTask& task);

/// A package whose Main runs `code`, made fit to compare: an instruction that makes an object or starts a task
/// hands the script a serial handle, which is new in each run, so every byte of those becomes one that does nothing.
FcPackageWriter ComparablePackage(const std::string& name, std::span<const uint8_t> code);

/// Runs `function` from its start until it halts or the slices are used up. The probe's action is set to Meddle.
std::vector<sSlice> Run(ScopedScripts& probe, const FcString& function, const FcArgs& args, const sSchedule& schedule,
                        bool checked_only);

}  // namespace FMachineComparison
