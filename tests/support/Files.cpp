/*
 * Gives tests a throwaway working folder and whole-file reading and writing in binary. Relative
 * paths resolve against the folder that the live ScratchFolder has made current.
 */
#include "tests/support/Files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

// mkdtemp replaces the X's inside m_path itself, so afterwards the member holds the real name.
ScratchFolder::ScratchFolder() : m_previous(fs::current_path()), m_path(fs::temp_directory_path() / "zelk-XXXXXX") {
    if (!mkdtemp(m_path.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    fs::current_path(m_path);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // Leaves the folder before deleting it. Errors go to a code because a destructor must not
    // throw.
    fs::current_path(m_previous, ignored);
    fs::remove_all(m_path, ignored);
}

void WriteFile(const std::string& path, std::string_view contents) {
    // A bare name has an empty parent path; making it absolute first gives the current folder
    // instead.
    fs::create_directories(fs::absolute(path).parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

void WriteFile(const std::string& path, std::span<const uint8_t> contents) {
    WriteFile(path, std::string_view(reinterpret_cast<const char*>(contents.data()), contents.size()));
}

std::string ReadFile(const std::string& path) {
    std::ostringstream contents;
    contents << std::ifstream(path, std::ios::binary).rdbuf();
    return contents.str();
}

std::string BesideProgram(const std::string& name) {
    return fs::read_symlink("/proc/self/exe").parent_path() / name;
}
