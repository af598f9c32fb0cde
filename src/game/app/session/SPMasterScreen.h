#pragma once

#include "engine/utils/text/String.h"
#include "game/app/session/MasterScreen.h"

class FcArchive;
class FcClass;

/// A single-player session lasts as long as one of these lies on the screen stack. Made, it creates the session's
/// singletons and either loads the saved game it was given and opens the player's base, or starts a new game in
/// flight; deleted, it ends the session and deletes everything the session and its scripts made. It draws nothing:
/// the screens it pushes sit above it.
///
/// Its class statics say where a session starts and which script package runs the story's current act; saved games
/// store them first.
class icSPMasterScreen : public iiMasterScreen {
    ZELK_CLASS(icSPMasterScreen, iiMasterScreen)

public:
    static inline const char* const kBaseScreen = "icSPPlayerBaseScreen";
    static inline const char* const kFlightScreen = "icSpaceFlightScreen";

    icSPMasterScreen();
    ~icSPMasterScreen() override;
    icSPMasterScreen(const icSPMasterScreen&) = delete;
    icSPMasterScreen& operator=(const icSPMasterScreen&) = delete;

    static const FcString& SavedGame() { return m_saved_game; }
    static void SetSavedGame(const FcString& name) { m_saved_game = name; }
    static const FcString& StartSystem() { return m_start_system; }
    static void SetStartSystem(const FcString& system) { m_start_system = system; }
    static FcString StartWaypoint() { return m_start_waypoint; }
    static void SetStartWaypoint(const FcString& waypoint) { m_start_waypoint = waypoint; }
    static void SetActPackage(const FcString& package) { m_act_package = package; }
    /// The act's entry points in space and at the base.
    static FcString ActSpaceScript() { return m_act_package + ".Main"; }
    static FcString ActBaseScript() { return m_act_package + ".BaseMain"; }

    static void StaticSerialise(FcArchive& archive);
    /// Deletes the groups and sims that scripts made and nothing else owns.
    static void CleanUpScripts();

    /// Empty starts a new game.
    static FcString m_saved_game;
    static FcString m_start_system;
    static FcString m_start_waypoint;
    static FcString m_act_package;

private:
    /// Deletes one live instance of the class, or else of a class derived from it. False when there is none.
    static bool DeleteOneInstance(const FcClass& record);
    static void DeleteAllInstances(const FcClass& record);

    bool m_entered = false;
};
