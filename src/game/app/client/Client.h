#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/sim/client/Client.h"
#include "engine/utils/containers/Array.h"
#include "engine/utils/containers/List.h"
#include "engine/utils/containers/Map.h"
#include "engine/utils/containers/Set.h"
#include "engine/utils/object/Ptr.h"
#include "game/app/client/NetworkNames.h"

class FcArgs;
class FcFont;
class FiSim;
class FiTextureImage;
class iiSim;
class icCockpitAvatar;
class icPlayerContactList;
class icShip;

/// The game's client session. Over the engine's connection state machine it builds and tears down the game's
/// world, ticks the game's services while playing, draws each frame, and keeps the local player's tallies.
///
/// Building a world runs whole frames from inside CreateWorld, so Render draws only the loading screen until the
/// world is ready, and must never rely on a singleton of a later building step.
class icClient : public FcClient {
    ZELK_CLASS(icClient, FcClient)

public:
    /// The passes of a world build, in the order a build goes through them.
    enum eLoadPass : uint32_t {
        LOAD_IDLE = 0,
        LOAD_COUNTING = 1,
        LOAD_BUILDING = 2,
        LOAD_FINISHED = 3,
    };

    /// How far a world build has come; one per process, since one world is built at a time.
    struct sLoadProgress {
        eLoadPass m_pass = LOAD_IDLE;
        uint32_t m_step_count = 0;
        float m_seconds_per_bar = kSecondsPerBar;  ///< From an empty bar to a full one.
        float m_displayed = 0;                     ///< The bar as drawn, 0 to 1.
        float m_target = 0;                        ///< What the steps done so far have earned.
        float m_step_size = 0;
    };

    static constexpr uint32_t kProtocolVersion = 24;
    static constexpr float kSecondsPerBar = 1.5f;
    static constexpr float kLoadingFrameRate = 10;  ///< Frames a second while a world is built.
    static inline const char* const kMessageFont = "font:/fonts/ocrb_18pt";
    static inline const char* const kLoadingMusic = "sound:/audio/music/loading";
    static inline const char* const kLDSIText = "csv:/text/ldsi";
    static inline const char* const kClusterName = "farreach";
    static inline const char* const kSimFolder = "sims";
    static constexpr size_t kExtensionLength = 4;  ///< ".ini"

    /// Makes a client the session's one, in place of none.
    static void Create();
    /// Null while no session runs, or while the engine's own client does.
    static icClient* Instance() { return FCast<icClient>(FcClient::Instance()); }

    icClient();
    ~icClient() override;
    icClient(const icClient&) = delete;
    icClient& operator=(const icClient&) = delete;

    uint32_t ProtocolVersion() const override { return kProtocolVersion; }
    void Tick() override;
    /// Draws the frame that the client's state calls for; the viewpoint may be null.
    void Render(FiSim* viewpoint);
    /// Draws a line of text in the middle of the screen, in the HUD's green.
    void RenderMessage(const FcString& text);
    /// Draws the head-up display, when there is one.
    static void DrawHUD();

    // The events of a network game, each handed on to the package's function of the same name (ClientEvents.cpp).

    void ForwardBroadcastMessage(const FcString& text, uint32_t sender, eBcastMessageType type) override;
    void OnEndGame(const FtScoreTable& scores, const FcString& text, bool cycling) override;
    void OnScores(const FtScoreTable& scores, const FcString& text) override;
    /// Not cargo pods and gunstars, which are ships too.
    bool IsPlayerSim(FiSim* sim) override;
    void OnNewPlayer(FiSim* sim) override;
    void OnPlayerLeave(FiSim* sim) override;
    void OnRespawn(uint32_t sim_id) override;
    void OnUserMessage(uint32_t type, uint32_t first_id, uint32_t second_id, const FcString& data) override;
    /// Counts the player's deaths and kills, and lets the sim die as it would in single player.
    void OnSimDestruction(FiSim* sim, uint32_t last_attacker) override;
    void OnFire(uint32_t firer_id, const FcString& weapon, uint32_t target_id, const FcString& target_name) override;
    /// The line of the death view: who shot the victim down, as the HUD names him, or that the ship was lost.
    static FcString ShotDownLine(const iiSim* killer, const iiSim& victim);
    /// What the client keeps of other players: the texts that show their names, and the ships whose players the
    /// server has said left. Each entry goes with its ship, and all with the world.
    uint32_t PlayerNameCount() const { return m_name_fields.Count(); }
    uint32_t LeftShipCount() const { return m_left_ships.Count(); }
    /// Asks the server for the current score table, which the score page shows when it arrives.
    void RequestScores();
    /// The keys of the score page's texts: a title, and a row for each of the first entries of the table, enough for
    /// the most players that a server takes unless told otherwise and the two fleets of a skirmish.
    static inline const char* const kScoresTitleKey = "mp_scores";
    static inline const char* const kScoreRowKey = "mp_score_row_%u";
    static constexpr uint32_t kScoreRows = 10;
    static inline const char* const kScoresPage = "icMultiplayScreenInGame";

    /// The server let this machine go, or the link to it broke: the player is told why on the network page.
    void OnDisconnect() override;
    void OnSessionLost() override;

    /// Why a network game was left, in words for the player, and whether it went wrong, as against a game that the
    /// server ended.
    struct sLeavingReason {
        FcString text;
        bool failure = false;
    };
    /// Why the last network game was left; empty once taken, or when the player chose to leave.
    static sLeavingReason TakeLeavingReason() { return std::exchange(m_leaving_reason, sLeavingReason()); }

    /// After this long without a word from the server, the player is told that the link is interrupted. The link is
    /// given up after the network device's time-out for players.
    static constexpr uint32_t kInterruptionMilliseconds = 2000;
    /// Whether the server of the game in play has been silent for that long.
    bool IsLinkInterrupted() const;
    /// What a join says while it waits for the server: the address that the game was started for, or the name of
    /// the session found on the local network.
    static FcString JoiningText();

    /// Calls a function of the running game's package, at once or as a task spread over frames. Nothing is called
    /// while the server has named no package, or one whose name could reach another package's functions.
    void CallScript(const FcString& name, FcArgs& args);
    void CallScriptTask(const FcString& name, const FcArgs& args);

    /// Loads the configured sim templates ahead of play, and every template when the access log is kept.
    void PreloadSims();
    /// The template request of a sim's file: lower case, from its sims folder on, with no extension.
    static FcString SimRequest(const FcString& file);
    /// Moves the player's pilot to that ship; null only takes the player out of the present one. The ship the pilot
    /// flies now, by a remote link too, changes nothing; any other ends a remote link first, so the ship flown by it
    /// is let go, and the player's own ship then changes nothing more. In a network game the ship becomes this
    /// machine's to report, named for the player, before the server hears of it.
    void SetPlayerShip(icShip* ship);
    /// Gives the ship an AI pilot when it has none, first taking the player out of it.
    void SetAIShip(icShip* ship);

    /// While set, neither the world nor the HUD is drawn.
    void EnableBlackout(bool blackout) { m_blackout = blackout; }

    /// Times the player's ship was destroyed.
    uint32_t KilledCount() const { return m_killed_count; }
    void SetKilledCount(uint32_t count) { m_killed_count = count; }
    /// Opponents the player destroyed.
    uint32_t PlayerScore() const { return m_player_score; }
    void SetPlayerScore(uint32_t score) { m_player_score = score; }
    FcString PlayerStats() const { return m_player_stats; }
    void SetPlayerStats(const FcString& stats) { m_player_stats = stats; }

    // The loading screen.

    static const sLoadProgress& LoadProgress() { return m_load_progress; }
    static const FcString& LoadCaption() { return m_load_caption; }
    /// Whether the texture and fonts of the loading screen are held.
    static bool HoldsLoadingResources() { return m_p_loading_texture != nullptr; }
    static void AcquireLoadingResources();
    /// Nothing happens when nothing is held.
    static void ReleaseLoadingResources();
    /// Moves the drawn bar towards the progress earned, and draws the loading screen.
    void DisplayLoadingScreen();
    void PaintLoadingScreen(float progress);

    /// The cockpit round the player while a world exists.
    static icCockpitAvatar* CockpitAvatar() { return m_p_cockpit.get(); }

    static bool m_render_world;
    static bool m_render_headup;
    static bool m_render_director;
    static FcArray<FcString> m_preload_sims;
    /// What other players see this player called in a network game.
    static FcString m_player_name;
    static inline const char* const kDefaultPlayerName = icNetworkNames::kDefaultPlayerName;

protected:
    FcWorld* CreateWorld(const FcString& map_file, const FcString& package_name) override;
    void DestroyWorld(FcWorld* world) override;

private:
    struct sBuildStep;

    void OwnPlayerShip(icShip& ship);
    /// Whether the ship, whose removal the server has sent, went with its player rather than being shot down.
    bool HasLeft(const icShip& ship);
    /// By the name of the player's ship, which reads as the player's own through its text field.
    static void AnnounceLeave(const FcString& ship_name);
    /// The server admits this player under another name than his own, when another player has that.
    void TakeGivenName(const FcString& name);
    /// Lets go of what is kept of ships that have gone; and of every other player, when the world goes.
    void ForgetGoneShips();
    void ForgetPlayers();
    /// Removes the text of that lower-case key unless a ship that is here, or this player, is known by it.
    void ForgetNameUnlessShown(const FcString& key);
    /// Puts the table in the texts of the score page, under the title of that key.
    static void ShowScoreTable(const FtScoreTable& scores, const char* title);

    /// What the player is told about a link that ended in the present state.
    sLeavingReason LeavingReason() const;
    /// Off the PDA and whatever else lies over a flight whose link has ended, so that the flight can leave.
    void CloseScreensOverLostGame() const;
    /// In a network game every ship that another machine flies is an enemy on the HUD and to the targeting keys.
    void MarkOthersHostile(icPlayerContactList& contacts) const;
    /// A fighting ship, as opposed to a cargo pod or a gunstar.
    static bool IsOpponentShip(const icShip& ship);

    // WorldBuilding.cpp
    bool RunBuildSteps();
    bool RunBuildStep(const sBuildStep& step);
    bool ReadMapFile(const FcString& map_file);
    /// Undoes a world build: everything, or, for a world never entered, what the build did.
    void TearDownWorld(bool entered);
    void SaveScore();
    void RunExitScripts();
    void UndoFailedBuild();
    /// The end of a build, done or failed; the load timer stops with the outermost.
    static void LeaveBuild();
    static bool BuildPurge();
    static bool BuildLoadCluster();
    static bool BuildPreload();
    static bool BuildCommsHeads();
    static bool BuildCockpit();
    static bool BuildLDSIText();
    static bool BuildScratchPurge();
    static bool BuildFindStartSystem();
    static bool BuildActivateSystem();
    static bool BuildNetScripts();
    static bool BuildEnterSpaceScripts();
    static bool BuildActScript();
    static bool BuildRestoreStates();
    static bool BuildFinalSetupScripts();
    static bool BuildCamera();
    static bool BuildObjectivesLog();

    // LoadingScreen.cpp
    static void BeginLoadProgress();
    static void EndLoadProgress();
    /// Whether the drawn bar can still move: only frames that draw the loading screen move it.
    static bool CanAdvanceBar();
    void WaitForFullBar();

    /// The files matching the pattern in the folder, then those of each of its subfolders in turn.
    static void FindFilesRecursive(const FcString& folder, const FcString& pattern, FcList<FcString>& files);

    void RenderPlay(FiSim* viewpoint);
    /// A message whose middle stands that many pixels from the top of the screen.
    void RenderMessageAt(const FcString& text, float middle);
    /// The director's overlay and the comms text, over a view from outside the cockpit.
    static void RenderDirectorView();
    static bool IsScoreSheetShown();

    uint32_t m_killed_count = 0;
    uint32_t m_player_score = 0;
    FcString m_player_stats;     ///< Free text that scripts set.
    uint32_t m_own_ship_id = 0;  ///< The ship this machine reports in a network game, 0 before the first.
    /// The name that the server gave this player for the game, in place of his own; empty where it kept his.
    FcString m_given_name;
    /// In a network game, play has not been drawn yet and the loading resources are still held.
    bool m_first_frame = true;
    FcPtr<FcFont> m_p_font;
    bool m_blackout = false;
    bool m_scores_requested = false;  ///< The score page opens when the table arrives.
    static constexpr uint32_t kPlayerTableSize = 17;
    /// Ships whose players the server has said left, until the ships go.
    FcSet<uint32_t> m_left_ships{kPlayerTableSize};
    /// The lower-case key of the text that shows its player's name, by another player's ship. The text stays while
    /// the ship does, so that the HUD names it while it explodes; the ship that comes back brings the name again.
    FcMap<uint32_t, FcString> m_name_fields{kPlayerTableSize};

    static sLoadProgress m_load_progress;
    static FcString m_load_caption;
    static FcPtr<FiTextureImage> m_p_loading_texture;
    static FcPtr<FcFont> m_p_loading_small_font;
    static FcPtr<FcFont> m_p_loading_title_font;
    static float m_bar_pulse;
    static float m_bar_pulse_direction;
    /// The loading bar's frame lies this many pixels, and two more, below the line that the screen is divided at.
    static constexpr int32_t m_loading_gap = 20;
    static std::unique_ptr<icCockpitAvatar> m_p_cockpit;
    static sLeavingReason m_leaving_reason;
    static uint32_t m_build_nesting;
};
