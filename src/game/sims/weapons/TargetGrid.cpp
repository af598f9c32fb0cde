#include "game/sims/weapons/TargetGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/sim/world/World.h"
#include "engine/utils/native/Time.h"
#include "game/sims/base/Sim.h"

namespace {

/// A cell coordinate takes 21 bits of the key.
constexpr int64_t kCellBias = int64_t{1} << 20;
constexpr uint64_t kCellMask = (uint64_t{1} << 21) - 1;
/// A search that would look up more cells than this, and than there are, walks them all instead.
constexpr size_t kMostCellsVisited = 4096;

}  // namespace

icTargetGrid& icTargetGrid::For(FcWorld& world) {
    // Searches come from one world at a time: the active one, or the one a test runs.
    static icTargetGrid grid;
    if (!grid.IsCurrent(world))
        grid.Build(world);
    return grid;
}

int64_t icTargetGrid::Cell(double coordinate) {
    return int64_t(std::floor(coordinate / kCellSize));
}

double icTargetGrid::CellDistanceSquared(int64_t x, int64_t y, int64_t z, const FcDoubleVector& origin) {
    const auto apart = [](int64_t cell, double coordinate) {
        const double low = double(cell) * kCellSize;
        return coordinate < low ? low - coordinate : std::max(0.0, coordinate - (low + kCellSize));
    };
    const double dx = apart(x, origin.x), dy = apart(y, origin.y), dz = apart(z, origin.z);
    return dx * dx + dy * dy + dz * dz;
}

uint64_t icTargetGrid::Key(int64_t x, int64_t y, int64_t z) {
    const auto part = [](int64_t cell) { return uint64_t(cell + kCellBias) & kCellMask; };
    return part(x) | part(y) << 21 | part(z) << 42;
}

bool icTargetGrid::IsCurrent(const FcWorld& world) const {
    if (m_p_world != &world || m_game_time != FnTimeWin32::GameTime() || m_sim_count != world.SimCount())
        return false;
    // Another world may have come to the same address since.
    for (const FiSim* sim : world.Sims())
        return sim->ID() == m_first_id;
    return m_first_id == 0;
}

void icTargetGrid::Build(FcWorld& world) {
    m_p_world = &world;
    m_game_time = FnTimeWin32::GameTime();
    m_sim_count = world.SimCount();
    m_first_id = 0;
    for (auto& [key, cell] : m_cells)
        cell.clear();
    uint32_t order = 0;
    for (const FiSim* sim : world.Sims()) {
        if (order == 0)
            m_first_id = sim->ID();
        const FcDoubleVector& at = sim->Position();
        if (FCast<iiSim>(sim) && std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z))
            m_cells[Key(Cell(at.x), Cell(at.y), Cell(at.z))].push_back({at, order, sim->ID()});
        ++order;
    }
    // Within a cube, a search reads only the slab of sims that its reach spans along x.
    for (auto& [key, cell] : m_cells)
        std::sort(cell.begin(), cell.end(),
                  [](const sEntry& a, const sEntry& b) { return a.position.x < b.position.x; });
}

void icTargetGrid::Near(FcWorld& world, const FcDoubleVector& origin, float radius, std::vector<iiSim*>& sims) {
    sims.clear();
    icTargetGrid& grid = For(world);
    const double reach = double(std::abs(radius)) + kMotionMargin;
    if (!std::isfinite(reach) || !std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z))
        return;
    std::vector<sEntry>& found = grid.m_found;
    found.clear();
    const int64_t x0 = Cell(origin.x - reach), x1 = Cell(origin.x + reach);
    const int64_t y0 = Cell(origin.y - reach), y1 = Cell(origin.y + reach);
    const int64_t z0 = Cell(origin.z - reach), z1 = Cell(origin.z + reach);
    const double reach_squared = reach * reach;
    const auto gather = [&](const std::vector<sEntry>& cell) {
        const auto first = std::lower_bound(cell.begin(), cell.end(), origin.x - reach,
                                            [](const sEntry& entry, double x) { return entry.position.x < x; });
        for (auto entry = first; entry != cell.end() && entry->position.x <= origin.x + reach; ++entry) {
            const FcDoubleVector d = entry->position - origin;
            if (d.x * d.x + d.y * d.y + d.z * d.z <= reach_squared)
                found.push_back(*entry);
        }
    };
    const double cells = double(x1 - x0 + 1) * double(y1 - y0 + 1) * double(z1 - z0 + 1);
    if (cells > double(std::max<size_t>(kMostCellsVisited, grid.m_cells.size()))) {
        // A search wider than the world is a walk of every cell.
        for (const auto& [key, cell] : grid.m_cells)
            gather(cell);
    } else {
        // The corners of the block of cubes lie beyond the reach.
        for (int64_t x = x0; x <= x1; ++x)
            for (int64_t y = y0; y <= y1; ++y)
                for (int64_t z = z0; z <= z1; ++z)
                    if (CellDistanceSquared(x, y, z, origin) <= reach_squared)
                        if (const auto cell = grid.m_cells.find(Key(x, y, z)); cell != grid.m_cells.end())
                            gather(cell->second);
    }
    std::sort(found.begin(), found.end(), [](const sEntry& a, const sEntry& b) { return a.order < b.order; });
    for (const sEntry& entry : found)
        if (auto* sim = FFind<iiSim>(entry.id); sim && sim->World() == &world)
            sims.push_back(sim);
}
