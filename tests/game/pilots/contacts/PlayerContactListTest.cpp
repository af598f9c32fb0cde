/*
 * Feeds the player's contact list with made-up and real contacts and checks its sorting, its
 * targets and the keys that change them. A pass through PreProcess, Process and PostProcess
 * replaces the contents and sorts them by range, while the choices of target, sub-target and
 * navigation target are carried over by sim ID. The target commands work on the list as the last
 * pass left it, so contacts are always passed in before a command is tried. Further tests cover
 * marked hostiles, and the list's own Update, which senses the world.
 */
#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "game/career/Log.h"
#include "game/world/factions/Factions.h"
#include "tests/game/support/PlayerFixture.h"

namespace {

using PlayerContactListTest = PlayerFixture;

// Both bits are needed for a ship that is to count as hostile here; plain contacts carry
// CraftOrStation alone.
constexpr uint32_t kHostile = icContact::CraftOrStation | icContact::Hostile;

TEST_F(PlayerContactListTest, IsTheInstanceWhileItLives) {
    EXPECT_EQ(icPlayerContactList::Instance(), list.get());
    EXPECT_EQ(own.ContactList(), list.get());
    EXPECT_EQ(list->Ship(), &own);
}

TEST_F(PlayerContactListTest, FiveHundredContactsStaySortedAndKeepTheirChoicesAcrossRefreshes) {
    // Two real ships among them: the target, whose system is the sub-target, and the navigation target.
    icShip& target = SpawnShip("ini:/ships/fighter", {0, 0, 2495});
    icShip& beacon = SpawnShip("ini:/ships/fighter", {0, 0, 3995});
    std::vector<icContact> contacts;
    // The made-up contacts have IDs 1001 to 1498 at ranges 10 to 4980, every seventh hostile. With
    // the two real ships that makes 500.
    for (uint32_t id = 1; id <= 498; ++id)
        contacts.push_back(Sensed(id + 1000, float(id) * 10, id % 7 == 0 ? kHostile : icContact::CraftOrStation));
    // 2495 and 3995 fall between the multiples of 10, so no two ranges are equal and each shuffle
    // has just one correct order.
    contacts.push_back(Sensed(target.ID(), 2495, kHostile));
    contacts.push_back(Sensed(beacon.ID(), 3995));
    // The fixed seed gives the same shuffles in every run, so a failure can be repeated.
    std::mt19937 random(7);
    const auto pass = [&] {
        std::shuffle(contacts.begin(), contacts.end(), random);
        list->PreProcess();
        for (const icContact& contact : contacts)
            list->Process(contact);
        list->PostProcess();
    };
    pass();
    ASSERT_EQ(list->Count(), 500u);
    // With nothing chosen the nearest is the target.
    EXPECT_EQ(list->Target()->sim, 1001u);
    // The order matters: choosing a navigation target also makes it the target, so the wanted
    // target is set after it. The sub-target comes last because it belongs to the target of the
    // moment.
    list->SetUserNavTarget(beacon.ID());
    list->TargetSim(target.ID());
    list->CycleSubTarget();
    const uint32_t sub_target = list->SubTarget();
    ASSERT_NE(sub_target, 0u);
    for (int refresh = 0; refresh < 3; ++refresh) {
        pass();
        ASSERT_EQ(list->Count(), 500u);
        for (uint32_t index = 1; index < list->Count(); ++index)
            ASSERT_LE(list->Contact(index - 1).range, list->Contact(index).range);
        ASSERT_NE(list->Target(), nullptr);
        EXPECT_EQ(list->Target()->sim, target.ID());
        EXPECT_EQ(list->TargetIndex(), 249);  // after the 249 at 10 to 2490
        EXPECT_EQ(list->SubTarget(), sub_target);
        EXPECT_EQ(list->UserNavTarget(), beacon.ID());
    }
}

TEST_F(PlayerContactListTest, ContactsAtOneRangeKeepTheOrderTheyWereSensedIn) {
    // Enough of them that a sort which does not keep ties would mix them.
    std::vector<uint32_t> sensed;
    // The IDs run downwards from 1040 to 1001, so a sort that broke ties by ID would be caught.
    for (uint32_t id = 1040; id > 1000; --id)
        sensed.push_back(id);
    // The second pass starts from a list that is already filled, so leftovers of the first must
    // not disturb the order.
    for (int pass = 0; pass < 2; ++pass) {
        list->PreProcess();
        // This nearer contact takes index 0, which is why the ties are compared from index + 1.
        list->Process(Sensed(1100, 50));
        for (const uint32_t id : sensed)
            list->Process(Sensed(id, 100));
        list->PostProcess();
        ASSERT_EQ(list->Count(), 41u);
        EXPECT_EQ(list->Contact(0).sim, 1100u);
        for (uint32_t index = 0; index < sensed.size(); ++index)
            ASSERT_EQ(list->Contact(index + 1).sim, sensed[index]) << index;
    }
}

TEST_F(PlayerContactListTest, StepsThroughTheListWithoutWrapping) {
    Pass({Sensed(1, 100), Sensed(2, 200), Sensed(3, 300)});
    struct sCase {
        int32_t from;
        void (icPlayerContactList::*command)();
        int32_t to;
    };
    // The contacts' IDs are their index plus 1, so index 0 is sim 1. Next at the last entry and
    // previous at the first must stay where they are.
    const sCase cases[] = {
        {0, &icPlayerContactList::TargetNextContact, 1},     {2, &icPlayerContactList::TargetNextContact, 2},
        {2, &icPlayerContactList::TargetPreviousContact, 1}, {0, &icPlayerContactList::TargetPreviousContact, 0},
        {1, &icPlayerContactList::TargetTopContact, 0},      {1, &icPlayerContactList::TargetBottomContact, 2},
    };
    for (const sCase& test : cases) {
        list->TargetSim(test.from + 1);
        (list.get()->*test.command)();
        EXPECT_EQ(list->TargetIndex(), test.to) << test.from;
        EXPECT_EQ(list->Target()->sim, uint32_t(test.to + 1));
    }
}

// From sim 2 the search goes past 3 to 4, and from there round the end to 1. The nearest hostile
// is then the target already and stays so.
TEST_F(PlayerContactListTest, CyclesHostilesFromTheTargetAndWraps) {
    Pass({Sensed(1, 100, kHostile), Sensed(2, 200), Sensed(3, 300), Sensed(4, 400, kHostile)});
    list->TargetSim(2);
    list->TargetNextHostile();
    EXPECT_EQ(list->Target()->sim, 4u);
    list->TargetNextHostile();
    EXPECT_EQ(list->Target()->sim, 1u);
    list->TargetNearestHostile();
    EXPECT_EQ(list->Target()->sim, 1u);
    EXPECT_TRUE(list->PlayerChangedTarget());
}

TEST_F(PlayerContactListTest, TheLastHostileGoneLeavesAnEmptyListThatTheKeysLeaveAlone) {
    Pass({Sensed(1, 100, kHostile)});
    list->TargetNearestHostile();
    ASSERT_EQ(list->Target()->sim, 1u);
    Pass({});
    EXPECT_EQ(list->Count(), 0u);
    EXPECT_EQ(list->Target(), nullptr);
    EXPECT_FALSE(list->TargetNextCritical());
    EXPECT_FALSE(list->TargetNearestCritical());
    // Each command has to cope with a count of 0, and must leave the index at -1 rather than step
    // to 0 or wrap.
    for (auto command : {&icPlayerContactList::TargetNextHostile, &icPlayerContactList::TargetNextContact,
                         &icPlayerContactList::TargetPreviousContact, &icPlayerContactList::TargetTopContact,
                         &icPlayerContactList::TargetBottomContact, &icPlayerContactList::TargetNearestHostile,
                         &icPlayerContactList::CycleSubTarget}) {
        (list.get()->*command)();
        EXPECT_EQ(list->Target(), nullptr);
        EXPECT_EQ(list->TargetIndex(), -1);
    }
}

TEST_F(PlayerContactListTest, TheCriticalKeysFindMissionCriticalObjectsAndSayWhenThereIsNone) {
    // The log has to exist before the first key, since the messages are counted from its history.
    icLog log;
    icShip& here = SpawnShip("ini:/ships/fighter", {0, 0, 300});
    icShip& away = SpawnShip("ini:/ships/fighter", {0, 0, 600});
    icShip& plain = SpawnShip("ini:/ships/fighter", {0, 0, 100});
    here.SetMissionCritical(true);
    away.SetMissionCritical(true);
    // Counts over the whole history and is never reset, so the figures expected below add up: 0,
    // then 1, then 3.
    const auto told = [&] {
        uint32_t count = 0;
        for (uint32_t i = 0; i < log.HistoryCount(); ++i)
            count += log.HistoryEntry(i).event == icLog::E_NoCriticalTarget ? 1 : 0;
        return count;
    };
    // The pilot carries out the keys as it thinks.
    const auto key = [&](icPlayerPilot::eButton button) {
        Press(button);
        pilot->Think(1.0f / 60);
    };
    // The nearest critical key looks only in other systems; the next critical key steps through all, wrapping.
    Pass({Sensed(plain.ID(), 100), Sensed(here.ID(), 300), Sensed(away.ID(), icContact::kOtherSystemRange)});
    // The ship at 300 is nearer but lies in this system, so it is passed over. What makes the
    // other one distant is the range given in the pass, not the place it was spawned at.
    key(icPlayerPilot::B_TargetNearestCritical);
    EXPECT_EQ(list->Target()->sim, away.ID());
    // In order of range the away ship comes last, so the next critical object is found by wrapping
    // past the plain ship to the one at 300.
    key(icPlayerPilot::B_CycleCritical);
    EXPECT_EQ(list->Target()->sim, here.ID());
    key(icPlayerPilot::B_CycleCritical);
    EXPECT_EQ(list->Target()->sim, away.ID());
    EXPECT_EQ(told(), 0u);
    // The only critical object the target: the next critical key stays on it, and has found one.
    Pass({Sensed(plain.ID(), 100), Sensed(away.ID(), icContact::kOtherSystemRange)});
    key(icPlayerPilot::B_CycleCritical);
    EXPECT_EQ(list->Target()->sim, away.ID());
    EXPECT_EQ(told(), 0u);
    // None in another system, then none at all: the target stays, and the player is told each time.
    Pass({Sensed(plain.ID(), 100), Sensed(here.ID(), 300)});
    list->TargetSim(plain.ID());
    key(icPlayerPilot::B_TargetNearestCritical);
    EXPECT_EQ(list->Target()->sim, plain.ID());
    EXPECT_EQ(told(), 1u);
    Pass({Sensed(plain.ID(), 100)});
    // Each of the two keys fails once, which raises the count from 1 to 3.
    for (const auto button : {icPlayerPilot::B_TargetNearestCritical, icPlayerPilot::B_CycleCritical})
        key(button);
    EXPECT_EQ(list->Target()->sim, plain.ID());
    EXPECT_EQ(told(), 3u);
}

TEST_F(PlayerContactListTest, ALostHostileTargetGivesWayToAnotherHostile) {
    Pass({Sensed(1, 100), Sensed(2, 200, kHostile), Sensed(3, 300, kHostile)});
    list->TargetSim(2);
    // Sim 1 is nearer at 100, but the lost target was hostile, so the hostile at 300 takes its
    // place.
    Pass({Sensed(1, 100), Sensed(3, 300, kHostile)});
    EXPECT_EQ(list->Target()->sim, 3u);
    // With the last hostile gone the player has no target, rather than the nearest of what is left, until one is
    // chosen or another hostile comes.
    Pass({Sensed(1, 100), Sensed(4, 50)});
    EXPECT_EQ(list->Target(), nullptr);
    Pass({Sensed(1, 100), Sensed(4, 50), Sensed(5, 400, kHostile)});
    ASSERT_NE(list->Target(), nullptr);
    EXPECT_EQ(list->Target()->sim, 5u);
    // A lost target that was not hostile gives way to the nearest.
    list->TargetSim(1);
    Pass({Sensed(4, 50), Sensed(6, 80)});
    ASSERT_NE(list->Target(), nullptr);
    EXPECT_EQ(list->Target()->sim, 4u);
}

TEST_F(PlayerContactListTest, ExplicitHostilesShowAsHostileUntilTheyAreLiked) {
    // The mark is made by ID before the sim has ever been sensed, and is applied when a pass
    // brings it in.
    list->SetSimAsHostile(5);
    icContact neutral = Sensed(5, 100, icContact::CraftOrStation | icContact::Friendly);
    neutral.feeling = icFactions::Neutral;
    Pass({neutral});
    // The mark overrules what the sensors reported: Hostile is added, Friendly is taken away and
    // the neutral feeling becomes hate.
    EXPECT_TRUE(list->Find(5)->IsFlagSet(icContact::Hostile));
    EXPECT_FALSE(list->Find(5)->IsFlagSet(icContact::Friendly));
    EXPECT_EQ(list->Find(5)->feeling, icFactions::Hate);
    icContact liked = neutral;
    liked.feeling = icFactions::Like;
    // Being liked does more than hide the mark for this pass. It is removed, so a later neutral
    // contact would not turn hostile again.
    Pass({liked});
    EXPECT_FALSE(list->Find(5)->IsFlagSet(icContact::Hostile));
    EXPECT_FALSE(list->IsExplicitHostile(5));
}

TEST_F(PlayerContactListTest, ANavigationTargetJoinsTheListWithoutSpoilingIt) {
    Pass({Sensed(1, 100), Sensed(2, 200), Sensed(3, 300), Sensed(4, 400)});
    icShip& beacon = SpawnShip("ini:/ships/bare", {0, 0, 900});
    // The beacon is added between passes, without PreProcess or PostProcess, so the list must stay
    // whole by itself: the count goes from 4 to 5 and no entry may be left with sim 0.
    list->SetUserNavTarget(beacon.ID());
    EXPECT_EQ(list->UserNavTarget(), beacon.ID());
    ASSERT_NE(list->Target(), nullptr);
    EXPECT_EQ(list->Target()->sim, beacon.ID());
    EXPECT_EQ(list->Count(), 5u);
    for (uint32_t index = 0; index < list->Count(); ++index)
        EXPECT_NE(list->Contact(index).sim, 0u);
    // A second choice reuses its entry.
    icShip& other = SpawnShip("ini:/ships/bare", {0, 0, 1900});
    list->SetUserNavTarget(other.ID());
    EXPECT_EQ(list->Count(), 5u);
    // No sim has this ID, so the choice is cleared to 0 instead of keeping the former beacon.
    list->SetUserNavTarget(12345);
    EXPECT_EQ(list->UserNavTarget(), 0u);
}

TEST_F(PlayerContactListTest, ASensorPassFillsTheListFromTheWorld) {
    icShip& near = SpawnShip("ini:/ships/bare", {0, 0, 1000});
    icShip& far = SpawnShip("ini:/ships/bare", {0, 0, 3000});
    // Update runs a pass by itself, with contacts found in the world instead of handed in.
    list->Update(kFrameSeconds);
    ASSERT_TRUE(list->Contains(near.ID()));
    ASSERT_TRUE(list->Contains(far.ID()));
    EXPECT_LT(list->Find(near.ID())->range, list->Find(far.ID())->range);
    // Without a ship the list empties.
    own.DetachPilot();
    // The ships are still in the world, but with no ship to sense from, the old contacts must not
    // linger.
    list->Update(kFrameSeconds);
    EXPECT_EQ(list->Count(), 0u);
}

}  // namespace
