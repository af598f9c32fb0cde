#pragma once

#include "engine/frame/screens/Screen.h"

/// A master screen holds a game session: the session's singletons (the saved-game store, the factions, the
/// inventory, e-mail, comms, objectives, scores and the loadout) and the template caches live while one lies on the
/// screen stack. It draws nothing and takes no input; the screens it pushes sit above it. The single-player and the
/// network master differ in how a session starts and in what they delete at its end.
class iiMasterScreen : public FiScreen {
    ZELK_CLASS(iiMasterScreen, FiScreen)

public:
    void OnActivate() override {}
    void OnDeactivate() override {}
    void Render() override {}

protected:
    /// Whose singletons the end of a session deletes.
    enum class eRelease {
        Own,  ///< Only those that the master made, leaving what another owner made.
        All,  ///< Every one, whoever made it.
    };

    iiMasterScreen() = default;

    /// Makes the session's singletons that are missing, and opens the template caches.
    static void CreateSessionSingletons();
    /// Closes the caches and deletes the singletons, in the reverse order of their making.
    static void DestroySessionSingletons(eRelease release);
};
