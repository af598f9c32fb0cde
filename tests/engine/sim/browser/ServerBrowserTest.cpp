/*
 * Drives the server browser over real local sockets while the test plays the master server and the
 * game servers. An update asks the master for addresses and then queries each server, and the
 * answers reach both the browser's list and a script callback that the fixture records as text.
 * Nothing moves without ticks, so helpers tick while they wait, and a stepped clock fixes the
 * ping. The browser is one shared instance with static settings, so the fixture creates it,
 * destroys it and puts the settings back.
 */
#include <vector>

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/resource.h>
#include <unistd.h>

#include "engine/sim/browser/Discovery.h"
#include "engine/sim/browser/ServerBrowser.h"
#include "tests/support/Datagrams.h"
#include "tests/support/Scripts.h"
#include "tests/support/SteppedClock.h"

namespace {

using namespace std::chrono_literals;
using eNetworkMode = FcServerBrowser::eNetworkMode;
using testing::ElementsAre;

// A full server, 8 players of 8, must still be listed. Its version equals the one given to
// Initialise, while the older server's does not.
constexpr const char* kFullServer =
    R"(\gamever\24\hostname\Arena\hostport\4000\mapname\belt\gametype\DM\numplayers\8\maxplayers\8)";
constexpr const char* kOlderServer = R"(\gamever\23\hostname\Museum\numplayers\2\maxplayers\8)";

/// The test plays the master server and the servers that it lists.
class ServerBrowserTest : public testing::Test {
protected:
    // The discovery addresses are set before the browser is created. The original scan address is
    // already saved by then, because member initialisers run ahead of this body.
    ServerBrowserTest() {
        FcDiscovery::m_master_server = FcString(m_master.Endpoint().Text());
        FcDiscovery::m_scan_address = "127.255.0.1";
        FcServerBrowser::Create();
        EXPECT_TRUE(Browser().Initialise("kavri", "key", "24"));
        Browser().SetServerFoundFunction("Probe.Act");
        Browser().SetCompletedFunction("Probe.Act");
        m_scripts.action = [this](FcArgs& args, FcScriptTask&) { m_calls.push_back(Describe(args)); };
    }
    ~ServerBrowserTest() override {
        // The browser goes first, while the scripts and the list of calls that its callbacks use
        // still exist.
        FcServerBrowser::Destroy();
        FcServerBrowser::m_show_all_versions = false;
        FcDiscovery::m_master_server = {};
        FcDiscovery::m_scan_address = m_scan_address;
    }

    static FcServerBrowser& Browser() { return *FcServerBrowser::Instance(); }
    static void Tick() { Browser().Tick(); }

    // One script function serves both callbacks. The completion call comes without arguments,
    // which tells it from a server that was found.
    static std::string Describe(const FcArgs& args) {
        if (args.Count() == 0)
            return "complete";
        std::string text;
        for (uint32_t index = 0; index < 4; ++index)
            text += std::string(args(index).String().View()) + ' ';
        return text + std::to_string(args(4).Int()) + ' ' + std::to_string(args(5).Int());
    }

    /// Takes an update as far as both servers having answered, 20 ms after they were asked.
    void ListBothServers() {
        Browser().UpdateServerList(eNetworkMode::MasterServer, true);
        const FcEndpoint browser = m_master.Await().sender;
        m_master.Send(browser, R"(\ip\)" + m_full.Endpoint().Text() + R"(\ip\)" + m_older.Endpoint().Text() + kEnd);
        m_full.Await(Tick);
        m_older.Await(Tick);
        m_clock.Advance(20ms);
        m_full.Send(browser, kFullServer + kEnd);
        m_older.Send(browser, kOlderServer + kEnd);
    }

    // A failed assertion returns from this helper only, and the calling test goes on.
    void Finish() {
        ASSERT_TRUE(Eventually([] {
            Tick();
            return Browser().IsServerListComplete();
        }));
    }

    const std::string kEnd = R"(\final\\queryid\1.1)";
    const FcString m_scan_address = FcDiscovery::m_scan_address;
    SteppedClock m_clock;
    ScopedScripts m_scripts;
    TestSocket m_master;
    TestSocket m_full;
    TestSocket m_older;
    std::vector<std::string> m_calls;
};

TEST_F(ServerBrowserTest, ListsItsOwnVersionButTellsTheScriptsOfEveryAnswer) {
    ListBothServers();
    Finish();
    EXPECT_THAT(m_calls, ElementsAre("Arena 8 20 24 1 0", "Museum 2 20 23 0 0", "complete"));
    ASSERT_EQ(Browser().ServerListCount(), 1u);

    // Declared outside the loop on purpose. Index 1 is past the end of the list and must leave the
    // values from index 0 untouched, so the same check holds twice. The port is the hostport from
    // the answer, not the one that was queried.
    FcServerBrowser::sServerEntry entry;
    for (const uint32_t index : {0, 1}) {
        Browser().GetServerInfoAtIndex(index, entry.address, entry.port, entry.host_name, entry.map_name, entry.players,
                                       entry.max_players, entry.game_type, entry.ping, entry.version);
        Browser().GetConnectionInfoAtIndex(index, entry.address, entry.port);
        EXPECT_THAT(entry, testing::FieldsAre("127.0.0.1", "Arena", "DM", "belt", "24", 8, 8, 20, 4000));
    }

    Browser().ResetServerList();
    EXPECT_EQ(Browser().ServerListCount(), 0u);
    EXPECT_TRUE(Browser().IsServerListComplete());
}

TEST_F(ServerBrowserTest, CanListAllVersions) {
    FcServerBrowser::m_show_all_versions = true;
    ListBothServers();
    Finish();
    EXPECT_EQ(Browser().ServerListCount(), 2u);
    EXPECT_THAT(m_calls, testing::Contains("Museum 2 20 23 0 1"));
}

TEST_F(ServerBrowserTest, WithoutAMasterServerTheListCompletesEmpty) {
    FcDiscovery::m_master_server = {};
    Browser().UpdateServerList(eNetworkMode::MasterServer, true);
    EXPECT_FALSE(Browser().IsServerListComplete());
    Tick();
    Tick();
    EXPECT_TRUE(Browser().IsServerListComplete());
    EXPECT_THAT(m_calls, ElementsAre("complete"));

    // A mode of 0 does not complete the list, not even with a blocking call.
    Browser().UpdateServerList(eNetworkMode{0}, false);
    Tick();
    EXPECT_FALSE(Browser().IsServerListComplete());
}

TEST_F(ServerBrowserTest, BlockingUpdateReturnsWhenItIsOver) {
    // Nobody answers in either mode, so the blocking call has to come to an end by itself.
    for (const eNetworkMode mode : {eNetworkMode::MasterServer, eNetworkMode::LocalNetwork}) {
        Browser().UpdateServerList(mode, false);
        EXPECT_TRUE(Browser().IsServerListComplete());
    }
}

/// Takes every file descriptor that is left, so that no socket can be opened, and gives them back at the end.
class NoDescriptorsLeft {
public:
    NoDescriptorsLeft() {
        // Every descriptor below the limit is taken, whatever holes the process has.
        constexpr rlim_t kHeadroom = 64;
        getrlimit(RLIMIT_NOFILE, &m_limit);
        // open returns the lowest free descriptor. If that is 10, the limit becomes 74, and the
        // loop fills what is free below it until open fails. Lowering the limit keeps the number
        // of files small.
        const int lowest_free = open("/dev/null", O_RDONLY);
        m_taken.push_back(lowest_free);
        rlimit lowered = m_limit;
        // Only the soft limit is lowered, and never raised, so the destructor may put it back
        // without privileges.
        lowered.rlim_cur = std::min(m_limit.rlim_cur, static_cast<rlim_t>(lowest_free) + kHeadroom);
        setrlimit(RLIMIT_NOFILE, &lowered);
        for (int descriptor = 0; (descriptor = open("/dev/null", O_RDONLY)) >= 0;)
            m_taken.push_back(descriptor);
    }
    ~NoDescriptorsLeft() {
        for (const int descriptor : m_taken)
            close(descriptor);
        setrlimit(RLIMIT_NOFILE, &m_limit);
    }
    // A copy would close the same descriptors a second time.
    NoDescriptorsLeft(const NoDescriptorsLeft&) = delete;
    NoDescriptorsLeft& operator=(const NoDescriptorsLeft&) = delete;

private:
    rlimit m_limit{};
    std::vector<int> m_taken;
};

TEST_F(ServerBrowserTest, WithoutASocketNothingIsListedAndNothingBreaks) {
    // A browser that has a socket would give it up to the list that replaces its own.
    FcServerBrowser::Destroy();
    {
        // Descriptors are short only inside this block. The browser made here stays without a
        // socket after they are given back, which the rest of the test relies on.
        const NoDescriptorsLeft exhausted;
        FcServerBrowser::Create();
        EXPECT_FALSE(Browser().Initialise("kavri", "key", "24"));
    }
    // The callbacks set by the fixture went with the first browser.
    Browser().SetServerFoundFunction("Probe.Act");
    Browser().SetCompletedFunction("Probe.Act");
    for (const bool asynchronous : {true, false}) {
        for (const eNetworkMode mode : {eNetworkMode::MasterServer, eNetworkMode::LocalNetwork}) {
            Browser().UpdateServerList(mode, asynchronous);
            Tick();
            Browser().ResetServerList();
            // Without a socket no update can finish, so the list is never complete, and even a
            // blocking call has to return.
            EXPECT_FALSE(Browser().IsServerListComplete());
            EXPECT_EQ(Browser().ServerListCount(), 0u);
        }
    }
    EXPECT_THAT(m_calls, testing::IsEmpty());
    // A failed start is not final: once descriptors are free again, the same browser can be
    // initialised.
    EXPECT_TRUE(Browser().Initialise("kavri", "key", "24"));
}

TEST_F(ServerBrowserTest, ScriptMayDestroyTheBrowserInTheMiddleOfAnUpdate) {
    int calls = 0;
    m_scripts.action = [&](FcArgs&, FcScriptTask&) {
        ++calls;
        FcServerBrowser::Destroy();
    };
    ListBothServers();
    EXPECT_TRUE(Eventually([] {
        Tick();
        // Tick dereferences the instance, so the wait has to stop as soon as it is gone.
        return !FcServerBrowser::Instance();
    }));
    // The first server's callback destroys the browser, so neither the second answer nor the
    // completion may still reach the script.
    EXPECT_EQ(calls, 1);
}

}  // namespace
