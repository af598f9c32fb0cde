/*
 * Checks which ship an AI ship's contact list picks as its target. The tests build contacts by
 * hand, run them through the list in one pass and compare the identifier it leaves with the ship
 * they expect, 0 standing for no target. A contact is judged both by its own range and flags and
 * by the ship behind its identifier, so a test may change either between passes.
 */
#include <memory>

#include "engine/utils/object/Value.h"
#include "game/pilots/contacts/AIContactList.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/world/factions/Faction.h"
#include "game/world/factions/Factions.h"
#include "tests/game/pilots/ai/AIFixture.h"

namespace {

class AIContactListTest : public AIFixture {
protected:
    icShip& ship = SpawnShip();
    icAIContactList list{&ship};

    static icContact Hostile(const FiSim& sim, float range) {
        icContact contact;
        contact.sim = sim.ID();
        contact.range = range;
        contact.flags = icContact::Hostile | icContact::CraftOrStation;
        return contact;
    }

    /// One sensor pass over the contacts; the identifier of the target it leaves, or 0.
    uint32_t Pass(std::initializer_list<icContact> contacts) {
        list.PreProcess();
        for (const icContact& contact : contacts)
            list.Process(contact);
        list.PostProcess();
        return list.Target() ? list.Target()->sim : 0;
    }
};

}  // namespace

TEST_F(AIContactListTest, TheNearestHostileCraftIsTheTarget) {
    icShip& near = SpawnShip({0, 0, 500}, false);
    icShip& far = SpawnShip({0, 0, 600}, false);
    // The farther ship comes first, so a list that kept the first hostile it met would fail.
    EXPECT_EQ(Pass({Hostile(far, 600), Hostile(near, 500)}), near.ID());
    EXPECT_EQ(Pass({}), 0u) << "a pass forgets the last";
    // The nearer ship still stands 500 m off; its contact's range of 22300 is what rules it out.
    EXPECT_EQ(Pass({Hostile(near, 22300), Hostile(far, 30000)}), 0u) << "beyond about 22 km nothing scores";
}

TEST_F(AIContactListTest, OnlyLiveIdentifiedHostileCraftOfOthersCount) {
    icShip& other = SpawnShip({0, 0, 500}, false);
    icContact friendly = Hostile(other, 500);
    friendly.flags = icContact::Friendly | icContact::CraftOrStation;
    icContact unidentified = Hostile(other, 500);
    unidentified.flags |= icContact::Unidentified;
    icContact minor = Hostile(other, 500);
    minor.flags = icContact::Hostile | icContact::MinorObject;
    // One pass holds the lot: a target of 0 means that none of them counted, the list's own ship
    // at 1 m included.
    EXPECT_EQ(Pass({friendly, unidentified, minor, Hostile(ship, 1)}), 0u);

    EXPECT_EQ(Pass({Hostile(other, 500)}), other.ID());
    other.SetKilled(true);
    EXPECT_EQ(Pass({Hostile(other, 500)}), 0u);
    // Revived first, so that being hidden is what rules the ship out next.
    other.SetKilled(false);
    other.SetSimFlag(FiSim::kHidden);
    EXPECT_EQ(Pass({Hostile(other, 500)}), 0u);
}

TEST_F(AIContactListTest, ThePlayerIsAnEnemyOfTheShipsThePlayersListMarks) {
    auto players_list = std::make_unique<icPlayerContactList>();
    auto player = std::make_unique<icPlayerPilot>();
    icShip& own = SpawnShip({0, 0, 500}, false);
    own.AttachPilot(player.get());
    icContact friendly = Hostile(own, 500);
    friendly.flags = icContact::Friendly | icContact::CraftOrStation;
    EXPECT_EQ(Pass({friendly}), 0u);

    // The mark goes on the AI's ship, not on the player's; the contact stays friendly throughout.
    players_list->SetSimAsHostile(ship.ID());
    EXPECT_EQ(Pass({friendly}), own.ID());
    players_list->RemoveSimAsHostile(ship.ID());
    EXPECT_EQ(Pass({friendly}), 0u);

    // Marking some other ship changes nothing for this one.
    players_list->SetSimAsHostile(own.ID());
    EXPECT_EQ(Pass({friendly}), 0u);

    player.reset();
}

TEST_F(AIContactListTest, AFriendTurnsOnThePlayerAfterEnoughShots) {
    icFactions::Create();
    icFaction* side = icFactions::Instance()->CreateFaction("side", 1);
    side->SetFeeling(side->ID(), 1);
    auto pilot = std::make_unique<icPlayerPilot>();
    icShip& player = SpawnShip({0, 0, 500}, false);
    player.AttachPilot(pilot.get());
    ship.SetFaction(side);
    player.SetFaction(side);
    icContact contact = Hostile(player, 500);
    contact.flags = icContact::Friendly | icContact::CraftOrStation;

    // The limit itself is still forgiven: with a limit of 3, shots 0, 1 and 2 leave the player
    // alone and the fourth makes it a target.
    const int forgiven = ship.Property("max_player_shots_before_aggressive").Int();
    for (int shot = 0; shot < forgiven; ++shot)
        ship.ApplyDamage(1, iiSim::DS_Weapon, player.ID());
    EXPECT_EQ(Pass({contact}), 0u);
    ship.ApplyDamage(1, iiSim::DS_Weapon, player.ID());
    EXPECT_EQ(Pass({contact}), player.ID());
    // Left to the end of the scope, the pilot would outlive the factions destroyed next.
    pilot.reset();
    icFactions::Destroy();
}
