#pragma once

#include <cstdint>
#include <memory>

#include "engine/utils/object/Object.h"
#include "platform/query/ServerList.h"

/// Finds servers for the player to join, through the master server or by scanning the local network. It keeps an
/// entry for each that runs the right version of the game, and calls script functions as the answers come in and when
/// the update is complete. Those may do anything to the browser, even destroy it. FcDiscovery has the addresses.
class FcServerBrowser : public FcObject {
    ZELK_CLASS(FcServerBrowser, FcObject)

public:
    enum class eNetworkMode : uint32_t { MasterServer = 1, LocalNetwork = 2 };

    struct sServerEntry {
        FcString address;  ///< Dotted.
        FcString host_name;
        FcString game_type;
        FcString map_name;
        FcString version;
        uint32_t players = 0;
        uint32_t max_players = 0;
        uint32_t ping = 0;  ///< Milliseconds.
        uint32_t port = 0;  ///< The one to join.
    };

    /// A browser that was the instance until now is destroyed.
    static void Create();
    static void Destroy();
    static FcServerBrowser* Instance() { return m_p_instance; }

    FcServerBrowser();
    ~FcServerBrowser() override;

    /// Only servers that report `version` are listed. After a failure no update is possible.
    bool Initialise(const FcString& game_name, const FcString& secret_key, const FcString& version);

    /// Called for every answer, listed or not, with the host name, the players and the ping as texts, the version,
    /// whether the server is full, and whether all versions are shown.
    void SetServerFoundFunction(const FcString& name) { m_server_found_function = name; }
    /// Called without arguments.
    void SetCompletedFunction(const FcString& name) { m_completed_function = name; }

    /// Adds to the entries that are there. Unless `asynchronous`, returns only when the update is over.
    void UpdateServerList(eNetworkMode mode, bool asynchronous);
    /// Carries an asynchronous update forward. Call it every frame.
    void Tick();
    bool IsServerListComplete() const { return m_complete; }
    /// Stops the update without completing it, and forgets the entries.
    void ResetServerList();

    void QueryAddServerEntry(const FcString& address, uint32_t port, const FcString& host_name,
                             const FcString& map_name, uint32_t players, uint32_t max_players,
                             const FcString& game_type, uint32_t ping, const FcString& version);

    /// Entries are in the order of their answers. Past the last, these leave the outputs alone.
    uint32_t ServerListCount() const { return m_entries.Count(); }
    void GetServerInfoAtIndex(uint32_t index, FcString& address, uint32_t& port, FcString& host_name,
                              FcString& map_name, uint32_t& players, uint32_t& max_players, FcString& game_type,
                              uint32_t& ping, FcString& version) const;
    void GetConnectionInfoAtIndex(uint32_t index, FcString& address, uint32_t& port) const;

    static uint32_t SessionEnumTimeout() { return m_session_enum_timeout; }
    static bool ShowAllVersions() { return m_show_all_versions; }

    static FcServerBrowser* m_p_instance;

    /// Only kept for the scripts that search for sessions.
    static uint32_t m_session_enum_timeout;
    static bool m_show_all_versions;
    /// The first port of a scan.
    static constexpr uint32_t m_query_port = 26900;

protected:
    static void SetInstance(FcServerBrowser* browser) { m_p_instance = browser; }

private:
    bool ReplaceList(const FcString& game_name, const FcString& secret_key);
    void HaltList();
    void OnServerAnswered(const FcServerList::sServer& server);
    void OnUpdateFinished();

    FcString m_server_found_function;
    FcString m_completed_function;
    FcString m_expected_version;
    /// Shared with a running Tick, which may outlive the browser. Whoever lets go of a list halts it first.
    std::shared_ptr<FcServerList> m_p_list;
    FcArray<sServerEntry> m_entries;
    bool m_complete = false;
};
