#pragma once

#include <cstdint>

// The PCI identifiers of the vendors and chips that need special treatment.

constexpr uint32_t kVendorNVidia = 0x10DE;
constexpr uint32_t kVendorNVidiaSGS = 0x12D2;
constexpr uint32_t kVendorMatrox = 0x102B;
constexpr uint32_t kVendorATI = 0x1002;
constexpr uint32_t kVendor3Dfx = 0x121A;
constexpr uint32_t kVendorSTMicro = 0x104A;

constexpr uint32_t kChipVoodoo1 = 1;
constexpr uint32_t kChipVoodoo2 = 2;
