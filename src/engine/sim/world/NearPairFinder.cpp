#include "engine/sim/world/NearPairFinder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <numeric>
#include <utility>

namespace {

constexpr uint32_t kLargestLeaf = 12;
/// A split at the middle of the cubes' spread stands when each side has at least this share of them.
constexpr uint32_t kLeastSplitShare = 8;

}  // namespace

void FcNearPairFinder::sBox::Add(const sBox& other) {
    min = FComponentMin(min, other.min);
    max = FComponentMax(max, other.max);
}

void FcNearPairFinder::sBounds::Add(const sBounds& other) {
    box.Add(other.box);
    reach.Add(other.reach);
    margin = std::max(margin, other.margin);
    mask &= other.mask;
    listens = listens || other.listens;
}

void FcNearPairFinder::Clear() {
    m_cubes.clear();
    m_shapes.clear();
    m_recent_shapes.fill(0);
    m_last_shapes = {};
}

uint32_t FcNearPairFinder::FindShape(const sShape& shape) {
    if (!m_shapes.empty()) {
        if (m_shapes[m_last_shapes[1]] == shape) {
            std::swap(m_last_shapes[0], m_last_shapes[1]);
            return m_last_shapes[0];
        }
    }
    const uint64_t bits = std::bit_cast<uint64_t>(shape.half_width) ^ std::bit_cast<uint64_t>(shape.margin) ^
                          std::rotl(std::bit_cast<uint64_t>(shape.reach), 32) ^ shape.mask ^
                          (uint64_t(shape.listens) << 32);
    uint32_t& recent = m_recent_shapes[HashSlot(bits, m_recent_shapes.size())];
    if (recent == 0 || !(m_shapes[recent - 1] == shape)) {
        m_shapes.push_back(shape);
        recent = static_cast<uint32_t>(m_shapes.size());
    }
    m_last_shapes = {recent - 1, m_last_shapes[0]};
    return recent - 1;
}

void FcNearPairFinder::Add(uint32_t number, const FcDoubleVector& centre, double half_width, uint32_t mask,
                           double margin, double reach, bool listens) {
    // Nor does one of a size below every other, which the tests of the boxes would let pair with one of no end.
    if (!FFinite(centre) || !(half_width > -std::numeric_limits<double>::infinity()) || std::isnan(margin))
        return;
    reach = std::isnan(reach) ? std::numeric_limits<double>::infinity() : std::max(reach, half_width);
    m_cubes.push_back({centre, number, ShapeNumber({half_width, std::max(margin, 0.0), reach, mask, listens})});
}

std::span<const FcNearPairFinder::sPair> FcNearPairFinder::FindPairs() {
    m_nodes.clear();
    m_pairs.clear();
    if (m_cubes.empty())
        return {};

    // The cubes go in four runs: those with a margin that listen, those with one that do not, and those without,
    // which make the tree, and the crowd.
    const uint32_t crowd_bit = CrowdBit();
    const auto first = m_cubes.begin();
    const auto crowd = static_cast<uint32_t>(
        std::partition(first, m_cubes.end(), [&](const sCube& cube) { return !(ShapeOf(cube).mask & crowd_bit); }) -
        first);
    const auto with_margin = static_cast<uint32_t>(
        std::partition(first, first + crowd, [&](const sCube& cube) { return ShapeOf(cube).margin > 0; }) - first);
    const auto listening = static_cast<uint32_t>(
        std::partition(first, first + with_margin, [&](const sCube& cube) { return ShapeOf(cube).listens; }) - first);

    if (crowd > 0) {
        // The node at 0 stands for "no child", so the root goes first and is filled in last. Each run has a part of
        // the tree to itself.
        m_nodes.emplace_back();
        const std::array<uint32_t, 4> runs = {0, listening, with_margin, crowd};
        uint32_t root = 0;
        for (size_t run = 0; run + 1 < runs.size(); ++run) {
            if (runs[run] == runs[run + 1])
                continue;
            const uint32_t part = Build(runs[run], runs[run + 1]);
            root = root == 0 ? part : Join(root, part);
        }
        m_nodes[0] = m_nodes[root];
        FindWithin(m_nodes[0]);
        const bool gridded = BuildGrid(crowd);
        m_stack.resize(m_nodes.size() + 1);
        for (uint32_t i = crowd; i < m_cubes.size(); ++i) {
            if (gridded && ShapeOf(m_cubes[i]).margin == 0)
                FindInGrid(m_cubes[i]);
            else
                FindAlongside(m_cubes[i], 0);
        }
    }
    SortPairsBy(&sPair::second);
    SortPairsBy(&sPair::first);
    return m_pairs;
}

uint32_t FcNearPairFinder::CrowdBit() const {
    std::array<uint32_t, 32> counts{};
    for (const sCube& cube : m_cubes) {
        for (uint32_t bits = ShapeOf(cube).mask; bits != 0; bits &= bits - 1)
            ++counts[static_cast<size_t>(std::countr_zero(bits))];
    }
    const auto commonest = std::ranges::max_element(counts);
    return *commonest == 0 ? 0 : 1u << (commonest - counts.begin());
}

void FcNearPairFinder::FindAlongside(const sCube& cube, uint32_t node) {
    // The walk holds no more nodes than the tree has, and the stack was made that large.
    const sBounds bounds = BoundsOf(cube);
    if (!bounds.MayPair(m_nodes[node].bounds))
        return;
    uint32_t* const stack = m_stack.data();
    size_t waiting = 0;
    stack[waiting++] = node;
    while (waiting > 0) {
        const sNode& next = m_nodes[stack[--waiting]];
        if (next.IsLeaf()) {
            FindAmong(cube, next.begin, next.end);
            continue;
        }
        // Only the halves that it may meet wait their turn.
        for (const uint32_t half : {next.low, next.high}) {
            if (bounds.MayPair(m_nodes[half].bounds))
                stack[waiting++] = half;
        }
    }
}

uint32_t FcNearPairFinder::Join(uint32_t low, uint32_t high) {
    sNode node{m_nodes[low].bounds, m_nodes[low].begin, m_nodes[high].end, low, high};
    node.bounds.Add(m_nodes[high].bounds);
    m_nodes.push_back(node);
    return static_cast<uint32_t>(m_nodes.size() - 1);
}

uint32_t FcNearPairFinder::Build(uint32_t begin, uint32_t end) {
    if (end - begin > kLargestLeaf) {
        const uint32_t middle = Split(begin, end);
        const uint32_t low = Build(begin, middle);
        const uint32_t high = Build(middle, end);
        return Join(low, high);
    }
    sNode node{BoundsOf(m_cubes[begin]), begin, end};
    for (uint32_t i = begin + 1; i < end; ++i)
        node.bounds.Add(BoundsOf(m_cubes[i]));
    m_nodes.push_back(node);
    return static_cast<uint32_t>(m_nodes.size() - 1);
}

/// Splits a run of cubes across the axis on which their centres spread furthest, at the middle of the spread: one
/// pass, and groups of cubes far apart fall on either side. Where that leaves too few on one side, as when some
/// cubes lie very far from the rest, the run is halved by count instead.
uint32_t FcNearPairFinder::Split(uint32_t begin, uint32_t end) {
    sBox centres{m_cubes[begin].centre, m_cubes[begin].centre};
    for (uint32_t i = begin + 1; i < end; ++i)
        centres.Add({m_cubes[i].centre, m_cubes[i].centre});
    const FcDoubleVector spread = centres.max - centres.min;

    double FcDoubleVector::*axis = spread.x > spread.y ? &FcDoubleVector::x : &FcDoubleVector::y;
    if (spread.z > spread.*axis)
        axis = &FcDoubleVector::z;

    const double middle_of_spread = std::midpoint(centres.min.*axis, centres.max.*axis);
    const auto first = m_cubes.begin();
    const auto middle =
        static_cast<uint32_t>(std::partition(first + begin, first + end,
                                             [&](const sCube& cube) { return cube.centre.*axis < middle_of_spread; }) -
                              first);
    const uint32_t least = (end - begin) / kLeastSplitShare;
    if (middle - begin >= least && end - middle >= least)
        return middle;

    const uint32_t half = std::midpoint(begin, end);
    std::nth_element(first + begin, first + half, first + end,
                     [axis](const sCube& a, const sCube& b) { return a.centre.*axis < b.centre.*axis; });
    return half;
}

void FcNearPairFinder::FindWithin(const sNode& node) {
    // Cubes whose masks all share a bit never pair among themselves.
    if (node.bounds.mask != 0)
        return;
    if (node.IsLeaf()) {
        for (uint32_t i = node.begin; i < node.end; ++i)
            FindAmong(m_cubes[i], i + 1, node.end);
        return;
    }
    FindWithin(m_nodes[node.low]);
    FindWithin(m_nodes[node.high]);
    FindBetween(m_nodes[node.low], m_nodes[node.high]);
}

void FcNearPairFinder::FindBetween(const sNode& a, const sNode& b) {
    if (!a.bounds.MayPair(b.bounds))
        return;
    const sNode& larger = a.Size() > b.Size() ? a : b;
    const sNode& smaller = a.Size() > b.Size() ? b : a;
    if (!larger.IsLeaf()) {
        FindBetween(m_nodes[larger.low], smaller);
        FindBetween(m_nodes[larger.high], smaller);
        return;
    }
    for (uint32_t i = a.begin; i < a.end; ++i) {
        const sBounds bounds = BoundsOf(m_cubes[i]);
        if (bounds.MayPair(b.bounds))
            FindAmong(m_cubes[i], bounds, b.begin, b.end);
    }
}

void FcNearPairFinder::FindAmong(const sCube& cube, uint32_t begin, uint32_t end) {
    FindAmong(cube, BoundsOf(cube), begin, end);
}

void FcNearPairFinder::FindAmong(const sCube& cube, const sBounds& bounds, uint32_t begin, uint32_t end) {
    for (uint32_t i = begin; i < end; ++i)
        Pair(cube, bounds, m_cubes[i]);
}

/// A stable counting sort, since in a crowd nearly every pair is near.
void FcNearPairFinder::SortPairsBy(uint32_t sPair::*key) {
    m_places.assign(std::ranges::max(m_cubes, {}, &sCube::number).number + 1, 0);
    for (const sPair& pair : m_pairs)
        ++m_places[pair.*key];
    std::exclusive_scan(m_places.begin(), m_places.end(), m_places.begin(), 0u);

    m_sorted_pairs.resize(m_pairs.size());
    for (const sPair& pair : m_pairs)
        m_sorted_pairs[m_places[pair.*key]++] = pair;
    m_pairs.swap(m_sorted_pairs);
}
