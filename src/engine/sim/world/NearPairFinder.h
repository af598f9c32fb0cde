#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/utils/maths/Vector.h"

/// The broad phase of collision: finds which of many cubes overlap, without looking at every pair. It builds a
/// tree of boxes for each search, so it does not mind how far the cubes have moved, or how much they differ in
/// size. It keeps its storage from one search to the next.
///
/// The cubes that share the commonest mask bit, a battle's shots, never pair among themselves, so they stay out of
/// the tree: each is looked up in the tree of the others, and a crowd of them costs in proportion to its size.
class FcNearPairFinder {
public:
    /// The numbers of two cubes, the lower first.
    struct sPair {
        uint32_t first = 0;
        uint32_t second = 0;
    };

    void Clear() { m_cubes.clear(); }
    /// A cube that is nowhere, or whose size is not a number, overlaps nothing. Two cubes whose masks share a bit
    /// never pair, as two sims with such collision masks never meet: a crowd of shots costs nothing among itself.
    void Add(uint32_t number, const FcDoubleVector& centre, double half_width, uint32_t mask = 0);

    /// The overlapping pairs, ordered by first number and then by second. Valid until the next search.
    std::span<const sPair> FindPairs();

private:
    struct sBox {
        bool Overlaps(const sBox& other) const;
        void Add(const sBox& other);

        FcDoubleVector min;
        FcDoubleVector max;
    };
    struct sCube {
        sBox Box() const;
        bool Overlaps(const sCube& other) const;

        FcDoubleVector centre;
        double half_width = 0;
        uint32_t number = 0;
        uint32_t mask = 0;
    };
    struct sNode {
        bool IsLeaf() const { return low == 0; }
        uint32_t Size() const { return end - begin; }

        sBox box;
        uint32_t begin = 0;  ///< The run of cubes below the node.
        uint32_t end = 0;
        uint32_t low = 0;  ///< The two halves.
        uint32_t high = 0;
    };

    /// The mask bit that most cubes have, or 0 when none has any.
    uint32_t CommonestMaskBit() const;
    uint32_t Build(uint32_t begin, uint32_t end);
    uint32_t Split(uint32_t begin, uint32_t end);
    void FindWithin(const sNode& node);
    void FindBetween(const sNode& a, const sNode& b);
    void FindAmong(const sCube& cube, uint32_t begin, uint32_t end);
    void FindAgainst(const sCube& cube, const sBox& box, const sNode& node);
    void SortPairsBy(uint32_t sPair::*key);

    std::vector<sCube> m_cubes;
    std::vector<sNode> m_nodes;
    std::vector<sPair> m_pairs;
    std::vector<sPair> m_sorted_pairs;
    std::vector<uint32_t> m_places;
};
