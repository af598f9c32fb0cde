#pragma once

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/Files.h"

/// Runs a shell command in the test's folder and returns its output, which goes through a pipe.
inline std::string RunTool(const std::string& command) {
    EXPECT_EQ(std::system(("(" + command + " || touch failed) 2>errors | cat >output; test ! -e failed").c_str()), 0)
        << command << ": " << ReadFile("errors");
    return ReadFile("output");
}
