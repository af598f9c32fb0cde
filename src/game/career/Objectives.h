#pragma once

#include <cstdint>

#include "engine/utils/containers/Array.h"
#include "engine/utils/object/Object.h"
#include "engine/utils/text/String.h"
#include "game/Singleton.h"

/// The player's objectives, in the order they were given. Each is a text key ("a1_m03_..." names act and
/// mission) and a state; the objectives page lists them, and the career saves them.
class icObjectives : public iiSingleton<icObjectives> {
    ZELK_CLASS(icObjectives, iiSingleton<icObjectives>)

public:
    enum eState : uint32_t { Current = 0, Succeeded = 1, Failed = 2 };

    struct sObjective {
        FcString name;  ///< Its text key.
        eState state = Current;
    };

    /// Becomes the instance.
    icObjectives() = default;
    ~icObjectives() override = default;

    /// Adds a current objective; one already listed becomes current again, keeping its place.
    void AddToLog(const FcString& name);
    /// False for an objective that is not listed.
    bool SetState(const FcString& name, eState state);
    /// Drops the objectives that succeeded or failed.
    void RemoveCompleted();

    uint32_t Count() const { return m_objectives.Count(); }
    /// False for an index past the end, leaving the outputs as they were.
    bool GetObjective(uint32_t index, FcString& name, eState& state) const;

    /// The count, then each name and state. A state outside the three, or a cut-off list, ends the load there.
    void Serialise(FcArchive& archive) override;

private:
    sObjective* Find(const FcString& name);

    FcArray<sObjective> m_objectives;
};
