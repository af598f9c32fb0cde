#pragma once

#include <cstdint>

#include "engine/utils/containers/Set.h"
#include "engine/utils/object/Object.h"
#include "game/Singleton.h"

/// The kills that a story waits for, such as the ships of a wave that the player has to destroy. The story watches
/// each ship as it makes it; when a watched sim is killed its identifier is remembered, so that the kill still
/// answers after the wreck has gone from the world. A sim that leaves in any other way, deleted or left far behind
/// and culled, never counts as killed, nor does one that was never made. One exists while a game does.
class icKillWatch : public iiSingleton<icKillWatch> {
    ZELK_CLASS(icKillWatch, iiSingleton<icKillWatch>)

public:
    /// Becomes the instance.
    icKillWatch() = default;
    ~icKillWatch() override = default;

    /// From now on a kill of the sim is remembered. 0 names no sim and is ignored.
    void Watch(uint32_t sim);
    /// Every killed sim is reported here; only watched ones are remembered.
    void OnKilled(uint32_t sim);
    /// Whether the watched sim has been killed, whether or not it is still there.
    bool WasKilled(uint32_t sim) const { return m_killed.Contains(sim); }

private:
    FcSet<uint32_t> m_watched;
    FcSet<uint32_t> m_killed;
};
