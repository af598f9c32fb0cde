#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

/// Makes a new, empty folder the current one; on destruction goes back and deletes it. Every test runs
/// inside one, so tests write their files by relative names and never clean up.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

private:
    std::string m_previous;
    std::string m_path;
};

/// Writes a whole file, creating the folders on the way.
void WriteFile(const std::string& path, std::string_view contents);
void WriteFile(const std::string& path, std::span<const uint8_t> contents);

/// The whole file; empty when there is none.
std::string ReadFile(const std::string& path);

/// The path of a program or module that was built beside the running one.
std::string BesideProgram(const std::string& name);
