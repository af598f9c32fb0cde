#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/sim/server/Server.h"
#include "engine/utils/maths/Vector.h"
#include "engine/utils/text/String.h"

class iiSim;
class icServerFleets;
class icSolarSystem;

/// The game's side of a network game's server. Over the engine's server it builds the world of a map, a star
/// system of the network cluster, and builds the next when a game ends; it knows the players' ships among the
/// sims, scores a free-for-all (a frag for each opponent killed, one off for dying by one's own hand, and a
/// death for each time a ship is lost), ends the game at its frag limit, and aims the weapons that clients
/// report firing, as the client does.
///
/// A map is the file that names its star system, as "ini:/multiplayer/maps/duel": its key "map" of [General].
/// The package is the script package that the clients run for the game.
class icServer : public FcServer {
    ZELK_CLASS(icServer, FcServer)

public:
    static inline const char* const kGameName = "kavri";
    static inline const char* const kClusterName = "farreach";
    static inline const char* const kPackageFolder = "ini:/multiplayer/packages/";
    /// Where the packages begin a game, round which the players' lives begin.
    static constexpr FcDoubleVector kMapStart{0, 0, 0};
    /// The frag lost by a player who kills himself.
    static constexpr int32_t kSuicidePenalty = 1;
    /// A score table's rows show this many characters of a name, within which two players' names differ.
    static constexpr uint32_t kDistinctNameLength = 20;
    /// The longest name that a player is let in under; a longer one is cut to it.
    static constexpr uint32_t kMaxNameLength = 32;

    icServer();
    ~icServer() override;
    icServer(const icServer&) = delete;
    icServer& operator=(const icServer&) = delete;

    uint32_t ProtocolVersion() const override;
    FcString PackageName() const override { return m_package_name; }
    FcString PackageINI() const override { return m_package_ini; }
    /// The package of the first game; later ones come from the cycle.
    void SetPackage(const FcString& name, const FcString& ini = {});
    /// The setting that GameQueryKey reads.
    FcString QueryKey() const override;

    void Tick() override;

    /// Ships, but not cargo pods and gunstars, which are ships too.
    bool IsPlayerSim(FiSim* sim) override;
    /// Two players' ships other than each other.
    bool IsOpponentSim(FiSim* sim, FiSim* other) override;
    /// Scores the death of a player's ship before the engine forgets whose it was.
    void OnSimDestruction(FiSim* sim) override;
    void ResetWorld() override;
    /// Each player who joins, leaves or plays to the end of a game is reported. A player is admitted under a name
    /// that no other player has ("Alice 2" beside "Alice"), which his ships carry and he is told of. Each life of a
    /// player begins where the server puts it, apart from the other ships and away from the last killer.
    void OnNewPlayer(FiSim* sim) override;
    /// The name that the player of that number plays under, or empty for one not in the game.
    FcString PlayerName(uint8_t player) const;

    /// The system of the world being played, or null.
    icSolarSystem* ActiveSystem() const;
    /// The raiders that this game's package asks the server to fly, or null.
    const icServerFleets* Fleets() const { return m_p_fleets.get(); }

protected:
    FcWorld* CreateWorld(const FcString& map_file) override;
    void DestroyWorld(FcWorld* world) override;
    uint32_t FindLastAttacker(FiSim* sim) override;
    void OnFire(uint32_t firer_id, const FcString& weapon, uint32_t target_id, const FcString& target_name) override;
    void OnClientDisconnect(uint8_t player) override;
    void OnClientRefused(const FcString& address) override;
    void OnEndGame() override;
    void OnUpdateScores() override;
    /// Without a cycle, this server's own package and map.
    void NextGame(FcString& package_name, FcString& map) override;
    /// A player who asks for the scores gets the current table with the next update, with a ship or while waiting
    /// for the next life: the machine that asks is the one answered.
    void OnClientMessage(Client& client, FcPtr<FmBase> message) override;

private:
    /// The star system that the map file names, or empty when the file cannot be read.
    FcString ReadMap(const FcString& map_file);
    void ScoreDeath(const iiSim& ship);
    const Client* ClientOfSim(const FiSim* sim) const;
    void PlaceNewLife(FiSim& sim, const Client& client);
    /// The name that the other players know, without the mark of a player's ship.
    static FcString ShownName(const Client& client);
    /// The wanted name, or that name with the first number after it that makes it one that no player has: no two
    /// names are alike, case aside, in the part of them that a score table shows.
    FcString UniqueName(const FcString& wanted) const;
    /// Gives the ship its player's name, and tells the player where his game named it otherwise.
    void NameShip(FiSim& sim, Client& client, const FcString& name);
    void AnnounceShiplessLeave(const Client& leaving, const FcString& name);
    /// The client's index, as the scores and the index-based accessors count the records.
    uint32_t IndexOf(const Client& client) const;

    FcString m_package_name;
    FcString m_package_ini;
    std::unique_ptr<icServerFleets> m_p_fleets;
    /// The players whose joining has been reported, so that a new life is not a new arrival, each with the name
    /// under which he plays.
    std::map<uint32_t, FcString> m_player_names;
};
