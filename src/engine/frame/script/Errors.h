/*
 * Numbers the script errors in groups that start 100 apart, at 0x60000 plus 1, 101, 201 and 301.
 * None is 0, which FcPackageFile::CheckHeader returns when it finds no error.
 */
#pragma once

#include <cstdint>

/// The codes that the script engine gives to FDebugSignalError.
namespace ScriptError {

constexpr uint32_t kNotAPackage = 0x60001;
constexpr uint32_t kWrongPackageName = 0x60002;
constexpr uint32_t kCorruptPackage = 0x60003;
constexpr uint32_t kVersionTooNew = 0x60004;
constexpr uint32_t kVersionTooOld = 0x60005;

constexpr uint32_t kDependencyFailed = 0x60065;
constexpr uint32_t kFunctionNotExported = 0x60066;
constexpr uint32_t kNotAScriptObject = 0x60067;

constexpr uint32_t kPackageNotLoaded = 0x600C9;
constexpr uint32_t kFunctionNotFound = 0x600CA;

constexpr uint32_t kUnnamedTask = 0x6012D;

}  // namespace ScriptError
