#pragma once

#include <memory>

#include "game/world/system/SolarSystem.h"

class FiSceneNode;
class icCapsuleSpaceAvatar;

/// Where the player's ship spends the middle of a capsule jump: a world of its own, never loaded from a file, shown
/// as an endless tunnel of light. While the player is in the tunnel it is the active system and holds the player's
/// ship and what hangs from it. Every other sim that would be added to it goes on to the world the player has just
/// left, so traffic made meanwhile lands where it belongs.
class icCapsuleSpaceSystem : public icSolarSystem {
    ZELK_CLASS(icCapsuleSpaceSystem, icSolarSystem)

public:
    /// The looping sound of the tunnel.
    static inline const char* const kTunnelSound = "ini:/audio/sfx/capsule_tunnel";
    /// How the player's ship is sent down the tunnel.
    static constexpr float kTunnelSpeed = 500;
    /// The tunnel is drawn close round the camera.
    static constexpr float kNearClip = 0.1f;
    static constexpr float kFarClip = 100000;

    icCapsuleSpaceSystem();
    ~icCapsuleSpaceSystem() override;

    /// The world the player left for capsule space; the jumps set it just before the ship comes in.
    void SetNonPlayerWorld(FcWorld* world) { m_p_non_player_world = world; }
    FcWorld* NonPlayerWorld() const { return m_p_non_player_world; }

    /// Takes the player's ship and its strong children, and passes every other sim on.
    void AddSim(FiSim* sim) override;
    void RemoveSim(FiSim* sim) override;
    void OnBecomeActive() override;
    void OnBecomeInactive() override;
    /// The tunnel round the camera, and the player's ship in it. On a server, nothing.
    void Render(FiSim* focus) override;

    icCapsuleSpaceAvatar* Tunnel() const { return m_p_tunnel.get(); }
    FiSceneNode* TunnelSound() const { return m_p_tunnel_sound.get(); }

    /// Whether the sim is the player's ship or hangs from it by strong links all the way up.
    static bool BelongsToPlayerShip(const FiSim* sim);

private:
    std::unique_ptr<icCapsuleSpaceAvatar> m_p_tunnel;  ///< Null on a server.
    std::unique_ptr<FiSceneNode> m_p_tunnel_sound;     ///< Only while active, and never on a server.
    FcWorld* m_p_non_player_world = nullptr;
};
