#include "engine/sim/world/World.h"

#include "engine/graphics/particles/ParticleDynamics.h"
#include "engine/graphics/scene/SceneGraph.h"
#include "engine/sim/body/Sim.h"
#include "engine/sim/world/PlacementGrid.h"
#include "engine/sim/world/WorldStatistics.h"
#include "engine/utils/archive/ContainerArchive.h"
#include "engine/utils/native/Time.h"
#include "engine/utils/native/TimeUnits.h"

ZELK_REGISTER(FcWorld);

namespace {

FtWorldStatistics g_statistics;
/// The last version given to any world's list of sims.
uint64_t g_sim_list_versions = 0;

void CollectInstances(const FcClass& base, FcArray<uint32_t>& ids) {
    for (const auto& instance : base.InstanceIterator())
        ids.Add(instance.key);
    for (const FcClass* derived : base.DerivedClasses())
        CollectInstances(*derived, ids);
}

FcVector ActiveOriginShift() {
    const FcWorld* world = FcWorld::ActiveWorld();
    return world ? world->GraphicsDeltaFocus() : FcVector();
}

}  // namespace

FtWorldStatistics& FtWorldStatistics::Instance() {
    return g_statistics;
}

FcWorld* FcWorld::m_p_active_world = nullptr;

FcWorld::FcWorld() : m_p_scene_graph(std::make_unique<FcSceneGraph>()) {
    FcParticleDynamics::SetOriginShiftSource(ActiveOriginShift);
    ChangeSimList();
}

FcWorld::~FcWorld() {
    if (m_p_active_world == this)
        m_p_active_world = nullptr;
    m_p_placement_grid.reset();
    m_interesting_sims.Clear();
    while (!m_sims.IsEmpty()) {
        FiSim* sim = m_sims[0];
        UnlistSim(*sim);
        sim->SetWorld(nullptr);
        sim->ClearSimFlag(FiSim::kCulled);
        FiSim::Delete(sim);
    }
}

void FcWorld::Serialise(FcArchive& archive) {
    Super::Serialise(archive);
    FcCompactArray<FiSim*> sims = m_sims;
    archive << sims;
    if (archive.IsStoring())
        return;

    m_p_placement_grid.reset();
    while (!m_sims.IsEmpty())
        FiSim::Delete(m_sims.Last());
    for (FiSim* sim : sims) {
        if (sim && !m_sims.Contains(sim)) {
            ListSim(*sim);
            sim->SetWorld(this);
        }
    }
    ChangeSimList();
}

bool FcWorld::Load(const FcString& name) {
    SetName(name);
    return true;
}

void FcWorld::SetAsActiveWorld() {
    m_player_focus.is_set = false;
    m_graphics_focus.is_set = false;
    m_p_active_world = this;
}

void FcWorld::sFocus::MoveTo(const FcDoubleVector& new_position) {
    if (is_set)
        delta = FPositionSubtract(position, new_position);
    position = new_position;
    is_set = true;
}

bool FcWorld::ContainsSim(const FiSim* sim) const {
    return sim && sim->World() == this;
}

void FcWorld::AddSim(FiSim* sim) {
    if (!sim || ContainsSim(sim))
        return;
    if (sim->World())
        sim->World()->RemoveSim(sim);
    ListSim(*sim);
    ChangeSimList();
    sim->SetWorld(this);
    if (m_clearing_collisions)
        sim->ClearSimFlag(FiSim::kCollided);
    if (m_p_placement_grid)
        m_p_placement_grid->File(*sim);
    for (FiSim* child : sim->StrongChildren())
        AddSim(child);
}

void FcWorld::RemoveSim(FiSim* sim) {
    if (!sim)
        return;
    if (ContainsSim(sim)) {
        if (m_p_placement_grid)
            m_p_placement_grid->Unfile(*sim);
        UnlistSim(*sim);
        Unlist(m_interesting_sims, &FiSim::m_interesting_slot, *sim);
        ChangeSimList();
        sim->SetWorld(nullptr);
    }
    for (FiSim* child : sim->StrongChildren())
        RemoveSim(child);
}

void FcWorld::PlaceSim(FiSim* sim, const FcDoubleVector& position) {
    if (!sim)
        return;
    sim->SetPosition(position);
    if (!ContainsSim(sim))
        AddSim(sim);
}

FcSet<uint32_t> FcWorld::FindSimsByWildcard(const FcString& pattern) const {
    FcSet<uint32_t> ids;
    for (const FiSim* sim : m_sims) {
        if (sim->Name().MatchWithWildcards(pattern))
            ids.Insert(sim->ID());
    }
    return ids;
}

FiSim* FcWorld::FindFirstSimWithNameAndClass(const FcString& name, uint32_t class_id) const {
    for (FiSim* sim : m_sims) {
        if ((name.IsEmpty() || sim->Name() == name) && (class_id == 0 || sim->IsKindOf(class_id)))
            return sim;
    }
    return nullptr;
}

bool FcWorld::DeleteWorldlessSims() {
    FcRegistry::Instance().FinishInstanceRegistration();
    FcArray<uint32_t> ids;
    CollectInstances(*FiSim::StaticClass(), ids);

    bool deleted_any = false;
    for (const uint32_t id : ids) {
        // A sim's children go with it, so its root says who owns it.
        FiSim* sim = FFind<FiSim>(id);
        if (sim && !sim->World() && !sim->IsPrototype() && !sim->Root()->IsSimFlagSet(FiSim::kOwnedOutsideWorld)) {
            FiSim::Delete(sim);
            deleted_any = true;
        }
    }
    return deleted_any;
}

void FcWorld::Stop() {
    m_running = false;
    m_delta_time = 0;
    m_accumulated_time = 0;
}

void FcWorld::MarkTime() {
    if (m_running)
        m_accumulated_time += FnTimeWin32::GameDeltaTime();
}

void FcWorld::Tick() {
    if (!m_running)
        return;
    MarkTime();
    m_delta_time = FMillisecondsToSeconds(std::exchange(m_accumulated_time, 0));
    if (m_delta_time == 0)
        return;

    m_clearing_collisions = true;
    CullSims();
    g_statistics.sims.SetValue(m_sims.Count());
    g_statistics.interesting_sims.SetValue(m_interesting_sims.Count());
    if (FnTimeWin32::IsGameTimerRunning()) {
        ThinkSims();
        m_clearing_collisions = false;
        SimulateSims();
    }
    m_clearing_collisions = false;
    if (this == m_p_active_world)
        Collide();
}

void FcWorld::CullSims() {
    const FcScopedTimer timing(g_statistics.housekeeping_time);
    m_interesting_sims.Clear();
    m_cull_list.Clear();

    for (uint32_t i = 0; i < m_sims.Count(); ++i) {
        PrefetchAhead(m_sims, m_sims.Count(), i);
        FiSim& sim = *m_sims[i];
        // Most sims collided with nothing, and are spared a write.
        if (sim.m_flags.IsSet(FiSim::kCollided))
            sim.m_flags.Clear(FiSim::kCollided);
        const bool interesting = IsInteresting(sim);
        if (interesting == sim.IsSimFlagSet(FiSim::kInteresting) || ChangeInterest(i, interesting))
            SortForCulling(sim, interesting);
    }
    for (uint32_t i = 0; i < m_cull_list.Count(); ++i)
        Cull(m_cull_list[i]);
}

bool FcWorld::IsInteresting(const FiSim& sim) const {
    const float range_squared = FSquare(m_interesting_range);
    if (range_squared < kTolerance || sim.IsAnySimFlagSet({FiSim::kAlwaysInteresting, FiSim::kHeldInteresting}))
        return true;
    return this == m_p_active_world && FDistanceSquared(sim.Position(), PlayerFocus()) < range_squared;
}

/// False when the sim has left the world on hearing of the change. If it has also come back, the pass meets it again.
bool FcWorld::ChangeInterest(uint32_t index, bool interesting) {
    FiSim& sim = *m_sims[index];
    const uint32_t id = sim.ID();
    if (interesting)
        sim.OnBecomeInteresting();
    else
        sim.OnBecomeUninteresting();
    if (!FObjectExists(id))
        return false;
    sim.m_flags.Set(FiSim::kInteresting, interesting);
    const bool in_place = index < m_sims.Count() && m_sims[index] == &sim;
    return in_place || (ContainsSim(&sim) && sim.m_world_slot < index);
}

void FcWorld::SortForCulling(FiSim& sim, bool interesting) {
    // Children go with their root, so only roots are culled for being uninteresting.
    const bool abandoned = !interesting && !sim.Parent() && !sim.IsSimFlagSet(FiSim::kKeepWhenUninteresting);
    if (abandoned || sim.IsSimFlagSet(FiSim::kDestroyed)) {
        if (!interesting)
            sim.SetSimFlag(FiSim::kCulled);
        m_cull_list.Add(sim.ID());
        sim.DetachFromParent();
    } else if (interesting) {
        List(m_interesting_sims, &FiSim::m_interesting_slot, sim);
    }
}

void FcWorld::ChangeSimList() {
    m_sim_list_version = ++g_sim_list_versions;
}

void FcWorld::List(FcCompactArray<FiSim*>& sims, uint32_t FiSim::*slot, FiSim& sim) {
    sim.*slot = sims.Count();
    sims.Add(&sim);
}

bool FcWorld::Unlist(FcCompactArray<FiSim*>& sims, uint32_t FiSim::*slot, FiSim& sim) {
    // Every change to the lists goes through here and List, so a listed sim's slot is right; a cleared list or a
    // copied sim leaves a slot that points past the end or at another sim, which means it is not listed.
    const uint32_t index = sim.*slot;
    if (index >= sims.Count() || sims[index] != &sim)
        return false;
    sims.Remove(index);
    if (index < sims.Count())
        sims[index]->*slot = index;
    return true;
}

void FcWorld::ListSim(FiSim& sim) {
    List(m_sims, &FiSim::m_world_slot, sim);
    m_sim_records.Add(SimRecord(sim, sim.Thinks()));
}

bool FcWorld::UnlistSim(FiSim& sim) {
    // The record leaves its list as the sim leaves the other: the last takes its slot.
    const uint32_t index = sim.m_world_slot;
    if (!Unlist(m_sims, &FiSim::m_world_slot, sim))
        return false;
    m_sim_records.Remove(index);
    return true;
}

void FcWorld::UpdateSimRecord(const FiSim& sim, bool ask_thinks) {
    const uint32_t index = sim.m_world_slot;
    if (index >= m_sims.Count() || m_sims[index] != &sim)
        return;
    const bool thinks = ask_thinks ? sim.Thinks() : (m_sim_records[index] & kRecordThinks) != 0;
    m_sim_records[index] = SimRecord(sim, thinks);
}

uint8_t FcWorld::SimRecord(const FiSim& sim, bool thinks) {
    uint8_t record = thinks ? kRecordThinks : 0;
    if (sim.Parent())
        record |= kRecordChild;
    if (sim.ChildCount() > 0)
        record |= kRecordParent;
    return record;
}

void FcWorld::Cull(uint32_t id) {
    // Since it was listed, a callback may have deleted the sim or taken it elsewhere.
    FiSim* sim = FFind<FiSim>(id);
    if (ContainsSim(sim)) {
        RemoveSim(sim);
        FiSim::Delete(sim);
    } else if (sim) {
        sim->ClearSimFlag(FiSim::kCulled);
    }
}

void FcWorld::ThinkSims() {
    const FcScopedTimer timing(g_statistics.thinking_time);
    // Housekeeping has cleared the sims' collisions of the last tick, and AddSim those of the sims that join since.
    // The records say which sims to call, so this pass reads nothing of the others. A think may add or remove sims,
    // and the records follow each change as the list does.
    for (uint32_t i = 0; i < m_sims.Count(); ++i) {
        if (const uint32_t ahead = i + kPassLookahead; ahead < m_sims.Count() && IsCalledToThink(m_sim_records[ahead]))
            m_sims[ahead]->PrefetchPassLines();
        if (IsCalledToThink(m_sim_records[i]))
            m_sims[i]->ThinkTraversal(m_delta_time);
    }
}

void FcWorld::SimulateSims() {
    const FcScopedTimer timing(g_statistics.simulation_time);
    for (uint32_t i = 0; i < m_sims.Count(); ++i) {
        PrefetchAhead(m_sims, m_sims.Count(), i);
        if (!m_sims[i]->Parent())
            m_sims[i]->SimulateTraversal(m_delta_time);
    }
}
