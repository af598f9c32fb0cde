#include "game/sims/weapons/TargetGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/sim/world/World.h"
#include "engine/utils/native/Time.h"
#include "game/sims/base/Sim.h"

namespace {

/// Sims spread out unevenly enough could keep a middle cut splitting off a few of them at a time: below this
/// depth boxes are split at the median, which bounds the depth by the count.
constexpr uint32_t kMostMiddleCuts = 32;

bool IsFinite(const FcDoubleVector& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

double Coordinate(const FcDoubleVector& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

/// How far apart a coordinate lies from a span along one axis: the nearest point's and the farthest point's
/// distances. Rounding keeps both at least as large as the distance of any point inside the span, so a box
/// dropped or taken whole on them is the box that testing each of its sims would drop or take.
void Apart(double low, double high, double coordinate, double& nearest, double& farthest) {
    const double below = coordinate - low, above = high - coordinate;
    nearest = below < 0 ? -below : above < 0 ? -above : 0.0;
    farthest = std::max(std::abs(below), std::abs(above));
}

}  // namespace

icTargetGrid& icTargetGrid::For(FcWorld& world) {
    // Searches come from one world at a time: the active one, or the one a test runs.
    static icTargetGrid grid;
    if (!grid.IsCurrent(world))
        grid.Build(world);
    return grid;
}

bool icTargetGrid::IsCurrent(const FcWorld& world) const {
    // The list's version also tells apart another world that has come to the same address since.
    return m_p_world == &world && m_game_time == FnTimeWin32::GameTime() &&
           m_sim_list_version == world.SimListVersion();
}

void icTargetGrid::Build(FcWorld& world) {
    m_p_world = &world;
    m_game_time = FnTimeWin32::GameTime();
    m_sim_list_version = world.SimListVersion();
    m_removals = FcRegistry::Instance().RemovalCount();
    m_entries.clear();
    m_boxes.clear();
    uint32_t order = 0;
    for (FiSim* sim : world.Sims()) {
        if (auto* target = FCast<iiSim>(sim); target && IsFinite(sim->Position()))
            m_entries.push_back({sim->Position(), target, order, sim->ID()});
        ++order;
    }
    if (!m_entries.empty())
        Split(0, uint32_t(m_entries.size()), 0);
}

uint32_t icTargetGrid::Split(uint32_t first, uint32_t count, uint32_t depth) {
    const uint32_t index = uint32_t(m_boxes.size());
    sBox box{m_entries[first].position, m_entries[first].position, first, count, 0};
    for (uint32_t i = first + 1; i < first + count; ++i) {
        const FcDoubleVector& at = m_entries[i].position;
        box.low = {std::min(box.low.x, at.x), std::min(box.low.y, at.y), std::min(box.low.z, at.z)};
        box.high = {std::max(box.high.x, at.x), std::max(box.high.y, at.y), std::max(box.high.z, at.z)};
    }
    m_boxes.push_back(box);
    const FcDoubleVector size = box.high - box.low;
    if (count <= kLeafSize || (size.x <= 0 && size.y <= 0 && size.z <= 0))
        return index;
    // Halve the box across its longest side. Cutting at the middle of the side finds the empty space between
    // groups of ships, so that a search near one group opens none of the boxes of the next; a cut that leaves a
    // side empty, or a box split too often, is made at the median sim instead.
    const int axis = size.x >= size.y && size.x >= size.z ? 0 : size.y >= size.z ? 1 : 2;
    const auto begin = m_entries.begin() + first, end = begin + count;
    const double middle = Coordinate(box.low, axis) + 0.5 * Coordinate(size, axis);
    auto cut = std::partition(begin, end, [&](const sEntry& e) { return Coordinate(e.position, axis) < middle; });
    if (cut == begin || cut == end || depth >= kMostMiddleCuts) {
        cut = begin + count / 2;
        std::nth_element(begin, cut, end, [axis](const sEntry& a, const sEntry& b) {
            return Coordinate(a.position, axis) < Coordinate(b.position, axis);
        });
    }
    const auto half = uint32_t(cut - begin);
    Split(first, half, depth + 1);
    const uint32_t second = Split(first + half, count - half, depth + 1);
    m_boxes[index].second_half = second;
    return index;
}

void icTargetGrid::Near(FcWorld& world, const FcDoubleVector& origin, float radius, std::vector<iiSim*>& sims) {
    sims.clear();
    icTargetGrid& grid = For(world);
    // The callers compare squared distances in floats: a radius whose square overflows reaches every sim, and
    // their distances stray from the exact ones by a few parts in ten million, which the reach makes up for.
    const float radius_squared = radius * radius;
    if (std::isnan(radius_squared) || !IsFinite(origin) || grid.m_boxes.empty())
        return;
    const double reach = double(std::abs(radius)) * (1 + kRoundingSlack) + kMotionMargin;
    const double reach_squared = std::isinf(radius_squared) ? HUGE_VAL : reach * reach;
    std::vector<sFound>& found = grid.m_found;
    std::vector<uint32_t>& open = grid.m_open;
    found.clear();
    open.assign(1, 0);
    while (!open.empty()) {
        const sBox& box = grid.m_boxes[open.back()];
        open.pop_back();
        double nx, fx, ny, fy, nz, fz;
        Apart(box.low.x, box.high.x, origin.x, nx, fx);
        Apart(box.low.y, box.high.y, origin.y, ny, fy);
        Apart(box.low.z, box.high.z, origin.z, nz, fz);
        if (nx * nx + ny * ny + nz * nz > reach_squared)
            continue;
        const auto begin = grid.m_entries.begin() + box.first, end = begin + box.count;
        if (fx * fx + fy * fy + fz * fz <= reach_squared) {
            for (auto entry = begin; entry != end; ++entry)
                found.push_back({entry->order, entry->id, entry->sim});
        } else if (box.second_half == 0) {
            for (auto entry = begin; entry != end; ++entry) {
                const FcDoubleVector d = entry->position - origin;
                if (d.x * d.x + d.y * d.y + d.z * d.z <= reach_squared)
                    found.push_back({entry->order, entry->id, entry->sim});
            }
        } else {
            const uint32_t index = uint32_t(&box - grid.m_boxes.data());
            open.push_back(box.second_half);
            open.push_back(index + 1);
        }
    }
    std::sort(found.begin(), found.end(), [](const sFound& a, const sFound& b) { return a.order < b.order; });
    // While no object has gone since the build, every sim it saw still lives.
    const bool alive = FcRegistry::Instance().RemovalCount() == grid.m_removals;
    for (const sFound& entry : found)
        if (auto* sim = alive ? entry.sim : FFind<iiSim>(entry.id); sim && sim->World() == &world)
            sims.push_back(sim);
}
