#include "engine/utils/config/DeveloperMode.h"

constinit bool FcDeveloperMode::m_enabled = true;

// String statistics and memory are on until the configuration has been read.
constinit std::array<bool, FcDeveloperMode::kOptionCount> FcDeveloperMode::m_options{true, false, true, false, false};
