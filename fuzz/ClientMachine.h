#pragma once

// What the targets that play a hostile server to the game's client share: the reading of an input, the sample
// content that their sims are built from, the content's system of Ossian that their games are played in, and a
// machine on which a client joins a server that the target plays.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <span>
#include <string_view>

#include "engine/resources/manager/ResourceManager.h"
#include "engine/sim/body/Sim.h"
#include "engine/sim/net/ControlMessages.h"
#include "engine/utils/object/Registry.h"
#include "engine/utils/streams/DiskFile.h"
#include "game/app/client/Client.h"
#include "game/career/Comms.h"
#include "game/world/system/SystemFile.h"
#include "tests/support/LoopbackDevice.h"
#include "tests/support/SteppedClock.h"

/// What is left of the input, read from the front; an empty input reads as zeros.
class cFuzzBytes {
public:
    explicit cFuzzBytes(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    bool IsEmpty() const { return m_bytes.empty(); }
    uint8_t Byte() {
        if (m_bytes.empty())
            return 0;
        const uint8_t value = m_bytes.front();
        m_bytes = m_bytes.subspan(1);
        return value;
    }
    uint32_t Word() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | Byte();
        return value;
    }
    /// A length byte and that many bytes.
    FcString ShortText() { return FcString(Take(Byte())); }

protected:
    /// Up to that many bytes, fewer where the input ends.
    std::string_view Take(size_t wanted) {
        const size_t length = std::min(wanted, m_bytes.size());
        const std::string_view text(reinterpret_cast<const char*>(m_bytes.data()), length);
        m_bytes = m_bytes.subspan(length);
        return text;
    }

private:
    std::span<const uint8_t> m_bytes;
};

/// The sims are built bare from cached prototypes: their models are not what is tested here.
inline void StartSampleContent() {
    FcResourceManager::m_search_paths = {FcString(ZELK_SAMPLE_CONTENT)};
    FcResourceManager::Instance().Initialise();
    FiSim::SetAvatarLoading(false);
    FiSim::CreateCache();
}

/// The content's system of Ossian, read once.
inline const icSystemFile& OssianFile() {
    static const icSystemFile file = [] {
        icSystemFile read;
        FcDiskFile disk;
        if (!disk.Open(FcString(ZELK_OSSIAN_SYSTEM), FiFile::kRead) || !read.Read(disk))
            std::abort();
        return read;
    }();
    return file;
}

/// The machine of a client that joins the server the target plays: its clock, its network device in a session that
/// another device hosts, and its comms. It is the network device and the comms for as long as it lasts.
struct sClientMachine {
    static constexpr uint32_t kServerObjectID = 77;

    explicit sClientMachine(std::chrono::milliseconds frame) {
        clock.StartTimers(frame);
        host.HostSession("Fuzz", 0, 8);
        FiNetworkDevice::m_p_instance = &device;
        icComms::Create();
    }
    ~sClientMachine() {
        icComms::Destroy();
        FiNetworkDevice::m_p_instance = nullptr;
        FcRegistry::Instance().SetUniqueMachineID(0);
    }
    sClientMachine(const sClientMachine&) = delete;
    sClientMachine& operator=(const sClientMachine&) = delete;

    /// The client joins, and hears from the server of the world and package by those names.
    void Join(icClient& client, const FcString& map_file, const FcString& package) {
        client.InitialiseMultiPlayer(0);
        client.Start();
        client.Tick();
        device.Receive(
            FiNetworkDevice::kServerMachine,
            FMakePtr<FmMultiplayWorldInfo>(kServerObjectID, icClient::kProtocolVersion, map_file, package, "", false));
        client.Tick();
        client.Tick();
    }

    SteppedClock clock;
    LoopbackDevice host;
    LoopbackDevice device;
};
