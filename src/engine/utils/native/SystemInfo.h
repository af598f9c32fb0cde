#pragma once

#include "engine/utils/text/String.h"

/// Who is running the engine, and on what.
struct FcSystemInfo {
    /// What cannot be found out stays empty or 0.
    static FcSystemInfo Query();

    FcString user;
    FcString computer;
    FcString system;
    int major_version = 0;
    int minor_version = 0;
    int build = 0;
};
