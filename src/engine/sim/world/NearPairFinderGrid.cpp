// The grid in which a crowd's cubes without a margin find the others that they meet.
//
// Each of the others is listed in every cell that a crowd's cube could have its centre in and still touch it: its
// box grown by the crowd's largest half width. A crowd's cube then looks in the one cell of its centre, and tries
// what is listed there and the few others too large to list. A cell is twice as wide as a typical other and the
// largest cube of the crowd together, so a typical other is listed in one or two cells on each axis, one and a half
// on average: the listings and their hash, which the searches fill afresh every time, stay small, while a cell still
// lists little more than the others near its crowd's cubes.

#include <bit>
#include <cmath>

#include "engine/sim/world/NearPairFinder.h"
#include "engine/utils/maths/Truncate.h"

namespace {

/// How much wider a cell is than the reach of a typical other to the crowd's cubes.
constexpr double kCellsPerReach = 2;
/// At most this many cells on each axis, so that a cell's number fits in 63 bits.
constexpr int64_t kMostGridCells = int64_t(1) << 21;
/// Another that covers more cells than this on some axis is tried by every cube of the crowd instead.
constexpr int64_t kWidestListing = 4;
/// With more such large others than this, the tree serves the crowd better than the grid.
constexpr size_t kMostWideCubes = 8;
/// A listing reaches this much further, as a share of the distances involved, so that rounding never leaves out a
/// cell that a pair's own test would reach into.
constexpr double kListingSlack = 1e-9;
constexpr size_t kLeastHashSlots = 16;
constexpr uint64_t kHashMultiplier = 0x9E3779B97F4A7C15ull;

/// Rounds down without a call to the library.
int64_t RoundDown(double value) {
    const auto whole = FTruncate<int64_t>(value);
    return double(whole) > value ? whole - 1 : whole;
}

}  // namespace

uint32_t FcNearPairFinder::HashSlot(uint64_t key, size_t slots) {
    return static_cast<uint32_t>((key * kHashMultiplier) >> (64 - std::countr_zero(slots)));
}

bool FcNearPairFinder::sCellRange::IsEmpty() const {
    return low[0] > high[0] || low[1] > high[1] || low[2] > high[2];
}

bool FcNearPairFinder::sCellRange::IsWide() const {
    bool wide = false;
    for (size_t axis = 0; axis < 3; ++axis)
        wide = wide || high[axis] - low[axis] >= kWidestListing;
    return wide;
}

uint64_t FcNearPairFinder::sCellRange::Count() const {
    uint64_t count = 1;
    for (size_t axis = 0; axis < 3; ++axis)
        count *= static_cast<uint64_t>(high[axis] - low[axis] + 1);
    return count;
}

bool FcNearPairFinder::BuildGrid(uint32_t crowd) {
    const auto count = static_cast<uint32_t>(m_cubes.size());
    bool any = false;
    sBox spread;
    m_crowd_reach = 0;
    for (uint32_t i = crowd; i < count; ++i) {
        const sCube& cube = m_cubes[i];
        const sShape& shape = ShapeOf(cube);
        if (shape.margin > 0)
            continue;
        spread = any ? sBox{FComponentMin(spread.min, cube.centre), FComponentMax(spread.max, cube.centre)}
                     : sBox{cube.centre, cube.centre};
        m_crowd_reach = std::max(m_crowd_reach, shape.half_width);
        any = true;
    }
    if (!any || crowd == 0)
        return false;

    m_widths.clear();
    for (uint32_t i = 0; i < crowd; ++i)
        m_widths.push_back(ShapeOf(m_cubes[i]).half_width);
    const auto middle = m_widths.begin() + static_cast<std::ptrdiff_t>(m_widths.size() / 2);
    std::nth_element(m_widths.begin(), middle, m_widths.end());
    m_cell_size = kCellsPerReach * 2 * (m_crowd_reach + std::max(*middle, 0.0));
    m_cells_per_metre = 1 / m_cell_size;
    if (!(m_cell_size > 0) || !std::isfinite(m_cell_size) || !(m_cells_per_metre > 0))
        return false;
    m_grid_origin = spread.min;
    for (size_t axis = 0; axis < 3; ++axis) {
        const double cells = std::floor((spread.max[axis] - spread.min[axis]) * m_cells_per_metre) + 1;
        if (!(cells <= double(kMostGridCells)))
            return false;
        m_grid_cells[axis] = FTruncate<int64_t>(cells);
    }

    // Counted first, so that the hash is made once at its size. The ranges are worked out again as they are listed,
    // which costs less than keeping them between the two passes.
    m_wide.clear();
    uint64_t listings = 0;
    for (uint32_t i = 0; i < crowd; ++i) {
        const sCellRange range = CellsOf(m_cubes[i].centre, ShapeOf(m_cubes[i]).half_width);
        if (range.IsEmpty())
            continue;
        if (range.IsWide())
            m_wide.push_back(i);
        else
            listings += range.Count();
    }
    if (m_wide.size() > kMostWideCubes)
        return false;

    m_cells.assign(std::max(kLeastHashSlots, std::bit_ceil(static_cast<size_t>(2 * listings))), 0);
    m_listings.clear();
    m_listings.reserve(static_cast<size_t>(listings));
    for (uint32_t i = 0; i < crowd; ++i) {
        const sCellRange range = CellsOf(m_cubes[i].centre, ShapeOf(m_cubes[i]).half_width);
        if (range.IsWide())
            continue;
        for (int64_t z = range.low[2]; z <= range.high[2]; ++z) {
            for (int64_t y = range.low[1]; y <= range.high[1]; ++y) {
                for (int64_t x = range.low[0]; x <= range.high[0]; ++x)
                    ListInCell(static_cast<uint64_t>(x + m_grid_cells[0] * (y + m_grid_cells[1] * z)), i);
            }
        }
    }
    return true;
}

FcNearPairFinder::sCellRange FcNearPairFinder::CellsOf(const FcDoubleVector& centre, double half_width) const {
    sCellRange range;
    for (size_t axis = 0; axis < 3; ++axis) {
        const double offset = centre[axis] - m_grid_origin[axis];
        const double reach = half_width + m_crowd_reach;
        // The pair's test rounds at the size of the coordinates themselves, not of their offsets from the origin.
        const double slack = kListingSlack * (reach + std::abs(offset) + std::abs(centre[axis]) +
                                              std::abs(m_grid_origin[axis]) + m_cell_size);
        const double last = double(m_grid_cells[axis] - 1);
        // Clamped, so that a cube far off, or of no end of size, covers only the cells beside the crowd's.
        range.low[axis] = RoundDown(std::clamp((offset - reach - slack) * m_cells_per_metre, -1.0, last + 1));
        range.high[axis] = RoundDown(std::clamp((offset + reach + slack) * m_cells_per_metre, -1.0, last + 1));
        range.low[axis] = std::max<int64_t>(range.low[axis], 0);
        range.high[axis] = std::min<int64_t>(range.high[axis], m_grid_cells[axis] - 1);
    }
    return range;
}

void FcNearPairFinder::ListInCell(uint64_t cell, uint32_t cube) {
    const size_t mask = m_cells.size() - 1;
    for (size_t slot = HashSlot(cell, m_cells.size());; slot = (slot + 1) & mask) {
        uint32_t& first = m_cells[slot];
        if (first == 0 || m_listings[first - 1].cell == cell) {
            // Listings count from 1, so that 0 ends a cell's list.
            m_listings.push_back({cell, cube, first});
            first = static_cast<uint32_t>(m_listings.size());
            return;
        }
    }
}

void FcNearPairFinder::FindInGrid(const sCube& cube) {
    std::array<int64_t, 3> cell{};
    for (size_t axis = 0; axis < 3; ++axis) {
        // The crowd's centres lie at or above the origin, so the cast rounds down as the listings do.
        const double place = (cube.centre[axis] - m_grid_origin[axis]) * m_cells_per_metre;
        cell[axis] = FTruncate<int64_t>(std::clamp(place, 0.0, double(m_grid_cells[axis] - 1)));
    }
    const auto number = static_cast<uint64_t>(cell[0] + m_grid_cells[0] * (cell[1] + m_grid_cells[1] * cell[2]));
    const size_t mask = m_cells.size() - 1;
    const sBounds bounds = BoundsOf(cube);
    for (size_t slot = HashSlot(number, m_cells.size()); m_cells[slot] != 0; slot = (slot + 1) & mask) {
        const uint32_t first = m_cells[slot];
        if (m_listings[first - 1].cell != number)
            continue;
        for (uint32_t listing = first; listing != 0; listing = m_listings[listing - 1].next)
            Pair(cube, bounds, m_cubes[m_listings[listing - 1].cube]);
        break;
    }
    for (const uint32_t other : m_wide)
        Pair(cube, bounds, m_cubes[other]);
}
