/*
 * Gathers the counts and times of the world's passes in one shared object, whose members hook
 * themselves into the statistic registry as it is built. The passes set, bump or time them
 * directly.
 */
#pragma once

#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"

/// The counters and timers that all worlds share.
struct FtWorldStatistics {
    static FtWorldStatistics& Instance();

    // Must stay declared before the counters below: members are built in order, and each counter
    // is handed this one's address.
    FcStatisticComposite gameplay{"Gameplay", FcStatisticRegistry::Instance().UserStatistics()};
    FcStatistic total_collisions{"Total collisions", &gameplay};
    FcStatistic sims{"Sim count", &gameplay};
    FcStatistic interesting_sims{"Interesting sim count", &gameplay};
    FcStatistic static_collidees{"Static collidees", &gameplay};
    FcStatistic mobile_collidees{"Mobile collidees", &gameplay};
    // Worked out from the list sizes, not counted: 10 mobile and 4 static collidees give 10 * 10 /
    // 2 + 10 * 4 = 90.
    FcStatistic pair_checks{"Collision pair checks", &gameplay};
    FcStatistic collider_checks{"Collider-collider checks", &gameplay};
    FcStatistic rendered_sims{"Rendered sim count", &gameplay};

    FcStatisticTimer thinking_time{"Gameplay: Thinking", Timers()};
    FcStatisticTimer simulation_time{"Gameplay: Simulation", Timers()};
    FcStatisticTimer collision_setup_time{"Gameplay: Collision setup", Timers()};
    // Paused while collider_checks_time runs, so the two do not overlap.
    FcStatisticTimer collider_loop_time{"Gameplay: Collider loop", Timers()};
    FcStatisticTimer collider_checks_time{"Gameplay: Collider checks", Timers()};
    FcStatisticTimer collision_reaction_time{"Gameplay: Collision reaction", Timers()};
    FcStatisticTimer housekeeping_time{"Gameplay: Housekeeping", Timers()};

private:
    static FcStatistic* Timers() { return FcStatisticRegistry::Instance().UserTimer(); }
};
