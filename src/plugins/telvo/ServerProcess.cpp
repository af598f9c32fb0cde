// The dedicated server that a player hosts runs as a program of its own: the host program beside this one, told to
// make the server application. This client starts it, and stops it again when the game or the session ends.

#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/sim/client/Client.h"
#include "engine/utils/diagnostics/Trace.h"
#include "game/app/session/DebugTrace.h"
#include "game/app/session/Game.h"
#include "plugins/telvo/TelvoPackage.h"

extern char** environ;

namespace {

/// The host program, which lies beside the one running.
constexpr const char* kHostProgram = "loader";
/// How long a server has to save and leave after it is asked to, before it is killed.
constexpr auto kStopGrace = std::chrono::seconds(5);
constexpr auto kStopPoll = std::chrono::milliseconds(10);

/// The server program this game started; 0 when none runs.
pid_t g_server = 0;
/// Whether this client asked for the next map of the server's game.
bool g_requested_to_cycle = false;

std::string HostProgramPath() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(kHostProgram) : (self.parent_path() / kHostProgram).string();
}

/// Starts the dedicated server, unless one that this game started still runs. Its arguments are fixed: nothing a
/// script passes reaches the command line.
bool ServerAppStart() {
    if (g_server != 0)
        return false;
    const std::string program = HostProgramPath();
    std::array<char*, 4> arguments{const_cast<char*>(program.c_str()), const_cast<char*>("-ac"),
                                   const_cast<char*>(icGame::kServerApplication), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments.data(), environ) != 0) {
        FDebugTraceLevel(kTraceFailure, "Telvo: the dedicated server \"%s\" could not be started\n", program.c_str());
        return false;
    }
    g_server = child;
    FDebugTraceLevel(kTraceProgress, "Telvo: started the dedicated server, process %d\n", static_cast<int>(child));
    return true;
}

/// Whether the child has gone, reaping it if so.
bool HasExited(pid_t child) {
    int status = 0;
    const pid_t result = waitpid(child, &status, WNOHANG);
    return result == child || result < 0;
}

/// Asks the server this game started to stop, and kills it when it has not gone within the grace period. False when
/// none was running.
bool ServerAppTerminate() {
    const pid_t child = std::exchange(g_server, 0);
    if (child == 0)
        return false;
    if (!HasExited(child)) {
        kill(child, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + kStopGrace;
        while (!HasExited(child)) {
            if (std::chrono::steady_clock::now() >= deadline) {
                FDebugTraceLevel(kTraceWarning, "Telvo: the dedicated server did not stop, and is killed\n");
                kill(child, SIGKILL);
                waitpid(child, nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(kStopPoll);
        }
    }
    FDebugTraceLevel(kTraceProgress, "Telvo: the dedicated server has stopped\n");
    return true;
}

bool ServerAppIsRunning() {
    if (g_server != 0 && HasExited(g_server))
        g_server = 0;
    return g_server != 0;
}

/// Records whether this client wants the server's next map. A client that hosts the server and wants none also
/// stops expecting the server to cycle, so that leaving the game stops the server.
void ClientSetRequestedToCycle(int32_t requested) {
    g_requested_to_cycle = requested != 0;
    if (requested == 0 && g_server != 0) {
        if (FcClient* client = FcClient::Instance())
            client->SetServerRequestCycling(false);
    }
}

bool ClientRequestedToCycle() {
    return g_requested_to_cycle;
}

const FcPackage::cNativeRegistrar kServerNatives(
    TelvoPackage(), {ZELK_NATIVE(ServerAppStart), ZELK_NATIVE(ServerAppTerminate), ZELK_NATIVE(ServerAppIsRunning),
                     ZELK_NATIVE(ClientSetRequestedToCycle), ZELK_NATIVE(ClientRequestedToCycle)});

}  // namespace
