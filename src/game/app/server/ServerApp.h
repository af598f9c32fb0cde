#pragma once

#include <cstdint>
#include <memory>

#include "engine/frame/app/MainApp.h"
#include "engine/utils/text/String.h"

class icServer;

/// The dedicated server: a program with no window, no graphics and no sound that hosts one network game after
/// another until it is told to stop, by its host or by a signal. It is started as
///
///     loader -ac kavri.icServerApp -server_package deathmatch -server_map ini:/multiplayer/maps/farreach
///
/// with further parameters server_name, server_time_limit (minutes, 0 for none), server_frag_limit,
/// server_max_players and server_query_port. A package is a description under "ini:/multiplayer/packages/".
class icServerApp : public FcMainApp {
    ZELK_CLASS(icServerApp, FcMainApp)

public:
    /// Unless told otherwise; a limit of 0 would show the server to browsers as full.
    static constexpr int32_t kMaxPlayers = 8;

    /// The parameters of one run.
    struct sParameters {
        FcString package;
        FcString map;
        FcString name;
        int32_t time_limit = 0;  ///< Minutes.
        int32_t frag_limit = 0;
        int32_t max_players = kMaxPlayers;
        int32_t query_port = 0;  ///< 0 keeps the configured port.
    };

    static inline const char* const kPackageFolder = "ini:/multiplayer/packages/";

    icServerApp();
    ~icServerApp() override;
    icServerApp(const icServerApp&) = delete;
    icServerApp& operator=(const icServerApp&) = delete;

    int Main(uint32_t count, FcArray<FcString> arguments) override;

    /// Starts the services, the prototype caches, the network device and the server. False, having undone what it did,
    /// when any fails.
    bool Start(const sParameters& parameters);
    /// One pass of the loop: the clock, the server, and the end of a game at its time limit.
    void Serve();
    /// Takes down what Start made, in reverse order.
    void Stop();

    /// Reads the parameters from a command line.
    static sParameters ParseCommandLine(const FcString& command_line);
    /// The package name that a description gives, or empty.
    static FcString ReadPackageName(const FcString& description);

    icServer* Server() const { return m_p_server.get(); }
    /// Whether the server has a game to serve: false before Start, and once the next game could not be built.
    bool CanServe() const;

    static FcString m_network_device;
    static FcString m_protocol;
    static uint32_t m_frame_milliseconds;

private:
    bool StartServer(const sParameters& parameters);
    void EndGameAtTimeLimit();
    uint32_t WorldID() const;

    std::unique_ptr<icServer> m_p_server;
    bool m_resources_started = false;
    bool m_caches_open = false;  ///< The prototypes of sims and subsims.
    uint32_t m_time_limit_milliseconds = 0;
    uint32_t m_game_start = 0;  ///< Application time of the current game's start.
    uint32_t m_game_world = 0;  ///< The identifier of the current game's world.
    bool m_device_created = false;
};
