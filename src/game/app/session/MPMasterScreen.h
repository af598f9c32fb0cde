#pragma once

#include <array>

#include "game/app/screens/SPGUIScreen.h"
#include "game/app/session/MasterScreen.h"

/// A network game's session lasts as long as one of these lies on the screen stack: made, it creates the session's
/// singletons that are missing and opens the PDA on the network screen; deleted, it deletes them all again, those
/// that were there before it too. It draws nothing and runs no script hooks.
class icMPMasterScreen : public iiMasterScreen {
    ZELK_CLASS(icMPMasterScreen, iiMasterScreen)

public:
    static inline const char* const kPDAManager = "icPDAOverlayManager";
    static inline const char* const kNetworkScreen = "icNetworkScreen";

    icMPMasterScreen();
    ~icMPMasterScreen() override;
    icMPMasterScreen(const icMPMasterScreen&) = delete;
    icMPMasterScreen& operator=(const icMPMasterScreen&) = delete;
};

/// The way into multiplayer. It makes sure that a network device exists, and shows the network page, or after a
/// game that rejected the player the rejection page with the reason. The server browser's answers arrive while it
/// is up.
///
/// The page names the server that Join goes to, with its players, as the server describes itself when asked; with
/// no server named, the servers that answer on the local network. Above that it says why the last game ended,
/// when the player did not choose to leave it; a failure is said only until a server answers that can be joined.
class icNetworkScreen : public iiSPGUIScreen {
    ZELK_CLASS(icNetworkScreen, iiSPGUIScreen)

public:
    static inline const char* const kNetworkFunction = "iNetworkGUI.NetworkScreen";
    static inline const char* const kRejectionFunction = "iNetworkGUI.RejectionScreen";
    /// The keys whose texts the page shows; the screen sets them.
    static inline const char* const kNoticeKey = "mp_network_notice";
    static inline const char* const kServersKey = "mp_network_servers";
    /// The page's lettering, then smaller ones for a line that it would make too wide.
    static constexpr std::array<const char*, 3> kLineFonts{"font:/fonts/ocrb_18pt", "font:/fonts/ocrb_10pt",
                                                           "font:/fonts/ocrb_8pt"};
    static constexpr int32_t kLineMargin = 8;  ///< Kept clear at either side of the display.
    /// At most this many servers of the local network are named.
    static constexpr uint32_t kListedServers = 3;

    ~icNetworkScreen() override;
    void Tick() override;

    /// The windows in which the page shows the servers and the notice above them; the script names them as it
    /// builds the page.
    static void SetServersWindow(uint32_t servers_window, uint32_t notice_window);
    /// A line of the page that would be wider than the display, as a server's whole description is at 800 by 600,
    /// is set in the largest smaller lettering that fits, or the smallest; one that fits keeps the page's own.
    static void FitToDisplay(uint32_t window, const FcString& text);
    /// What the page says of the servers that the device's search has found so far.
    static FcString DescribeServers();
    /// Whether a server that Join would go to has answered, with a place left.
    static bool OffersAJoin();

protected:
    FcString ScriptFunction() const override;
    bool Initialise() override;

private:
    /// Creates the configured device when there is none; a failure is only traced.
    static void EnsureNetworkDevice();
    /// Asks the server that the game was started for, or the local network, who is there.
    static void BeginServerSearch();
    void ShowServers();

    /// Takes the notice of a failed game down once it is old news.
    void ForgetOldFailure();

    static uint32_t m_servers_window;
    static uint32_t m_notice_window;
    FcString m_shown_servers;
    bool m_failure_shown = false;  ///< The notice tells of a game that went wrong.
};

/// A placeholder page with a notice that its script builds.
KAVRI_SCRIPT_SCREEN(icNotYetImplementedScreen, "iFrontendGUI.NotYetImplementedScreen");
