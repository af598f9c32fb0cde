#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/utils/maths/Vector.h"
#include "engine/utils/text/String.h"

class FcServer;
class FcWorld;
class iiSim;
class icAIOrder;
class icFaction;

/// The two fleets of raiders that a skirmish's server flies for all its players. The raiders are the server's own
/// ships, flown by its AI and replicated to every client, so that every player sees and fights the same ones and
/// a raider shot down by one is gone for all. They are made in pairs, one of each side along two lines ahead of
/// the map's start, and each goes first for its opposite; whichever of a pair is lost is made again after a delay,
/// with or without players there, for as long as the game lasts. A raider treats every player as the player's
/// screen shows it, as an enemy: it goes for the nearest enemy its sensors hold, a raider of the other side or a
/// player, and turns on a player who fires on it.
///
/// A package asks for them in its description, in section [Raiders]: "template" (the raider's sim template, which
/// must be given), "pairs", "blue_line" and "red_line" (metres ahead), "pair_spacing" (metres between the pairs
/// across the lines) and "respawn_delay" (seconds).
class icServerFleets {
public:
    struct sLayout {
        FcString raider_template;
        uint32_t pairs = 3;
        float blue_line = 3000;
        float red_line = 4500;
        float pair_spacing = 600;
        float respawn_delay = 3;
    };

    static inline const char* const kSection = "Raiders";
    static inline const char* const kSideNames[2] = {"Blue Fleet", "Red Fleet"};
    /// The factions' allegiances, which the clients' package gives the same names.
    static constexpr uint32_t kSideAllegiances[2] = {1, 2};
    static constexpr uint32_t kMaxPairs = 32;

    /// The layout that a package description asks for, or none when it asks for no raiders or cannot be read.
    static std::optional<sLayout> Read(const FcString& description_request);

    explicit icServerFleets(const sLayout& layout);

    /// Fills the pairs that are due, and sets each pair made whole on each other. `now` is in game milliseconds.
    void Tick(FcWorld& world, uint32_t now);
    /// Counts a raider's death, and a kill for the other side when one of its raiders made it.
    void OnDestruction(const iiSim& sim);
    /// One line for each side in the next score table: its kills as the score, its losses as deaths.
    void AddScores(FcServer& server) const;

    /// The raiders flying now.
    std::vector<uint32_t> Raiders() const;
    /// How many raiders have been made again in place of one lost.
    uint32_t Returns() const { return m_returns; }

private:
    struct sPair {
        std::array<uint32_t, 2> ships{};
        bool pending = true;  ///< One is missing and its return is due at `due`.
        uint32_t due = 0;
    };
    struct sSide {
        uint32_t kills = 0;
        uint32_t losses = 0;
    };

    std::array<icFaction*, 2> Sides();
    void FillPair(FcWorld& world, uint32_t index, sPair& pair);
    /// The order that a raider flies for as long as it lives, starting on the target given, if any.
    static icAIOrder FleetOrder(const iiSim* first_target);
    static void RearmFight(uint32_t id);
    uint32_t MakeRaider(FcWorld& world, icFaction* side, const FcDoubleVector& position) const;
    std::optional<uint32_t> SideOf(uint32_t id) const;

    sLayout m_layout;
    std::vector<sPair> m_pairs;
    std::array<sSide, 2> m_sides{};
    uint32_t m_returns = 0;
};
