/*
 * Keeps the objectives in one array, in the order they were added. AddToLog and SetState look a
 * name up through Find and change the entry in place, while readers walk the list by index.
 * RemoveCompleted moves later entries down, so an index holds only until the next removal or load.
 */
#include "game/career/Objectives.h"

#include <algorithm>
#include <memory>

#include "engine/utils/archive/Archive.h"

ZELK_REGISTER(icObjectives);

namespace {

/// The least that a stored objective takes: an empty name's length and the state.
constexpr uint64_t kLeastStoredSize = 4 + 4;

}  // namespace

void icObjectives::AddToLog(const FcString& name) {
    if (sObjective* objective = Find(name))
        objective->state = Current;
    else
        m_objectives.Add({name, Current});
}

bool icObjectives::SetState(const FcString& name, eState state) {
    sObjective* objective = Find(name);
    if (objective)
        objective->state = state;
    return objective != nullptr;
}

void icObjectives::RemoveCompleted() {
    FcArray<sObjective> current;
    for (sObjective& objective : m_objectives)
        if (objective.state == Current)
            current.Add(std::move(objective));
    m_objectives = std::move(current);
}

bool icObjectives::GetObjective(uint32_t index, FcString& name, eState& state) const {
    if (index >= m_objectives.Count())
        return false;
    name = m_objectives[index].name;
    state = m_objectives[index].state;
    return true;
}

void icObjectives::Serialise(FcArchive& archive) {
    uint32_t count = m_objectives.Count();
    archive << count;
    if (archive.IsStoring()) {
        for (sObjective& objective : m_objectives)
            archive << objective.name << objective.state;
        return;
    }
    // Loading replaces the list, so a load that stops at the size check leaves it empty.
    m_objectives.Clear();
    // The count comes from the archive, so it is checked before the loop: 3 objectives need at
    // least 24 bytes. The product is taken in 64 bits because a large 32-bit count times 8 would
    // wrap.
    if (!archive.ExpectBytes(uint64_t{count} * kLeastStoredSize))
        return;
    for (uint32_t i = 0; i < count; ++i) {
        sObjective objective;
        archive << objective.name << objective.state;
        if (archive.HasFailed())
            return;
        if (objective.state > Failed) {
            archive.Fail();
            return;
        }
        m_objectives.Add(std::move(objective));
    }
}

// The pointer leads into m_objectives, so it must be used before the array changes.
icObjectives::sObjective* icObjectives::Find(const FcString& name) {
    auto found = std::find_if(m_objectives.begin(), m_objectives.end(),
                              [&](const sObjective& objective) { return objective.name == name; });
    return found == m_objectives.end() ? nullptr : &*found;
}
