#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/utils/maths/Vector.h"

class FcWorld;
class iiSim;

/// Where the sims of a world are, in cubes, so that a turret or a missile looking for a target asks only about
/// those near it instead of the whole world. The grid is built on the first search of a frame and serves every
/// search of that frame; a sim added or removed since makes the next search build it again. A search reaches a
/// little further than asked, for what moves during the frame, and hands back the sims in world order, so that
/// it chooses among them as a walk of the whole world would. Each cube keeps its sims sorted along x, so that a
/// search reads only the run of them that its reach spans, not every sim of every cube that it overlaps.
class icTargetGrid {
public:
    /// The side of a cube, in metres.
    static constexpr double kCellSize = 40000;
    /// How far a sim may have moved in a frame and still be found.
    static constexpr double kMotionMargin = 2500;

    /// The sims of the world whose centres may lie within the radius of the point, in world order.
    static void Near(FcWorld& world, const FcDoubleVector& origin, float radius, std::vector<iiSim*>& sims);

private:
    struct sEntry {
        FcDoubleVector position;  ///< Where it was when the grid was built.
        uint32_t order = 0;       ///< The sim's place in the world's list.
        uint32_t id = 0;
    };

    static icTargetGrid& For(FcWorld& world);
    static int64_t Cell(double coordinate);
    /// The squared distance from the point to the nearest point of the cube.
    static double CellDistanceSquared(int64_t x, int64_t y, int64_t z, const FcDoubleVector& origin);
    static uint64_t Key(int64_t x, int64_t y, int64_t z);
    void Build(FcWorld& world);
    bool IsCurrent(const FcWorld& world) const;

    const FcWorld* m_p_world = nullptr;
    uint32_t m_game_time = 0;
    uint32_t m_sim_count = 0;
    uint32_t m_first_id = 0;
    std::unordered_map<uint64_t, std::vector<sEntry>> m_cells;
    std::vector<sEntry> m_found;
};
