#include "engine/sim/world/NearPairFinder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>

namespace {

constexpr uint32_t kLargestLeaf = 12;

}  // namespace

bool FcNearPairFinder::sBox::Overlaps(const sBox& other) const {
    // Without branches, since the outcome of each comparison is anybody's guess.
    return (min.x <= other.max.x) & (min.y <= other.max.y) & (min.z <= other.max.z) & (other.min.x <= max.x) &
           (other.min.y <= max.y) & (other.min.z <= max.z);
}

void FcNearPairFinder::sBox::Add(const sBox& other) {
    min = FComponentMin(min, other.min);
    max = FComponentMax(max, other.max);
}

FcNearPairFinder::sBox FcNearPairFinder::sCube::Box() const {
    const FcDoubleVector corner(half_width, half_width, half_width);
    return {centre - corner, centre + corner};
}

bool FcNearPairFinder::sCube::Overlaps(const sCube& other) const {
    const FcDoubleVector apart = centre - other.centre;
    const double furthest = std::max(std::max(std::abs(apart.x), std::abs(apart.y)), std::abs(apart.z));
    return furthest <= half_width + other.half_width;
}

void FcNearPairFinder::Add(uint32_t number, const FcDoubleVector& centre, double half_width, uint32_t mask) {
    if (FFinite(centre) && !std::isnan(half_width))
        m_cubes.push_back({centre, half_width, number, mask});
}

std::span<const FcNearPairFinder::sPair> FcNearPairFinder::FindPairs() {
    m_nodes.clear();
    m_pairs.clear();
    if (m_cubes.empty())
        return {};

    // The crowd goes to the end, and the tree holds the rest.
    const uint32_t crowd_bit = CommonestMaskBit();
    const auto crowd = std::partition(m_cubes.begin(), m_cubes.end(),
                                      [crowd_bit](const sCube& cube) { return (cube.mask & crowd_bit) == 0; });
    const auto rest = static_cast<uint32_t>(crowd - m_cubes.begin());
    if (rest == 0)
        return {};
    const uint32_t root = Build(0, rest);
    FindWithin(m_nodes[root]);
    for (auto cube = crowd; cube != m_cubes.end(); ++cube)
        FindAgainst(*cube, cube->Box(), m_nodes[root]);
    SortPairsBy(&sPair::second);
    SortPairsBy(&sPair::first);
    return m_pairs;
}

uint32_t FcNearPairFinder::CommonestMaskBit() const {
    std::array<uint32_t, 32> counts{};
    for (const sCube& cube : m_cubes)
        for (uint32_t mask = cube.mask; mask != 0; mask &= mask - 1)
            ++counts[static_cast<size_t>(std::countr_zero(mask))];
    const auto commonest = std::ranges::max_element(counts);
    return *commonest == 0 ? 0 : uint32_t{1} << (commonest - counts.begin());
}

uint32_t FcNearPairFinder::Build(uint32_t begin, uint32_t end) {
    const auto index = static_cast<uint32_t>(m_nodes.size());
    m_nodes.emplace_back();

    sNode node{m_cubes[begin].Box(), begin, end};
    if (node.Size() <= kLargestLeaf) {
        for (uint32_t i = begin + 1; i < end; ++i)
            node.box.Add(m_cubes[i].Box());
    } else {
        const uint32_t middle = Split(begin, end);
        node.low = Build(begin, middle);
        node.high = Build(middle, end);
        node.box.Add(m_nodes[node.low].box);
        node.box.Add(m_nodes[node.high].box);
    }
    m_nodes[index] = node;
    return index;
}

/// Halves a run of cubes across the axis on which their centres spread furthest.
uint32_t FcNearPairFinder::Split(uint32_t begin, uint32_t end) {
    sBox centres{m_cubes[begin].centre, m_cubes[begin].centre};
    for (uint32_t i = begin + 1; i < end; ++i)
        centres.Add({m_cubes[i].centre, m_cubes[i].centre});
    const FcDoubleVector spread = centres.max - centres.min;

    double FcDoubleVector::*axis = spread.x > spread.y ? &FcDoubleVector::x : &FcDoubleVector::y;
    if (spread.z > spread.*axis)
        axis = &FcDoubleVector::z;

    const uint32_t middle = std::midpoint(begin, end);
    std::nth_element(m_cubes.begin() + begin, m_cubes.begin() + middle, m_cubes.begin() + end,
                     [axis](const sCube& a, const sCube& b) { return a.centre.*axis < b.centre.*axis; });
    return middle;
}

void FcNearPairFinder::FindWithin(const sNode& node) {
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
    if (!a.box.Overlaps(b.box))
        return;
    const sNode& larger = a.Size() > b.Size() ? a : b;
    const sNode& smaller = a.Size() > b.Size() ? b : a;
    if (!larger.IsLeaf()) {
        FindBetween(m_nodes[larger.low], smaller);
        FindBetween(m_nodes[larger.high], smaller);
        return;
    }
    for (uint32_t i = a.begin; i < a.end; ++i) {
        if (m_cubes[i].Box().Overlaps(b.box))
            FindAmong(m_cubes[i], b.begin, b.end);
    }
}

void FcNearPairFinder::FindAgainst(const sCube& cube, const sBox& box, const sNode& node) {
    if (!box.Overlaps(node.box))
        return;
    if (node.IsLeaf()) {
        FindAmong(cube, node.begin, node.end);
        return;
    }
    FindAgainst(cube, box, m_nodes[node.low]);
    FindAgainst(cube, box, m_nodes[node.high]);
}

void FcNearPairFinder::FindAmong(const sCube& cube, uint32_t begin, uint32_t end) {
    for (uint32_t i = begin; i < end; ++i) {
        const sCube& other = m_cubes[i];
        if ((cube.mask & other.mask) == 0 && cube.Overlaps(other))
            m_pairs.push_back({std::min(cube.number, other.number), std::max(cube.number, other.number)});
    }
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
