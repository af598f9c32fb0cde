#pragma once

#include <cstdint>

#include "engine/frame/app/Game.h"
#include "engine/utils/containers/Array.h"
#include "engine/utils/text/GUID.h"

class FcArchive;

/// The game's application object, which the host creates by the name "kavri.icGame". Over the engine's start-up
/// it makes the configured network device (kept only when a lobby started the program), names the input
/// commands and opens the main menu. It keeps a world building behind an inactive window, fixes the order in
/// which a session is saved, and remembers across runs which movies the player has earned.
class icGame : public FcGame {
    ZELK_CLASS(icGame, FcGame)

public:
    enum eEarnableMovie : uint32_t {
        MOVIE_COMSEC_DISCOVERY = 0,
        MOVIE_BASE_DISCOVERY = 1,
        MOVIE_BASE_ENTRY = 2,
        MOVIE_JAIL_BREAK = 3,
        MOVIE_OUTRO = 4,
        MOVIE_COUNT
    };

    /// What the developer ship display shows; the commands step through the modes in a fixed cycle.
    enum eDebugMode : uint32_t {
        DEBUG_NONE = 0,
        DEBUG_1 = 1,
        DEBUG_2 = 2,
        DEBUG_3 = 3,
        DEBUG_4 = 4,
        DEBUG_6 = 6,
        DEBUG_7 = 7,
    };

    /// The indices of the "Game." commands, as the input mapper hands them back.
    enum eCommand : uint32_t {
        CMD_QUIT = 0,
        CMD_TOGGLE_DEVELOPER_MODE = 1,
        CMD_NEXT_SHIP_INFORMATION = 2,
        CMD_PREVIOUS_SHIP_INFORMATION = 3,
        CMD_RELOAD_MODIFIED_RESOURCES = 4,
        CMD_REMOTE_ALL = 6,
    };

    /// The identifier by which the network device and its lobby know this game.
    static const FcGUID kApplicationGUID;
    static inline const char* const kServerApplication = "kavri.icServerApp";
    static inline const char* const kInputText = "csv:/text/input";
    static inline const char* const kFirstScreen = "icMainMenuScreen";

    static icGame* Instance() { return FCast<icGame>(FcApp::Instance()); }

    bool Initialise(void* window) override;
    void Terminate() override;
    void Tick() override;
    void OnSuspend() override;
    void OnRestore() override;
    void OnMessage(FcPtr<FmBase> message) override;
    /// A session, in the order saved games hold it. The session's singletons must exist.
    void Serialise(FcArchive& archive) override;
    /// Which stations of the loaded systems are flagged; loading reads and checks only.
    void SerialiseSolarSystems(FcArchive& archive);

    /// One whole frame with only the loading title, for the short waits as a session ends or a game loads. Without its
    /// font nothing is drawn and no frame begins.
    static void RenderLoadingScreen();

    /// A movie outside the list is never earned.
    static void SetEarnedMovie(eEarnableMovie movie, bool earned);
    static bool GotEarnedMovie(eEarnableMovie movie);
    static bool IsMultiplayerOnly() { return m_multiplayer_only; }

    eDebugMode DebugMode() const { return m_debug_mode; }
    void SetDebugMode(eDebugMode mode) { m_debug_mode = mode; }
    bool ShowStats() const { return m_show_stats; }
    bool ShowProfile() const { return m_show_profile; }
    bool IsActive() const { return m_active; }
    bool IsLoadingInBackground() const { return m_loading_in_background; }

    /// The mode after this one in the cycle, or before it; a mode outside the cycle stays.
    static eDebugMode NextDebugMode(eDebugMode mode, bool forward);

    static bool m_multiplayer_only;
    static FcArray<FcString> m_movies;
    static bool m_comsec_discovery;
    static bool m_base_discovery;
    static bool m_base_entry;
    static bool m_jail_break;
    static bool m_outro;

private:
    void StartNetworkDevice();
    void RegisterCommands();
    void RemoteAllShips();
    static bool* EarnedMovieFlag(eEarnableMovie movie);

    eDebugMode m_debug_mode = DEBUG_NONE;
    bool m_show_stats = false;
    bool m_show_profile = false;
    bool m_active = false;                 ///< Between the host's OnRestore and its OnSuspend.
    bool m_loading_in_background = false;  ///< Resumed behind an inactive window to finish a world, sound paused.
};
