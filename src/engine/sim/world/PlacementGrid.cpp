#include "engine/sim/world/PlacementGrid.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/sim/body/Sim.h"
#include "engine/sim/world/World.h"
#include "engine/utils/maths/Truncate.h"

namespace {

constexpr uint64_t kHashMultipliers[] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull};

int64_t CellNumber(double coordinate) {
    return FTruncate<int64_t>(std::floor(coordinate / FcPlacementGrid::kCellSize));
}

bool IsWithinStray(const FcDoubleVector& position, const FcDoubleVector& filed_at) {
    const double margin = FcPlacementGrid::kStrayMargin;
    return std::abs(position.x - filed_at.x) <= margin && std::abs(position.y - filed_at.y) <= margin &&
           std::abs(position.z - filed_at.z) <= margin;
}

}  // namespace

// A sim that is filed nowhere has the stale bit set, so that only filed ones call this.
void FiSim::MarkPlacementStale() {
    FcPlacementGrid::MarkStale(*this);
}

size_t FcPlacementGrid::sCellHash::operator()(const sCell& cell) const {
    const uint64_t mixed = uint64_t(cell.x) * kHashMultipliers[0] ^ uint64_t(cell.y) * kHashMultipliers[1] ^
                           uint64_t(cell.z) * kHashMultipliers[2];
    return size_t(mixed ^ (mixed >> 29));
}

FcPlacementGrid::FcPlacementGrid(const FcCompactArray<FiSim*>& sims) {
    m_records.reserve(sims.Count());
    for (FiSim* sim : sims)
        File(*sim);
}

FcPlacementGrid::~FcPlacementGrid() {
    for (const sRecord& record : m_records) {
        if (record.sim)
            record.sim->m_placement_slot = FiSim::kNotPlacementFiled;
    }
}

FcPlacementGrid::sCell FcPlacementGrid::CellOf(const FcDoubleVector& position) {
    return {CellNumber(position.x), CellNumber(position.y), CellNumber(position.z)};
}

double FcPlacementGrid::ReachOf(float radius) {
    // A sim of negative size is in the way of no more than a sim of no size would be. A size that is not a number
    // stays one, and its sim goes on the list that every search reads.
    return std::max(double(radius), 0.0);
}

bool FcPlacementGrid::IsInRange(const FcDoubleVector& position) {
    return std::abs(position.x) <= kGridRange && std::abs(position.y) <= kGridRange &&
           std::abs(position.z) <= kGridRange;
}

FiSim* FcPlacementGrid::FiledSim(uint32_t index) const {
    return index < m_records.size() ? m_records[index].sim : nullptr;
}

void FcPlacementGrid::MarkStale(FiSim& sim) {
    FcWorld* world = sim.World();
    FcPlacementGrid* grid = world ? world->m_p_placement_grid.get() : nullptr;
    const uint32_t index = sim.m_placement_slot;
    // A sim that some other grid filed is left to that one.
    if (!grid || grid->FiledSim(index) != &sim)
        return;
    sim.m_placement_slot = index | FiSim::kPlacementStale;
    grid->AddStale(index);
}

void FcPlacementGrid::AddStale(uint32_t index) {
    if (std::exchange(m_records[index].stale_listed, true))
        return;
    m_stale.push_back(index);
}

void FcPlacementGrid::File(FiSim& sim) {
    if (FiledSim(sim.m_placement_slot & ~FiSim::kPlacementStale) == &sim)
        return;
    uint32_t index = 0;
    if (m_free_records.empty()) {
        index = uint32_t(m_records.size());
        m_records.emplace_back();
    } else {
        index = m_free_records.back();
        m_free_records.pop_back();
    }
    m_records[index].sim = &sim;
    sim.m_placement_slot = index | FiSim::kPlacementStale;
    ++m_filed;
    AddStale(index);
}

void FcPlacementGrid::Unfile(FiSim& sim) {
    const uint32_t index = sim.m_placement_slot & ~FiSim::kPlacementStale;
    if (FiledSim(index) != &sim)
        return;
    // The record may still be listed as stale: that entry is passed over, since the record's sim is gone or is
    // another one by then.
    if (m_records[index].linked)
        Unlink(index);
    // The record stays on the stale list, if it is there, until the next filing passes over it.
    m_records[index] = {.stale_listed = m_records[index].stale_listed};
    m_free_records.push_back(index);
    sim.m_placement_slot = FiSim::kNotPlacementFiled;
    --m_filed;
}

void FcPlacementGrid::Place(uint32_t index) {
    sRecord& record = m_records[index];
    const FiSim& sim = *record.sim;
    const double reach = ReachOf(sim.BoundsRadius());
    record.filed_at = sim.Position();
    record.big = !(reach <= kLargestFiledReach) || !IsInRange(record.filed_at);
    if (!record.big) {
        record.cell = CellOf(record.filed_at);
        m_widest_reach = std::max(m_widest_reach, reach);
    }
    Link(index);
}

void FcPlacementGrid::Link(uint32_t index) {
    sRecord& record = m_records[index];
    uint32_t& first = record.big ? m_big_first : m_cells.try_emplace(record.cell, kNone).first->second;
    record.previous = kNone;
    record.next = first;
    if (first != kNone)
        m_records[first].previous = index;
    first = index;
    record.linked = true;
    m_big_count += record.big;
}

void FcPlacementGrid::Unlink(uint32_t index) {
    sRecord& record = m_records[index];
    record.linked = false;
    if (record.next != kNone)
        m_records[record.next].previous = record.previous;
    if (record.previous != kNone) {
        m_records[record.previous].next = record.next;
    } else if (record.big) {
        m_big_first = record.next;
    } else if (record.next == kNone) {
        m_cells.erase(record.cell);
    } else {
        m_cells.find(record.cell)->second = record.next;
    }
    m_big_count -= record.big;
}

void FcPlacementGrid::FileStaleSims() {
    for (const uint32_t index : m_stale) {
        m_records[index].stale_listed = false;
        FiSim* sim = FiledSim(index);
        if (!sim || sim->m_placement_slot != (index | FiSim::kPlacementStale))
            continue;
        sim->m_placement_slot = index;
        const sRecord& record = m_records[index];
        if (!record.linked) {
            Place(index);
            continue;
        }
        const double reach = ReachOf(sim->BoundsRadius());
        const bool big = !(reach <= kLargestFiledReach) || !IsInRange(sim->Position());
        if (big && record.big)
            continue;
        if (!big && !record.big && IsWithinStray(sim->Position(), record.filed_at)) {
            m_widest_reach = std::max(m_widest_reach, reach);
            continue;
        }
        Unlink(index);
        Place(index);
    }
    m_stale.clear();
}

bool FcPlacementGrid::Near(const FcDoubleVector& position, float radius, std::vector<FiSim*>& sims) {
    sims.clear();
    FileStaleSims();
    // A filed sim in the way lies within the two reaches of the place searched from, and the place where it was
    // filed within its stray margin of that.
    const double half_width = ReachOf(radius) + m_widest_reach + kStrayMargin + kRoundingSlack;
    if (!IsInRange(position) || !(half_width <= kCellSize * kMostCellsOpened))
        return false;
    const sCell low = CellOf(position - FcDoubleVector(half_width, half_width, half_width));
    const sCell high = CellOf(position + FcDoubleVector(half_width, half_width, half_width));
    const int64_t cells = (high.x - low.x + 1) * (high.y - low.y + 1) * (high.z - low.z + 1);
    if (cells > kMostCellsOpened || cells * kSimsACell > int64_t(m_filed))
        return false;

    for (sCell cell = low; cell.x <= high.x; ++cell.x) {
        for (cell.y = low.y; cell.y <= high.y; ++cell.y) {
            for (cell.z = low.z; cell.z <= high.z; ++cell.z) {
                const auto found = m_cells.find(cell);
                for (uint32_t i = found == m_cells.end() ? kNone : found->second; i != kNone; i = m_records[i].next)
                    sims.push_back(m_records[i].sim);
            }
        }
    }
    for (uint32_t i = m_big_first; i != kNone; i = m_records[i].next)
        sims.push_back(m_records[i].sim);
    std::ranges::sort(sims, [](const FiSim* a, const FiSim* b) { return a->m_world_slot < b->m_world_slot; });
    return true;
}
