#pragma once

#include "engine/utils/text/String.h"

/// Where a single-player session starts and which act script runs: the master screen sets them as a game starts
/// or loads, world building reads them, and a saved game stores them first.
class icSPMasterScreen {
public:
    static FcString m_start_system;
    static FcString m_start_waypoint;
    static FcString m_act_package;
};
