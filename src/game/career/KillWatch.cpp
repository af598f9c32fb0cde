/*
 * Moves a sim from watched to killed once, so repeated reports change nothing.
 */
#include "game/career/KillWatch.h"

ZELK_REGISTER(icKillWatch);

void icKillWatch::Watch(uint32_t sim) {
    if (sim != 0 && !m_killed.Contains(sim))
        m_watched.Insert(sim);
}

void icKillWatch::OnKilled(uint32_t sim) {
    if (m_watched.Remove(sim))
        m_killed.Insert(sim);
}
