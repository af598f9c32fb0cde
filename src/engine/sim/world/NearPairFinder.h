#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/utils/maths/Vector.h"

/// The broad phase of collision: finds which of many cubes overlap, without looking at every pair. It builds a
/// tree of boxes for each search, so it does not mind how far the cubes have moved, or how much they differ in
/// size. It keeps its storage from one search to the next.
///
/// A cube may also have a margin, by which it reaches further towards the cubes that have one too: two cubes pair
/// when they overlap once both are grown by the lesser of their margins. So sims that want to hear of each other
/// from afar find each other, while a crowd of those that do not pairs only with what it touches. The cubes with a
/// margin and those without fill separate halves of the tree, so that the crowd is weighed against the others by
/// their true sizes.
///
/// A cube may also have a reach, never less than its half width, beyond which it is concerned with nothing: two
/// cubes pair only when they also come within their two reaches of each other. So sims that hear of each other from
/// afar, but can say that they will not meet for a long while, are not paired for it. And a cube with a margin may
/// not listen this time: two that do not listen pair only when they touch, since neither cares to hear of the other.
/// Those fill a part of the tree of their own, which is weighed against itself by their true sizes.
///
/// The largest crowd whose masks share a bit, such as a battle's shots, can never pair among itself, so it stays
/// out of the tree: each of its cubes only looks for what it meets among the others. A crowd's cube without a margin
/// looks in one cell of a grid in which each of the others is listed wherever a cube of the crowd could touch it;
/// one with a margin walks the tree of the others. So a crowd costs the same a cube however large it grows, and
/// however many others there are, where sorting it into the tree, or walking a deeper tree, would cost more a cube
/// the more there were.
class FcNearPairFinder {
public:
    /// The numbers of two cubes, the lower first.
    struct sPair {
        uint32_t first = 0;
        uint32_t second = 0;
    };

    void Clear();
    /// A cube that is nowhere, or whose size or margin is not a number, overlaps nothing. Two cubes whose masks share
    /// a bit never pair, as two sims with such collision masks never meet: a crowd of shots costs nothing among
    /// itself. A margin below 0 counts as 0; a reach below the half width counts as the half width, and one that
    /// is not a number as none at all.
    void Add(uint32_t number, const FcDoubleVector& centre, double half_width, uint32_t mask = 0, double margin = 0,
             double reach = std::numeric_limits<double>::infinity(), bool listens = true);

    /// The overlapping pairs, ordered by first number and then by second. Valid until the next search.
    std::span<const sPair> FindPairs();

private:
    /// The slot of a key in a hash of a power of two slots, from the key's bits mixed into the high ones. Both the
    /// cells' hash and the recent shapes' table take their slots so.
    static uint32_t HashSlot(uint64_t key, size_t slots);

    struct sBox {
        /// Whether the two come within that distance of each other on every axis. Without branches, since the
        /// outcome of each comparison is anybody's guess; inline, since the searches make it millions of times.
        bool IsWithin(const sBox& other, double distance) const {
            return (min.x <= other.max.x + distance) & (min.y <= other.max.y + distance) &
                   (min.z <= other.max.z + distance) & (other.min.x <= max.x + distance) &
                   (other.min.y <= max.y + distance) & (other.min.z <= max.z + distance);
        }
        void Add(const sBox& other);

        FcDoubleVector min;
        FcDoubleVector max;
    };
    /// What many cubes have in common: the sims of a kind are as large, and ask for the same margin.
    struct sShape {
        /// To the bit, so that a cube keeps the very size and margin that it was given.
        bool operator==(const sShape& other) const {
            return std::bit_cast<uint64_t>(half_width) == std::bit_cast<uint64_t>(other.half_width) &&
                   std::bit_cast<uint64_t>(margin) == std::bit_cast<uint64_t>(other.margin) &&
                   std::bit_cast<uint64_t>(reach) == std::bit_cast<uint64_t>(other.reach) && mask == other.mask &&
                   listens == other.listens;
        }

        double half_width = 0;
        double margin = 0;
        double reach = 0;
        uint32_t mask = 0;
        bool listens = true;
    };
    /// Half a cache line, since the searches fill and sort thousands of them afresh every time.
    struct sCube {
        FcDoubleVector centre;
        uint32_t number = 0;
        uint32_t shape = 0;  ///< In m_shapes.
    };
    static_assert(sizeof(sCube) == 32);
    /// What a node's cubes have in common, which rules out pairs between whole nodes at once.
    struct sBounds {
        /// Two cubes can pair only across the lesser margin, when one of them listens, and within their reaches,
        /// so two nodes are no nearer to pairing than that.
        bool MayPair(const sBounds& other) const {
            const double across = (listens || other.listens) ? 2 * std::min(margin, other.margin) : 0;
            // All three are worked out, without a branch between them.
            const bool apart = (mask & other.mask) == 0;
            const bool near = box.IsWithin(other.box, across);
            const bool within_reach = reach.IsWithin(other.reach, 0);
            return apart & near & within_reach;
        }
        void Add(const sBounds& other);

        sBox box;              ///< Round the cubes at their own sizes, without their margins.
        sBox reach;            ///< Round the cubes grown to their reaches.
        double margin = 0;     ///< The largest of the cubes.
        uint32_t mask = 0;     ///< The bits that every cube's mask has.
        bool listens = false;  ///< Whether any of the cubes does.
    };
    struct sNode {
        bool IsLeaf() const { return low == 0; }
        uint32_t Size() const { return end - begin; }

        sBounds bounds;
        uint32_t begin = 0;  ///< The run of cubes below the node.
        uint32_t end = 0;
        uint32_t low = 0;  ///< The two halves.
        uint32_t high = 0;
    };

    const sShape& ShapeOf(const sCube& cube) const { return m_shapes[cube.shape]; }
    /// Inline, as the searches work them out for every cube that they try.
    sBox BoxOf(const sCube& cube) const {
        const double half_width = ShapeOf(cube).half_width;
        const FcDoubleVector corner(half_width, half_width, half_width);
        return {cube.centre - corner, cube.centre + corner};
    }
    sBounds BoundsOf(const sCube& cube) const {
        const sShape& shape = ShapeOf(cube);
        const FcDoubleVector reach(shape.reach, shape.reach, shape.reach);
        return {BoxOf(cube), {cube.centre - reach, cube.centre + reach}, shape.margin, shape.mask, shape.listens};
    }
    /// Where in m_shapes the shape is, added if it is not among those seen lately. Sims of a kind come in runs, or
    /// two kinds take turns, so the last two shapes are tried first, the very last without a call.
    uint32_t ShapeNumber(const sShape& shape) {
        return !m_shapes.empty() && m_shapes[m_last_shapes[0]] == shape ? m_last_shapes[0] : FindShape(shape);
    }
    uint32_t FindShape(const sShape& shape);
    /// The mask bit that most cubes have, or 0 when no cube has a mask.
    uint32_t CrowdBit() const;
    /// Pairs the cube with those below the node that it meets.
    void FindAlongside(const sCube& cube, uint32_t node);

    /// One of the others listed in a cell, the cell's number and the next in that cell's list. The hash's slots
    /// point at the first of each cell's listings and find the number there, so that they take 4 bytes each: the
    /// hash is cleared for every search.
    struct sListing {
        uint64_t cell = 0;
        uint32_t cube = 0;
        uint32_t next = 0;
    };
    /// The cells of the grid that a box covers on each axis, from low to high, clamped to the crowd's cells.
    struct sCellRange {
        bool IsEmpty() const;
        /// Covering more cells on some axis than the grid lists an other in.
        bool IsWide() const;
        uint64_t Count() const;

        std::array<int64_t, 3> low{};
        std::array<int64_t, 3> high{};
    };
    /// Lists the others, the cubes before the crowd, in a grid over the crowd's cubes without a margin. False when
    /// no such grid would pay: the crowd's cubes all have a margin, its sizes or spread are beyond a grid, or too
    /// many of the others are so large that they would fill it.
    bool BuildGrid(uint32_t crowd);
    sCellRange CellsOf(const FcDoubleVector& centre, double half_width) const;
    void ListInCell(uint64_t cell, uint32_t cube);
    /// Pairs a crowd's cube without a margin with the others that it meets.
    void FindInGrid(const sCube& cube);
    /// Records the pair if the two meet; `a_bounds` are a's, worked out once for all the cubes that it is tried with.
    /// The test is the one by which the searches rule out whole nodes, to the last bit: a nearness worked out another
    /// way rounds differently, and a pair at the limit would be found or not by where its cubes fell in the tree.
    void Pair(const sCube& a, const sBounds& a_bounds, const sCube& b) {
        if (a_bounds.MayPair(BoundsOf(b)))
            m_pairs.push_back({std::min(a.number, b.number), std::max(a.number, b.number)});
    }
    uint32_t Join(uint32_t low, uint32_t high);
    uint32_t Build(uint32_t begin, uint32_t end);
    uint32_t Split(uint32_t begin, uint32_t end);
    void FindWithin(const sNode& node);
    void FindBetween(const sNode& a, const sNode& b);
    void FindAmong(const sCube& cube, uint32_t begin, uint32_t end);
    void FindAmong(const sCube& cube, const sBounds& bounds, uint32_t begin, uint32_t end);
    void SortPairsBy(uint32_t sPair::*key);

    std::vector<sCube> m_cubes;
    std::vector<sShape> m_shapes;  ///< Each at least once, and rarely more.
    static constexpr int kRecentShapeBits = 6;
    std::array<uint32_t, size_t(1) << kRecentShapeBits> m_recent_shapes{};  ///< Numbers plus 1, by a hash of the shape.
    std::array<uint32_t, 2> m_last_shapes{};  ///< Those of the cubes added last, the latest first.
    std::vector<sNode> m_nodes;
    std::vector<sPair> m_pairs;
    std::vector<sPair> m_sorted_pairs;
    std::vector<uint32_t> m_places;
    std::vector<uint32_t> m_stack;  ///< The nodes that a crowd's cube has still to look into.

    double m_cell_size = 0;
    double m_cells_per_metre = 0;
    double m_crowd_reach = 0;  ///< The largest half width among the crowd's cubes without a margin.
    FcDoubleVector m_grid_origin;
    std::array<int64_t, 3> m_grid_cells{};  ///< On each axis.
    /// A hash of the cells that list something, open and probed in turn: the first of each one's listings,
    /// counting from 1, or 0 in a free slot.
    std::vector<uint32_t> m_cells;
    std::vector<sListing> m_listings;
    std::vector<uint32_t> m_wide;  ///< The others too large for the grid, which every cube of the crowd tries.
    std::vector<double> m_widths;
};
