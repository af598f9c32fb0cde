/*
 * Opens and closes a network game's session and runs the page that leads into one. The master's
 * constructor makes the session singletons and stacks the PDA with the network screen, whose
 * Initialise readies a network device, starts the search and calls the script that builds the
 * page. Tick then describes the device's sessions afresh and passes the line on only when it has
 * changed. Texts reach the page through FcLocalisedText fields, so a field must be set before a
 * script is told to show its key. A window identifier of zero means that there is no window.
 */
#include "game/app/session/MPMasterScreen.h"

#include "engine/frame/app/Game.h"
#include "engine/frame/script/Args.h"
#include "engine/frame/script/ScriptEngine.h"
#include "engine/graphics/font/Font.h"
#include "engine/gui/windows/Window.h"
#include "engine/resources/text/HTMLParser.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/sim/browser/ServerBrowser.h"
#include "engine/sim/client/Client.h"
#include "engine/sim/net/NetworkDevice.h"
#include "game/app/client/Client.h"
#include "game/app/session/DebugTrace.h"
#include "game/app/session/Game.h"

ZELK_REGISTER(icMPMasterScreen);
ZELK_REGISTER(icNetworkScreen);
ZELK_REGISTER(icNotYetImplementedScreen);

namespace {

constexpr uint32_t kTraceAlways = 0;
const char* const kGuiSetText = "Gui.SetText";
const char* const kLookingFor = "mp_network_looking_for";
const char* const kNoServersFound = "mp_network_no_servers";
const char* const kPlayersOf = "mp_network_players_of";
const char* const kMilliseconds = "mp_network_milliseconds";
const char* const kServerSeparator = ";  ";
const char* const kFieldSeparator = "  ";

/// A map as a player knows it: the last part of the name that the server loads it by, with a capital.
FcString MapTitle(const FcString& world_name) {
    // Everything after the last slash or colon is kept, so "map:/systems/north_gate" gives
    // "North_gate". A name without either is kept whole, and one that ends in a separator gives an
    // empty title, which DescribeServers leaves out.
    const std::string_view name = world_name.View();
    const size_t start = name.find_last_of("/:");
    FcString title(name.substr(start == std::string_view::npos ? 0 : start + 1));
    if (!title.IsEmpty())
        title = title.Left(1).ToUpperCase() + title.Mid(1);
    return title;
}

}  // namespace

icMPMasterScreen::icMPMasterScreen() {
    // The singletons come first and the script engine is resumed before any screen is pushed,
    // since the network screen's Initialise calls a script function.
    CreateSessionSingletons();
    FcScriptEngine::Instance().Resume();
    if (FcGame* game = FcGame::Instance()) {
        game->PushScreen(kPDAManager);
        game->AddOverlayScreen(kNetworkScreen);
    }
}

icMPMasterScreen::~icMPMasterScreen() {
    // With All, Release deletes each instance directly, whoever made it. The saved-game store is
    // the exception: it goes through its own Destroy at the end of either kind of session.
    DestroySessionSingletons(eRelease::All);
}

void icNetworkScreen::EnsureNetworkDevice() {
    // A device that exists already is kept as it is, so opening the page again does not set it up
    // twice.
    if (FiNetworkDevice::Instance())
        return;
    // After a failure the page still opens: the search, the description and the join test each
    // check for a missing device.
    if (!FiNetworkDevice::Create(FcGame::NetworkDevice())) {
        FDebugTraceLevel(kTraceAlways, "Unable to create network device\n");
        return;
    }
    FiNetworkDevice::Instance()->SetApplicationGUID(icGame::kApplicationGUID);
    FiNetworkDevice::Instance()->Initialise();
}

FcString icNetworkScreen::ScriptFunction() const {
    return kNetworkFunction;
}

uint32_t icNetworkScreen::m_servers_window = 0;
uint32_t icNetworkScreen::m_notice_window = 0;

icNetworkScreen::~icNetworkScreen() {
    // The identifiers are static and would outlive the screen, so they are cleared lest the next
    // one write to windows of a page that is gone.
    m_servers_window = 0;
    m_notice_window = 0;
}

bool icNetworkScreen::Initialise() {
    FcGUIScreen::Initialise();
    EnsureNetworkDevice();
    // After a rejection no search is begun and neither field is set; the rejection page gets its
    // reason as a script argument instead.
    if (!FcClient::WasRejected()) {
        FcLocalisedText& texts = FcLocalisedText::Instance();
        const icClient::sLeavingReason reason = icClient::TakeLeavingReason();
        // Both fields are filled before the script runs, because the page that it builds shows
        // their texts by key. An empty reason also overwrites the notice of an earlier visit.
        texts.AddField(kNoticeKey, reason.text);
        m_failure_shown = reason.failure && !reason.text.IsEmpty();
        BeginServerSearch();
        // Remembering the text here keeps the first Tick from sending the page a line that it
        // already shows.
        m_shown_servers = DescribeServers();
        texts.AddField(kServersKey, m_shown_servers);
        return FcScriptEngine::Instance().CallFunction(kNetworkFunction);
    }
    const FcString reason = FcHTMLParser::HTMLiseString(FcLocalisedText::String(FcClient::RejectedReason()));
    FcArgs args = FcArgs::Of(reason);
    return FcScriptEngine::Instance().CallFunction(kRejectionFunction, args);
}

void icNetworkScreen::SetServersWindow(uint32_t servers_window, uint32_t notice_window) {
    m_servers_window = servers_window;
    m_notice_window = notice_window;
    // Being static, this cannot reach a screen's m_shown_servers, so it measures the texts that
    // Initialise stored under the two keys.
    FitToDisplay(servers_window, FcLocalisedText::String(kServersKey));
    FitToDisplay(notice_window, FcLocalisedText::String(kNoticeKey));
}

void icNetworkScreen::FitToDisplay(uint32_t window, const FcString& text) {
    FcWindow* line = FFind<FcWindow>(window);
    if (!line)
        return;
    // The margin is taken off both sides: a display 800 wide leaves 800 - 2 * 8 = 784 pixels.
    const auto room = static_cast<float>(FcGame::DisplayWidth() - 2 * kLineMargin);
    // Each call starts again from the largest lettering, so a line that has grown shorter gets its
    // size back. When none fits, the last and smallest stays set. A font without a resource
    // measures as zero wide and so counts as fitting.
    for (const char* request : kLineFonts) {
        line->SetFont(request);
        float width = 0;
        float height = 0;
        if (const FcFont* font = line->FontResource())
            font->GetTextSize(text, width, height);
        if (width <= room)
            return;
    }
}

void icNetworkScreen::Tick() {
    // The browser is ticked before the servers are shown, so that what it brings in can appear in
    // the same frame.
    iiSPGUIScreen::Tick();
    if (FcServerBrowser* browser = FcServerBrowser::Instance())
        browser->Tick();
    ShowServers();
    ForgetOldFailure();
}

void icNetworkScreen::BeginServerSearch() {
    FiNetworkDevice* device = FiNetworkDevice::Instance();
    const FcGame* game = FcGame::Instance();
    if (!device || !game)
        return;
    // Naming the server makes it the first session, which the search then fills in from its answer.
    if (!game->ServerAddress().IsEmpty())
        device->ConnectHost(game->ServerAddress());
    device->BeginSessionSearch();
}

FcString icNetworkScreen::DescribeServers() {
    FiNetworkDevice* device = FiNetworkDevice::Instance();
    const FcGame* game = FcGame::Instance();
    if (!device || !game)
        return {};
    const FcList<FcString> sessions = device->Sessions();
    const FcString& address = game->ServerAddress();
    // The index must be the name's place in the session list, as the other details are asked for
    // by it. If the localised words are "of" and "ms", a server may read "Name  Map  2 of 8  45
    // ms".
    const auto describe = [&](const FcString& name, uint32_t index) {
        FcString text = name;
        if (const FcString map = MapTitle(device->SessionMap(index)); !map.IsEmpty())
            text += kFieldSeparator + map;
        return text + FcString::Formatted("  %u %s %u  %u %s", device->SessionPlayers(index),
                                          FcLocalisedText::String(kPlayersOf).CString(),
                                          device->SessionMaxPlayers(index), device->SessionPing(index),
                                          FcLocalisedText::String(kMilliseconds).CString());
    };
    if (!address.IsEmpty()) {
        // Until the server answers, its session bears only its address, and no count.
        const bool answered = !sessions.IsEmpty() && *sessions.begin() != address;
        if (!answered)
            return FcLocalisedText::String(kLookingFor) + " " + address;
        return describe(*sessions.begin(), 0) + kFieldSeparator + address;
    }
    if (sessions.IsEmpty())
        return FcLocalisedText::String(kNoServersFound);
    FcString text;
    uint32_t index = 0;
    for (const FcString& name : sessions) {
        // Servers past the third are dropped, in the order in which the device lists them.
        if (index == kListedServers)
            break;
        if (index != 0)
            text += kServerSeparator;
        text += describe(name, index);
        ++index;
    }
    return text;
}

bool icNetworkScreen::OffersAJoin() {
    FiNetworkDevice* device = FiNetworkDevice::Instance();
    const FcGame* game = FcGame::Instance();
    if (!device || !game)
        return false;
    // Join goes to the first session: the server named, which bears a name of its own once it has answered, or else
    // the first server found nearby.
    const FcList<FcString> sessions = device->Sessions();
    if (sessions.IsEmpty() || *sessions.begin() == game->ServerAddress())
        return false;
    // A server with 7 of 8 places taken offers a join; one with 8 of 8 does not, nor does one that
    // reports 0 of 0.
    return device->SessionPlayers(0) < device->SessionMaxPlayers(0);
}

void icNetworkScreen::ShowServers() {
    if (m_servers_window == 0)
        return;
    const FcString servers = DescribeServers();
    // The whole line is compared, so a changed ping or player count refreshes it as much as a new
    // server does.
    if (servers == m_shown_servers)
        return;
    m_shown_servers = servers;
    // The script is handed the key and not the text, so the field has to hold the new line before
    // the call.
    FcLocalisedText::Instance().AddField(kServersKey, servers);
    FcScriptEngine::Instance().CallFunction(kGuiSetText, FcArgs::Of(m_servers_window, FcString(kServersKey)));
    FitToDisplay(m_servers_window, servers);
}

void icNetworkScreen::ForgetOldFailure() {
    // The failure said that the server could not be joined: once one answers that can, it is old news.
    if (!m_failure_shown || !OffersAJoin())
        return;
    // Cleared first, so this happens once a screen. A notice that was no failure never sets the
    // flag and stays up. The field is emptied even when no window shows it.
    m_failure_shown = false;
    FcLocalisedText::Instance().AddField(kNoticeKey, FcString());
    if (m_notice_window != 0)
        FcScriptEngine::Instance().CallFunction(kGuiSetText, FcArgs::Of(m_notice_window, FcString(kNoticeKey)));
}
