#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/utils/containers/Array.h"
#include "engine/utils/maths/Vector.h"

class FiSim;

/// Where the sims of a world are, for moving a newcomer clear of them: the world asks only about the sims filed
/// near the newcomer instead of walking all of them, so that a placement costs the same however many sims lie
/// elsewhere. Each sim is filed in the cell of a uniform grid that holds the place where it was filed, and stays
/// there while it strays no further than a margin from that place, so that sims drifting about are seldom filed
/// again. A sim too big for a cell, or too far out or too strange for the grid's arithmetic, goes on a list that
/// every search reads.
///
/// The grid is exact: a search hands back, in the world's order, every sim whose bounds could reach the newcomer's
/// on the float tests that the world makes, so that testing them in turn picks the sim that a walk of the whole
/// world would pick. To stay so it hears of every change: the world files and unfiles its sims as they come and
/// go, and a filed sim that moves or changes its size marks itself stale, once, so that the next search files it
/// again where it now is; until then its moves cost only the test of its stale bit. The stale list names each record
/// once, so that sims coming and going while nothing is placed take no more room than the records. A newcomer is stale
/// from the start, so that the shots of a battle, which come and go by the hundred between placements, cost the grid no
/// cells. A search that would open more cells than a walk of the world costs says so instead.
class FcPlacementGrid {
public:
    static constexpr double kCellSize = 256;
    /// A sim reaching further than this from its centre goes on the list of big ones.
    static constexpr double kLargestFiledReach = kCellSize / 2;
    /// How far a sim may stray from where it was filed before it is filed again.
    static constexpr double kStrayMargin = 16;
    /// Beyond this on any axis a coordinate rounds by more than the slack below covers, so a sim out there goes on
    /// the big list, and a search from out there is left to a walk of the world.
    static constexpr double kGridRange = 1e13;
    /// A search reaches this much further than asked, for the world's tests, made in floats on offsets rounded from
    /// doubles: within the grid's range and a search's width they stray from the exact ones by millimetres.
    static constexpr double kRoundingSlack = 1;
    /// A search opening more cells than this, or more than a walk of the world would cost, is not made.
    static constexpr int64_t kMostCellsOpened = 64;
    /// A cell costs about this many sims of a walk.
    static constexpr int64_t kSimsACell = 8;

    /// Files every sim of the list.
    explicit FcPlacementGrid(const FcCompactArray<FiSim*>& sims);
    FcPlacementGrid(const FcPlacementGrid&) = delete;
    FcPlacementGrid& operator=(const FcPlacementGrid&) = delete;
    /// Unfiles every sim, which must all still live.
    ~FcPlacementGrid();

    /// For the world, as a sim joins or leaves its list. Filing a sim that is filed does nothing, and so does
    /// unfiling one that is not.
    void File(FiSim& sim);
    void Unfile(FiSim& sim);

    /// Fills the list, in the world's order, with every sim that a sphere of that radius there might overlap: those
    /// whose bounds come within its reach on each axis. False, leaving the list empty, when the search would cost
    /// more than a walk of the world, or cannot be made: from a place that is not a number or out of range, or with a
    /// radius that is not a number or too large.
    bool Near(const FcDoubleVector& position, float radius, std::vector<FiSim*>& sims);

    uint32_t FiledCount() const { return m_filed; }
    uint32_t BigCount() const { return m_big_count; }

    /// Called by a filed sim on the first change to its place or size since it was last filed.
    static void MarkStale(FiSim& sim);

private:
    static constexpr uint32_t kNone = UINT32_MAX;

    struct sCell {
        int64_t x = 0, y = 0, z = 0;
        bool operator==(const sCell&) const = default;
    };
    struct sCellHash {
        size_t operator()(const sCell& cell) const;
    };
    /// One sim, linked into the list of its cell or into the big list.
    struct sRecord {
        FiSim* sim = nullptr;  ///< Null while the record is free.
        FcDoubleVector filed_at;
        sCell cell;
        uint32_t previous = kNone;
        uint32_t next = kNone;
        bool big = false;
        bool linked = false;  ///< Not before the first search since the sim came.
        /// The record is on the stale list, which names each record once: a sim stays stale until the next search
        /// files it, so that sims that move every frame while nothing is placed cost the grid nothing more.
        bool stale_listed = false;
    };

    static sCell CellOf(const FcDoubleVector& position);
    /// How far from its centre a sim's bounds reach, or a value that is not a number.
    static double ReachOf(float radius);
    static bool IsInRange(const FcDoubleVector& position);

    FiSim* FiledSim(uint32_t index) const;
    void Link(uint32_t index);
    void Unlink(uint32_t index);
    /// Puts the record in the cell or the big list that the sim's present place and size call for.
    void Place(uint32_t index);
    void AddStale(uint32_t index);
    void FileStaleSims();

    std::vector<sRecord> m_records;
    std::vector<uint32_t> m_free_records;
    std::vector<uint32_t> m_stale;
    /// The first record of each cell that holds any.
    std::unordered_map<sCell, uint32_t, sCellHash> m_cells;
    uint32_t m_big_first = kNone;
    uint32_t m_filed = 0;
    uint32_t m_big_count = 0;
    /// The furthest reach of any sim filed in a cell since the grid was made.
    double m_widest_reach = 0;
};
