#include "game/sims/objects/PowerUpBomb.h"

#include <iterator>

#include "engine/resources/text/LocalisedText.h"
#include "engine/sim/client/Client.h"
#include "engine/sim/collision/SphereCollider.h"
#include "engine/sim/server/Server.h"
#include "engine/sim/server/ServerResolver.h"
#include "engine/utils/archive/BitArchive.h"
#include "engine/utils/maths/Random.h"
#include "game/app/client/Client.h"
#include "game/sims/ship/Ship.h"

ZELK_REGISTER(icPowerUpBomb);

namespace {

/// The bomb's news are shown as prompts.
constexpr eBcastMessageType kBombMessage = eBcastMessageType::Prompt;
/// An update's header, which the update's size leaves out.
constexpr uint32_t kUpdateHeaderBits = 4;

FcServer* RunningServer() {
    const FcServerResolver* resolver = FcServerResolver::Instance();
    return resolver ? resolver->Server() : nullptr;
}

}  // namespace

icPowerUpBomb::icPowerUpBomb() {
    AttachCollider(std::make_unique<FcSphereCollider>(BoundsRadius()));
}

std::unique_ptr<FcObject> icPowerUpBomb::Clone() const {
    return std::make_unique<icPowerUpBomb>(*this);
}

void icPowerUpBomb::ApplyPowerUp(const iiSim& /*sim*/) {
    FcServer* server = RunningServer();
    if (!IsServerSession() || !server)
        return;
    // Only the players that have a ship can carry it, wherever their records lie among the others.
    const FcList<uint32_t> players = server->PlayerList();
    if (players.Count() < kMinPlayers) {
        m_carrier = 0;
        return;
    }
    if (m_carrier == 0)
        m_carrier = *std::next(players.begin(), uint32_t(FnRandom::Draw()) % players.Count());
    const FcString warning =
        FcString::Formatted("%s %02.0f", FcLocalisedText::Instance().Field(FcString(m_warning_key), 0).CString(),
                            double(FeatureLifetime()));
    server->BroadcastMessage(m_carrier, warning, kBombMessage);
    SetSimFlag(FcFlags{kSendUpdates});
}

void icPowerUpBomb::ResetPowerUp() {
    auto* carrier = FFind<icShip>(m_carrier);
    if (m_carrier == 0 || !carrier)
        return;
    const bool destroy = carrier->OnExplode();
    if (!IsServerSession()) {
        if (icClient* client = icClient::Instance())
            client->SetPlayerScore(client->PlayerScore() + 1);
        return;
    }
    FcServer* server = RunningServer();
    // The collector is found before the carrier goes, for the carrier may be the collector's own ship.
    const int32_t index = server ? server->ClientIndexFromID(AppliedSim()) : -1;
    // Showing the blast is all the carrier does of itself on a server: it must also go.
    if (destroy)
        carrier->Destroy();
    if (!server)
        return;
    if (index >= 0)
        server->SetClientFragCount(uint32_t(index), server->ClientFragCount(uint32_t(index)) + 1);
    const char* key = m_kill_keys[(FnRandom::Draw() >> 1) & 1];
    server->BroadcastMessage(m_carrier, FcLocalisedText::Instance().Field(FcString(key), 0), kBombMessage);
}

uint32_t icPowerUpBomb::WriteUpdatePacket(FcBitArchive& archive, FiSimMemento& /*memento*/, bool& /*complete*/) {
    const uint32_t start = archive.BitPosition();
    archive << m_carrier;
    return archive.BitPosition() - start - kUpdateHeaderBits;
}

void icPowerUpBomb::ReadUpdatePacket(FcBitArchive& archive, float /*time*/) {
    uint32_t carrier = 0;
    archive << carrier;
    if (archive.HasFailed())
        return;
    // A machine without a client has the server's own identifiers already.
    const FcClient* client = FcClient::Instance();
    m_carrier = client ? client->ResolveProxyID(carrier) : carrier;
}
