#include <gmock/gmock.h>

#include "engine/sim/server/KnownSims.h"

namespace {

using testing::ElementsAre;
using testing::Pair;

/// The identifiers and mementos as a walk sees them.
std::vector<std::pair<uint32_t, const FiSimMemento*>> Walk(const FcKnownSims& known) {
    std::vector<std::pair<uint32_t, const FiSimMemento*>> seen;
    for (const auto& [id, memento] : known)
        seen.emplace_back(id, memento);
    return seen;
}

class KnownSimsTest : public testing::Test {
protected:
    /// Files a new memento under the identifier, and returns it.
    const FiSimMemento* Add(uint32_t id) {
        auto memento = std::make_unique<FiSimMemento>(nullptr);
        const FiSimMemento* added = memento.get();
        known.Set(id, std::move(memento));
        return added;
    }

    FcKnownSims known;
};

// Sims join and leave in any order; each identifier must keep its own memento as the others move around it.
TEST_F(KnownSimsTest, EachSimKeepsItsMementoInIdentifierOrder) {
    const FiSimMemento* seven = Add(7);
    const FiSimMemento* two = Add(2);
    const FiSimMemento* nine = Add(9);
    const FiSimMemento* five = Add(5);
    EXPECT_THAT(Walk(known), ElementsAre(Pair(2, two), Pair(5, five), Pair(7, seven), Pair(9, nine)));

    EXPECT_TRUE(known.Remove(5));
    EXPECT_FALSE(known.Remove(5));
    EXPECT_TRUE(known.Remove(9));
    const FiSimMemento* six = Add(6);
    EXPECT_THAT(Walk(known), ElementsAre(Pair(2, two), Pair(6, six), Pair(7, seven)));
    EXPECT_EQ(known.Count(), 3u);

    EXPECT_EQ(known.Find(6), six);
    for (const uint32_t missing : {0u, 1u, 5u, 8u, 9u, 0xFFFFFFFFu}) {
        EXPECT_EQ(known.Find(missing), nullptr) << missing;
        EXPECT_EQ(known.Prefetch(missing), nullptr) << missing;
    }
    EXPECT_EQ(known.Count(), 3u);
}

// A walk that found a memento earlier holds on to it only while the version stays: a replaced one is deleted.
TEST_F(KnownSimsTest, SettingAKnownSimReplacesOnlyItsMementoAndChangesTheVersion) {
    const FiSimMemento* two = Add(2);
    const uint64_t empty_of_four = known.Version();
    Add(4);  // A walk that found no memento for 4 must look again.
    EXPECT_NE(known.Version(), empty_of_four);
    const uint64_t before = known.Version();
    const FiSimMemento* replacement = Add(4);
    EXPECT_THAT(Walk(known), ElementsAre(Pair(2, two), Pair(4, replacement)));
    EXPECT_NE(known.Version(), before);

    const uint64_t settled = known.Version();
    EXPECT_EQ(known.Prefetch(4), replacement);
    EXPECT_FALSE(known.Remove(3));
    EXPECT_EQ(known.Version(), settled);
    EXPECT_TRUE(known.Remove(4));
    EXPECT_NE(known.Version(), settled);
}

TEST_F(KnownSimsTest, RemovingTheLastSimLeavesItEmpty) {
    Add(3);
    EXPECT_TRUE(known.Remove(3));
    EXPECT_TRUE(known.IsEmpty());
    EXPECT_THAT(Walk(known), ElementsAre());
    EXPECT_EQ(known.Find(3), nullptr);
}

}  // namespace
