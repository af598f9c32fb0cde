#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/utils/maths/Vector.h"

class FcWorld;
class iiSim;

/// Where the sims of a world are, so that a turret or a missile looking for a target asks only about those near
/// it instead of the whole world. The sims are split into boxes, each box halved along its longest side until a
/// box holds a handful of sims; every box knows the bounds of what it holds. A search opens only the boxes that
/// its reach touches and takes a box that lies wholly inside its reach without testing each of its sims, so
/// that what it costs depends on the sims near it and not on how many lie elsewhere in the world. The boxes are
/// built on the first search of a frame and serve every search of that frame; a sim added or removed since
/// makes the next search build them again. A search reaches a little further than asked, for what moves during
/// the frame, and hands back the sims in world order, so that it chooses among them as a walk of the whole
/// world would.
class icTargetGrid {
public:
    /// How far a sim may have moved in a frame and still be found.
    static constexpr double kMotionMargin = 2500;
    /// How far, as a part of the radius, a distance worked out in floats may fall short of the exact one. This is
    /// no tolerance of lengths, which are absolute, but a share of the radius: the callers' squared distances and
    /// radii carry a few roundings of half a float epsilon each, which eight epsilons outweigh, however far the
    /// radius reaches.
    static constexpr double kRoundingSlack = 8 * double(std::numeric_limits<float>::epsilon());
    /// A box holding this many sims or fewer is not split further.
    static constexpr uint32_t kLeafSize = 8;

    /// The sims of the world whose centres may lie within the radius of the point, in world order.
    static void Near(FcWorld& world, const FcDoubleVector& origin, float radius, std::vector<iiSim*>& sims);

private:
    struct sEntry {
        FcDoubleVector position;  ///< Where it was when the boxes were built.
        iiSim* sim = nullptr;     ///< Good for as long as no object has gone since the build.
        uint32_t order = 0;       ///< The sim's place in the world's list.
        uint32_t id = 0;
    };
    /// What a search keeps of a sim that it found.
    struct sFound {
        uint32_t order = 0;
        uint32_t id = 0;
        iiSim* sim = nullptr;
    };
    /// A box of sims: the run of entries it holds, and its two halves unless it is a leaf. The first half
    /// follows the box in the list of boxes.
    struct sBox {
        FcDoubleVector low, high;
        uint32_t first = 0, count = 0;
        uint32_t second_half = 0;  ///< 0 for a leaf.
    };

    static icTargetGrid& For(FcWorld& world);
    void Build(FcWorld& world);
    uint32_t Split(uint32_t first, uint32_t count, uint32_t depth);
    bool IsCurrent(const FcWorld& world) const;

    const FcWorld* m_p_world = nullptr;
    uint32_t m_game_time = 0;
    uint64_t m_sim_list_version = 0;  ///< The world's, when the boxes were built.
    uint64_t m_removals = 0;          ///< The registry's count of objects gone, when the boxes were built.
    std::vector<sEntry> m_entries;
    std::vector<sBox> m_boxes;
    std::vector<uint32_t> m_open;  ///< The boxes a search has still to read.
    std::vector<sFound> m_found;
};
