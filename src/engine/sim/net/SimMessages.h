#pragma once

#include "engine/sim/net/Multiplay.h"
#include "engine/utils/archive/BitArchive.h"
#include "engine/utils/maths/Vector.h"
#include "engine/utils/text/String.h"

// The game messages that a sim reads itself, in FiSim::OnMessage. Their sender is the sim concerned.

/// What the messages that carry one of a sim's packets have in common. Only the sim can make sense of the bytes.
class FmMultiplaySimPacket : public FmMultiplay {
public:
    const FcArray<uint8_t>& Data() const { return m_data; }
    /// A loading archive over the data.
    FcBitArchive Packet() const;

protected:
    FmMultiplaySimPacket() = default;
    FmMultiplaySimPacket(uint32_t sender, float time, const FcBitArchive& packet);

    void SerialiseData(FcBitArchive& archive);

private:
    FcArray<uint8_t> m_data;
};

/// Announces a sim. The data is its create packet, followed by a complete update packet.
class FmMultiplayCreateSim : public FmMultiplaySimPacket {
    ZELK_MESSAGE(FmMultiplayCreateSim, FmMultiplay, 0x000F00C8)

public:
    FmMultiplayCreateSim() = default;
    FmMultiplayCreateSim(uint32_t sender, float time, const FcString& template_name, bool server_sim,
                         const FcBitArchive& packet)
        : FmMultiplaySimPacket(sender, time, packet), m_template_name(template_name), m_server_sim(server_sim) {}

    void Serialise(FcBitArchive& archive) override;

    const FcString& TemplateName() const { return m_template_name; }
    /// Whether the client is to report its replica's collisions.
    bool ServerSim() const { return m_server_sim; }

private:
    FcString m_template_name;
    bool m_server_sim = false;
};

/// Carries a sim's update packet.
class FmMultiplayUpdateSim : public FmMultiplaySimPacket {
    ZELK_MESSAGE(FmMultiplayUpdateSim, FmMultiplay, 0x000F00CA)

public:
    FmMultiplayUpdateSim() = default;
    FmMultiplayUpdateSim(uint32_t sender, float time, float delta, bool is_player_sim, const FcBitArchive& packet)
        : FmMultiplaySimPacket(sender, time, packet), m_delta(delta), m_is_player_sim(is_player_sim) {}

    void Serialise(FcBitArchive& archive) override;

    float Delta() const { return m_delta; }
    bool IsPlayerSim() const { return m_is_player_sim; }

private:
    float m_delta = 0;
    bool m_is_player_sim = false;
};

/// Carries a sim's collision packet.
class FmMultiplayCollisionSim : public FmMultiplaySimPacket {
    ZELK_MESSAGE(FmMultiplayCollisionSim, FmMultiplay, 0x000F00CB)

public:
    FmMultiplayCollisionSim() = default;
    FmMultiplayCollisionSim(uint32_t sender, float time, const FcBitArchive& packet)
        : FmMultiplaySimPacket(sender, time, packet) {}

    void Serialise(FcBitArchive& archive) override;
};

/// The server puts a sim back into play at a new place.
class FmMultiplayRespawnSim : public FmMultiplay {
    ZELK_MESSAGE(FmMultiplayRespawnSim, FmMultiplay, 0x000F00CF)

public:
    FmMultiplayRespawnSim() = default;
    FmMultiplayRespawnSim(uint32_t sender, float time, const FcDoubleVector& position)
        : FmMultiplay(sender, time), m_position(position) {}

    void Serialise(FcBitArchive& archive) override;

    const FcDoubleVector& Position() const { return m_position; }

private:
    FcDoubleVector m_position;
};
