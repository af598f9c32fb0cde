/*
 * Builds a small tree of groups over four sims and checks the order of iteration and which group
 * each sim belongs to after a change. Deleting a group takes the groups below it along but only
 * releases the sims, whereas Destroy ends the sims too. When a sim leaves a group the last one
 * fills its place, so the orders expected after a removal look shuffled.
 */
#include "engine/sim/world/Group.h"
#include "tests/engine/sim/SimFixture.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

/// The root holds a and b, an empty group, and a wing with c that holds a pair with d.
class GroupTest : public SimFixture {
protected:
    GroupTest() {
        root->AddSim(a);
        root->AddSim(b);
        root->AddGroup(new FcGroup);
        root->AddGroup(wing);
        wing->AddSim(c);
        wing->AddGroup(pair);
        pair->AddSim(d);
    }

    static std::vector<FiSim*> Members(const FcGroup& group) {
        std::vector<FiSim*> members;
        FcGroup::cSimIterator walk(group);
        for (walk.First(); !walk.Done(); walk.Next())
            members.push_back(&walk.Item());
        return members;
    }

    FiSim* a = &Spawn();
    FiSim* b = &Spawn();
    FiSim* c = &Spawn();
    FiSim* d = &Spawn();
    std::unique_ptr<FcGroup> root = std::make_unique<FcGroup>();
    FcGroup* wing = new FcGroup;
    FcGroup* pair = new FcGroup;
};

}  // namespace

TEST_F(GroupTest, IterationIsDepthFirstAndStaysWithinItsGroup) {
    EXPECT_THAT(Members(*root), ElementsAre(a, b, c, d));
    EXPECT_THAT(Members(*root->Group(0)), IsEmpty());
    EXPECT_EQ(root->TotalSimCount(), 4);
    EXPECT_EQ(pair->Root(), root.get());

    // Adding the pair elsewhere takes it out of the wing; d still comes last because the pair now
    // follows the wing.
    root->AddGroup(pair);
    EXPECT_THAT(Members(*wing), ElementsAre(c));
    EXPECT_THAT(Members(*root), ElementsAre(a, b, c, d));
}

TEST_F(GroupTest, FlattenGathersEverySimAndDeletesTheSubGroups) {
    // Flatten deletes the pair, so its identifier has to be read first.
    const uint32_t pair_id = pair->ID();
    root->Flatten();
    EXPECT_THAT(Members(*root), ElementsAre(a, b, c, d));
    EXPECT_EQ(root->GroupCount(), 0);
    EXPECT_EQ(d->Group(), root.get());
    EXPECT_FALSE(FObjectExists(pair_id));
}

TEST_F(GroupTest, TheLastSimTakesAFreedPlace) {
    root->Flatten();
    root->RemoveLeader();
    EXPECT_THAT(Members(*root), ElementsAre(d, b, c));
    EXPECT_EQ(a->Group(), nullptr);
    root->PromoteSim(2);
    EXPECT_THAT(Members(*root), ElementsAre(c, b, d));
    // c is already there, in front: taking it out moves d up, which leaves d, b, and c then goes
    // to the end.
    root->AddSim(c);
    EXPECT_THAT(Members(*root), ElementsAre(d, b, c));
    // The new leader takes the first place, and d, which held it, goes to the end.
    root->AddLeader(a);
    EXPECT_THAT(Members(*root), ElementsAre(a, b, c, d));
    FiSim::Delete(b);
    EXPECT_THAT(Members(*root), ElementsAre(a, d, c));
}

TEST_F(GroupTest, AGroupCannotGoBelowItself) {
    pair->AddGroup(pair);
    pair->AddGroup(wing);
    pair->AddGroup(root.get());
    EXPECT_EQ(pair->GroupCount(), 0);
    EXPECT_EQ(pair->Depth(), 2);
}

TEST_F(GroupTest, ACloneListsTheSimsWithoutTakingThem) {
    auto clone = FClone(*root);
    EXPECT_THAT(Members(*clone), ElementsAre(a, b, c, d));
    EXPECT_NE(clone->Group(1), wing);

    // The clone still lists a when it dies, and must not be left holding it. The clone's own end
    // must then leave d in the pair.
    FiSim::Delete(a);
    clone.reset();
    EXPECT_EQ(d->Group(), pair);
    FiSim::Delete(d);
    EXPECT_THAT(Members(*root), ElementsAre(b, c));
}

TEST_F(GroupTest, DestroyEndsTheSimsWhileDeletingOnlyReleasesThem) {
    wing->Destroy();
    EXPECT_EQ(root->GroupCount(), 1);
    root.reset();
    Tick();

    EXPECT_THAT(Listed(world->Sims()), ElementsAre(a, b));
    EXPECT_EQ(a->Group(), nullptr);
}
