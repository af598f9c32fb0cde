#pragma once

#include <cstdint>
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
/// The largest crowd whose masks share a bit, such as a battle's shots, can never pair among itself, so it stays
/// out of the tree: each of its cubes only looks for what it meets in the tree of the others. A search then costs
/// the crowd a fixed amount a cube, however large it grows, where sorting it into the tree would cost more a cube
/// the more there were.
class FcNearPairFinder {
public:
    /// The numbers of two cubes, the lower first.
    struct sPair {
        uint32_t first = 0;
        uint32_t second = 0;
    };

    void Clear() { m_cubes.clear(); }
    /// A cube that is nowhere, or whose size or margin is not a number, overlaps nothing. Two cubes whose masks share
    /// a bit never pair, as two sims with such collision masks never meet: a crowd of shots costs nothing among
    /// itself. A margin below 0 counts as 0.
    void Add(uint32_t number, const FcDoubleVector& centre, double half_width, uint32_t mask = 0, double margin = 0);

    /// The overlapping pairs, ordered by first number and then by second. Valid until the next search.
    std::span<const sPair> FindPairs();

private:
    struct sBox {
        /// Whether the two come within that distance of each other on every axis.
        bool IsWithin(const sBox& other, double distance) const;
        void Add(const sBox& other);

        FcDoubleVector min;
        FcDoubleVector max;
    };
    struct sCube {
        sBox Box() const;

        FcDoubleVector centre;
        double half_width = 0;
        double margin = 0;
        uint32_t number = 0;
        uint32_t mask = 0;
    };
    /// What a node's cubes have in common, which rules out pairs between whole nodes at once.
    struct sBounds {
        bool MayPair(const sBounds& other) const;
        void Add(const sBounds& other);

        sBox box;           ///< Round the cubes at their own sizes, without their margins.
        double margin = 0;  ///< The largest of the cubes.
        uint32_t mask = 0;  ///< The bits that every cube's mask has.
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

    static sBounds BoundsOf(const sCube& cube);
    /// The mask bit that most cubes have, or 0 when no cube has a mask.
    uint32_t CrowdBit() const;
    /// Pairs the cube with those below the node that it meets.
    void FindAlongside(const sCube& cube, uint32_t node);
    uint32_t Join(uint32_t low, uint32_t high);
    uint32_t Build(uint32_t begin, uint32_t end);
    uint32_t Split(uint32_t begin, uint32_t end);
    void FindWithin(const sNode& node);
    void FindBetween(const sNode& a, const sNode& b);
    void FindAmong(const sCube& cube, uint32_t begin, uint32_t end);
    void SortPairsBy(uint32_t sPair::*key);

    std::vector<sCube> m_cubes;
    std::vector<sNode> m_nodes;
    std::vector<sPair> m_pairs;
    std::vector<sPair> m_sorted_pairs;
    std::vector<uint32_t> m_places;
    std::vector<uint32_t> m_stack;  ///< The nodes that a crowd's cube has still to look into.
};
