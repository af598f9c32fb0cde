#pragma once

#include "engine/sim/net/Multiplay.h"
#include "engine/sim/net/MultiplayRecords.h"

// The game messages that the client and the server deal with themselves. Those that a sim reads are in SimMessages.h.

/// The sender, a sim, is gone.
class FmMultiplayDestroySim : public FmMultiplay {
    ZELK_MESSAGE(FmMultiplayDestroySim, FmMultiplay, 0x000F00C9)

public:
    using FmMultiplay::FmMultiplay;
};

/// Tells a client that the sender, one of its own sims, is gone.
class FmMultiplayDestroyPlayer : public FmMultiplay {
    ZELK_MESSAGE(FmMultiplayDestroyPlayer, FmMultiplay, 0x000F00CC)

public:
    FmMultiplayDestroyPlayer() = default;
    FmMultiplayDestroyPlayer(uint32_t sender, float time, uint32_t last_attacker)
        : FmMultiplay(sender, time), m_last_attacker(last_attacker) {}

    void Serialise(FcBitArchive& archive) override;

    uint32_t LastAttacker() const { return m_last_attacker; }

private:
    uint32_t m_last_attacker = 0;
};

/// A text for the players, from the player whose sim is the sender.
class FmMultiplayBroadcastPlayer : public FmMultiplay {
    ZELK_MESSAGE(FmMultiplayBroadcastPlayer, FmMultiplay, 0x000F00CD)

public:
    FmMultiplayBroadcastPlayer() = default;
    FmMultiplayBroadcastPlayer(uint32_t sender, float time, const FcString& text, eBcastMessageType type)
        : FmMultiplay(sender, time), m_text(text), m_type(type) {}

    void Serialise(FcBitArchive& archive) override;

    const FcString& BcastMessage() const { return m_text; }
    eBcastMessageType MessageType() const { return m_type; }

private:
    FcString m_text;
    eBcastMessageType m_type = eBcastMessageType::None;
};

/// A message whose meaning the game's scripts define.
class FmMultiplayUser : public FmMultiplay {
    ZELK_MESSAGE(FmMultiplayUser, FmMultiplay, 0x000F00D0)

public:
    FmMultiplayUser() = default;
    FmMultiplayUser(uint32_t sender, float time, uint32_t second_id, uint32_t user_type, const FcString& user_data)
        : FmMultiplay(sender, time), m_second_id(second_id), m_user_type(user_type), m_user_data(user_data) {}

    void Serialise(FcBitArchive& archive) override;

    uint32_t SecondID() const { return m_second_id; }
    uint32_t UserType() const { return m_user_type; }
    const FcString& UserData() const { return m_user_data; }

private:
    uint32_t m_second_id = 0;
    uint32_t m_user_type = 0;
    FcString m_user_data;
};

/// A broadcast that names a team. Only clients send it.
class FmMultiplayBroadcastTeam : public FmMultiplay {
    ZELK_MESSAGE(FmMultiplayBroadcastTeam, FmMultiplay, 0x000F00D1)

public:
    FmMultiplayBroadcastTeam() = default;
    FmMultiplayBroadcastTeam(uint32_t sender, float time, const FcString& text, const FcString& team,
                             eBcastMessageType type)
        : FmMultiplay(sender, time), m_text(text), m_team(team), m_type(type) {}

    void Serialise(FcBitArchive& archive) override;

    const FcString& BcastMessage() const { return m_text; }
    const FcString& Team() const { return m_team; }
    eBcastMessageType MessageType() const { return m_type; }

private:
    FcString m_text;
    FcString m_team;
    eBcastMessageType m_type = eBcastMessageType::None;
};

/// The sender, a sim, has fired a weapon.
class FmMultiplayFire : public FmMultiplay {
    ZELK_MESSAGE(FmMultiplayFire, FmMultiplay, 0x000F00D2)

public:
    FmMultiplayFire() = default;
    FmMultiplayFire(uint32_t sender, float time, const FcString& weapon_name, uint32_t target_id,
                    const FcString& target_name)
        : FmMultiplay(sender, time), m_weapon_name(weapon_name), m_target_id(target_id), m_target_name(target_name) {}
    FmMultiplayFire(const FcMultiplayFire& fire, float time)
        : FmMultiplayFire(fire.firer_id, time, fire.weapon_name, fire.target_id, fire.target_name) {}

    void Serialise(FcBitArchive& archive) override;

    const FcString& WeaponName() const { return m_weapon_name; }
    uint32_t TargetID() const { return m_target_id; }
    const FcString& TargetName() const { return m_target_name; }

private:
    FcString m_weapon_name;
    uint32_t m_target_id = 0;
    FcString m_target_name;
};

/// Asks the server to announce one of its sims again. Its sender is 0.
class FmMultiplayResendRequest : public FmMultiplay {
    ZELK_MESSAGE(FmMultiplayResendRequest, FmMultiplay, 0x000F00D3)

public:
    FmMultiplayResendRequest() = default;
    FmMultiplayResendRequest(uint32_t sender, float time, uint32_t sim_id)
        : FmMultiplay(sender, time), m_sim_id(sim_id) {}

    void Serialise(FcBitArchive& archive) override;

    uint32_t ResendSim() const { return m_sim_id; }

private:
    uint32_t m_sim_id = 0;
};

/// Its sender is the server's identifier of the receiving client's player sim.
class FmMultiplayServerPlayerID : public FmMultiplay {
    ZELK_MESSAGE(FmMultiplayServerPlayerID, FmMultiplay, 0x000F00D4)

public:
    using FmMultiplay::FmMultiplay;
};

/// The scores so far. Its sender is 0.
class FmMultiplayScores : public FmMultiplay {
    ZELK_MESSAGE(FmMultiplayScores, FmMultiplay, 0x000F00D5)

public:
    FmMultiplayScores() = default;
    FmMultiplayScores(uint32_t sender, float time, const FtScoreTable& info, const FcString& winning_team)
        : FmMultiplay(sender, time), m_info(info), m_winning_team(winning_team) {}

    void Serialise(FcBitArchive& archive) override;

    const FtScoreTable& Info() const { return m_info; }
    const FcString& WinningTeamName() const { return m_winning_team; }

private:
    FtScoreTable m_info;
    FcString m_winning_team;
};
