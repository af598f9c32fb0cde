#pragma once

#include <cstdint>

#include "engine/utils/maths/Rect.h"
#include "game/app/screens/SPGUIScreen.h"

// The pages of the multiplayer front end. Most only build their windows; the LAN page owns the server browser,
// and the three pages of the game being joined keep its client ticking while they are up.

/// Finds games on the local network with a server browser of its own making.
class icMultiplayLANScreen : public iiSPGUIScreen {
    ZELK_CLASS(icMultiplayLANScreen, iiSPGUIScreen)

public:
    static inline const char* const kGameName = "kavri";

    icMultiplayLANScreen();
    /// Deletes the browser, even one that was there before.
    ~icMultiplayLANScreen() override;
    icMultiplayLANScreen(const icMultiplayLANScreen&) = delete;
    icMultiplayLANScreen& operator=(const icMultiplayLANScreen&) = delete;

    void Tick() override;

protected:
    FcString ScriptFunction() const override { return "iNetworkGUI.NetworkLANScreen"; }
};

KAVRI_SCRIPT_SCREEN(icMultiplayOptionsScreen, "iNetworkGUI.PlayerOptions");
KAVRI_SCRIPT_SCREEN(icMultiplayServerScreen, "iNetworkGUI.NetworkServerScreen");
KAVRI_SCRIPT_SCREEN(icMultiplayServerScreenEx, "iNetworkGUI.NetworkServerScreenAdvanced");

/// The base of the pages that the game being joined builds with its package's ClientGUI. They keep the network
/// client ticking, and leave when the server rejects the player, unless they lie over the flight, whose own
/// overlay ticks the client and leaves for it.
class iiMultiplayClientScreen : public iiSPGUIScreen {
    ZELK_CLASS(iiMultiplayClientScreen, iiSPGUIScreen)

public:
    /// Follows the client's package name: the function that builds the windows of the game being joined.
    static inline const char* const kClientFunction = ".ClientGUI";

    /// Where the score table stands on a screen of that size: a heading and a row for each entry on a dark panel of
    /// their own in the upper middle, between the HUD's upper corner panels and above the reticle, which the
    /// packages' pages place their rows by. A screen with room for it takes the menus' large lettering, a smaller
    /// one the lettering of the HUD's readouts.
    struct sTableLayout {
        FcRect<int32_t> panel;
        const char* font = nullptr;
        int32_t row_left = 0;
        int32_t first_row_top = 0;
        int32_t row_width = 0;
        int32_t row_height = 0;

        int32_t RowTop(int32_t row) const { return first_row_top + row * row_height; }
    };
    /// A lettering of the table: its font, and a row's height and width, which hold its 34 characters.
    struct sLettering {
        const char* font;
        int32_t row_height;
        int32_t row_width;
    };
    /// The large lettering's line and a pixel of air, with room to spare.
    static constexpr sLettering kLargeLettering{"font:/fonts/ocrb_18pt", 17, 400};
    static constexpr sLettering kSmallLettering{"font:/fonts/ocrb_10pt", 11, 260};
    static constexpr int32_t kTableRows = 11;     ///< The heading, and the rows that the client fills.
    static constexpr int32_t kPanelPadding = 4;   ///< Between the panel's edge and the rows.
    static constexpr int32_t kTopMargin = 24;     ///< Below the ship's status strip across the top.
    static constexpr int32_t kAboveCentre = 110;  ///< Where there is room, the panel keeps this far above the centre.
    static constexpr float kBackingOpacity = 0.85f;
    /// How far in from either side the HUD's upper corner panels reach, their frames included: the widest of them,
    /// the target display and the radar, between the display's margin and their frames.
    static int32_t UpperCornerReach();
    /// How far above the screen's centre the reticle's markers reach.
    static int32_t ReticleReach();
    /// The rows stand where a full table's would; the panel behind them reaches as far down as `rows_shown`, the
    /// heading's row among them.
    static sTableLayout TableLayout(int32_t width, int32_t height, int32_t rows_shown = kTableRows);
    /// The heading and the rows of the table that the client filled.
    static int32_t RowsShown();

    /// Over the flight, the page's texts stand on the table's dark panel, which hides the flight and the HUD
    /// beneath, an explosion too.
    void Render() override;

protected:
    iiMultiplayClientScreen() = default;

    /// Over the flight the mouse stays the flight's: the table has nothing to point at.
    bool ShowsPointer() const override;

    /// The package's ClientGUI; empty without a client, or when the package's name is not one.
    FcString ScriptFunction() const override;
    /// False without a client, or without a ClientGUI to call.
    bool Initialise() override;
    /// Ticks the client, or pops the current screen once the client is rejected. False after the pop.
    bool TickClient();
};

/// Shown while joining a game; hands the player back to the lobby when the server moves on to the next map.
class icMultiplayScreen : public iiMultiplayClientScreen {
    ZELK_CLASS(icMultiplayScreen, iiMultiplayClientScreen)

public:
    /// A request to cycle is heeded only once the page has been up this long.
    static constexpr uint32_t kCycleGraceMilliseconds = 12000;
    static inline const char* const kFlightOverlay = "icSpaceFlightScreenOverlay";
    static inline const char* const kPDAManager = "icPDAOverlayManager";
    static inline const char* const kNetworkScreen = "icNetworkScreen";

    ~icMultiplayScreen() override;
    void Tick() override;

protected:
    bool Initialise() override;

private:
    uint32_t m_start_time = 0;  ///< System milliseconds when the page was built.
};

/// The scores in flight; the score command closes it and whatever lies on it.
class icMultiplayScreenInGame : public iiMultiplayClientScreen {
    ZELK_CLASS(icMultiplayScreenInGame, iiMultiplayClientScreen)

public:
    static inline const char* const kScoreCommand = "Multiplayer.Score";
    static inline const char* const kFlightOverlay = "icSpaceFlightScreenOverlay";
    static constexpr uint32_t kScoreIndex = 0;

    ~icMultiplayScreenInGame() override;
    void OnMessage(FcPtr<FmBase> message) override;
    void Tick() override;

protected:
    bool Initialise() override;
};

/// The choice of a team.
class icMultiplayTeamScreen : public iiMultiplayClientScreen {
    ZELK_CLASS(icMultiplayTeamScreen, iiMultiplayClientScreen)

public:
    void Tick() override;
};
