#pragma once

#include <array>
#include <cstddef>

/// The switches for debugging aids. Developer mode is on from the moment the library loads until the first
/// trace line has read the "Debug" section of the configuration, which sets every switch.
class FcDeveloperMode {
public:
    enum class eOption { StringStatistics, CallTracing, Memory, PackageTrace, PackageAssert };

    static void Enable(bool on) { m_enabled = on; }
    static bool IsEnabled() { return m_enabled; }

    static void EnableOption(eOption option, bool on) { m_options[static_cast<size_t>(option)] = on; }
    /// An option counts only while developer mode itself is on.
    static bool IsEnabled(eOption option) { return m_enabled && m_options[static_cast<size_t>(option)]; }

    static bool m_enabled;

private:
    static constexpr size_t kOptionCount = 5;

    static std::array<bool, kOptionCount> m_options;
};
