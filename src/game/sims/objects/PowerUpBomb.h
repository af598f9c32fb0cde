#pragma once

#include <cstdint>

#include "game/sims/objects/PowerUp.h"

/// A power-up of the multiplayer game. On the server, collecting it arms a bomb on a player drawn at random and
/// tells everybody; when its time is up that player's ship blows up and the collector scores a frag. Only the
/// carrier is replicated.
class icPowerUpBomb : public icPowerUp {
    ZELK_CLASS(icPowerUpBomb, icPowerUp)

public:
    /// The bomb goes only where at least this many players are.
    static constexpr uint32_t kMinPlayers = 2;
    static constexpr const char* m_warning_key = "mp_bomb_warning_message";
    static constexpr const char* m_kill_keys[2] = {"mp_bomb_kill_message_1", "mp_bomb_kill_message_2"};

    icPowerUpBomb();
    icPowerUpBomb(const icPowerUpBomb& other) = default;

    std::unique_ptr<FcObject> Clone() const override;
    uint32_t WriteUpdatePacket(FcBitArchive& archive, FiSimMemento& memento, bool& complete) override;
    void ReadUpdatePacket(FcBitArchive& archive, float time) override;
    /// On the server, arms a player drawn among those that have a ship, once.
    void ApplyPowerUp(const iiSim& sim) override;
    /// The carrier's ship blows up and the collector is credited.
    void ResetPowerUp() override;

    /// The player sim that carries the bomb; 0 for none.
    uint32_t Carrier() const { return m_carrier; }

private:
    uint32_t m_carrier = 0;
};
