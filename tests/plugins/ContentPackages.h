#pragma once

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/Scripts.h"

/// Writes one of the game's own script packages, assembled from its text in the content, where the test's
/// resources are found, under the lower-case name by which the engine looks it up.
inline void WriteContentPackage(const std::string& name) {
    std::ifstream file(std::string(ZELK_CONTENT_PACKAGES) + "/" + name + ".script", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty()) << name;
    std::string lower = name;
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    WritePackage(lower, text);
}
