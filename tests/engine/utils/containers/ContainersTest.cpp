/*
 * Pins down the growth, ordering and removal rules of the containers. Several expectations depend
 * on the exact number of buckets or on the order within a bucket, so a change to hashing or growth
 * shows up here even when lookups still work.
 */
#include <gmock/gmock.h>

#include "engine/utils/containers/Array.h"
#include "engine/utils/containers/Flags.h"
#include "engine/utils/containers/Map.h"
#include "engine/utils/containers/Set.h"
#include "engine/utils/containers/Stack.h"
#include "engine/utils/text/String.h"

namespace {

using testing::ElementsAre;

/// The key whose hash is `hash`.
constexpr uint32_t HashingTo(uint32_t hash) {
    return hash << 16;
}

TEST(ArrayTest, IndexingPastTheEndGrowsByHalf) {
    FcArray<FcString> array;
    // Writing index 5 of an empty array creates six elements, five of them empty, with room for
    // ten. A copy keeps that spare room.
    array[5] = "last";
    EXPECT_THAT(array, ElementsAre("", "", "", "", "", "last"));
    EXPECT_EQ(array.Capacity(), 10u);
    EXPECT_EQ(FcArray<FcString>(array).Capacity(), 10u);

    array.SetMaxSize(2);
    EXPECT_EQ(array.Count(), 2u);
}

TEST(ArrayTest, RemovalFillsTheGapFromTheEnd) {
    FcCompactArray<int> array{1, 2, 3, 4};
    // The last element moves into the gap, giving 4, 2, 3. RemoveOrdered shifts the rest down
    // instead, leaving 2, 3.
    array.Remove(0);
    EXPECT_THAT(array, ElementsAre(4, 2, 3));
    array.RemoveOrdered(0);
    array.Insert(1, 9);
    EXPECT_THAT(array, ElementsAre(2, 9, 3));
    EXPECT_FALSE(array.RemoveValue(7));
}

TEST(ArrayTest, CanAddOneOfItsOwnElementsWhenFull) {
    FcArray<std::string> array{std::string(40, 'x')};
    // The argument refers into the storage that growing replaces, so it must be copied before the
    // old block goes.
    array.Add(array[0]);
    EXPECT_EQ(array[1], std::string(40, 'x'));
}

TEST(ListTest, StackIsWalkedFromTheTopAndACursorLeavesByEitherEnd) {
    FcStack<int> stack;
    for (int value : {1, 2, 3})
        stack.Push(value);
    EXPECT_EQ(stack.Pop(), 3);
    EXPECT_THAT(stack, ElementsAre(2, 1));

    std::vector<int> backwards;
    FcListIterator cursor(stack);
    // Last starts at the bottom of the stack, and Previous climbs towards the top.
    for (cursor.Last(); !cursor.IsDone(); cursor.Previous())
        backwards.push_back(cursor.Current());
    EXPECT_THAT(backwards, ElementsAre(1, 2));
}

TEST(MapTest, IteratesByBucketAndNewestFirst) {
    FcMap<uint32_t, int> map;
    // With 17 buckets, hashes 3, 20 and 37 all fall into bucket 3 and 1 into bucket 1. The newest
    // entry heads its bucket, hence 1, 37, 20, 3.
    for (uint32_t hash : {3, 1, 20, 37})
        map[HashingTo(hash)];
    const auto in_order = ElementsAre(HashingTo(1), HashingTo(37), HashingTo(20), HashingTo(3));
    EXPECT_THAT(map.Keys(), in_order);
    // Inserting the keys one by one in iteration order would reverse bucket 3; a copy must keep
    // it.
    EXPECT_THAT(FcMap(map).Keys(), in_order);

    // The entries move in iteration order, each to the front of the one bucket, so the whole order
    // is reversed.
    map.Rehash(1);
    EXPECT_THAT(map.Keys(), ElementsAre(HashingTo(3), HashingTo(20), HashingTo(37), HashingTo(1)));
}

TEST(MapTest, GrowsAlongThePrimesAndShrinksOnlyWhenEmptied) {
    FcMap<FcString, int> map;
    const FcMapKey<FcString> prepared("7");
    // Seventeen buckets hold up to 34 entries, two per bucket; the 35th brings the next size, 37.
    for (int i = 1; i <= 35; ++i) {
        EXPECT_EQ(map.BucketCount(), 17u);
        map[FcString::Formatted("%d", i)] = i;
        EXPECT_EQ(map.Contains(prepared), i >= 7);
    }
    EXPECT_EQ(map.BucketCount(), 37u);
    EXPECT_TRUE(map.Remove("35"));
    EXPECT_EQ(map.Get("35", -1), -1);
    EXPECT_EQ(map.Keys().size(), 34u);
    map.RemoveAll();
    EXPECT_EQ(map.BucketCount(), 17u);

    EXPECT_EQ(FHashTableSize(109, true), 277u);
    // Growth from 69653 is refused with 0. From 139306, twice as much, the size is 2 * 139306 + 1
    // = 278613.
    EXPECT_EQ(FHashTableSize(69653, true), 0u);
    EXPECT_EQ(FHashTableSize(139306, true), 278613u);
    EXPECT_EQ(FHashTableSize(2, false), 2u);
    EXPECT_EQ(FHashTableSize(100000, false), 69653u);
}

TEST(SetTest, DoublesAndHalves) {
    FcSet<uint32_t> set;
    for (uint32_t i = 0; i < 35; ++i)
        set.Insert(i);
    EXPECT_FALSE(set.Insert(0));
    for (uint32_t i = 0; i < 35; ++i) {
        // The 34 buckets last until the count falls below half of them: 17 entries keep them, 16
        // bring back 17.
        EXPECT_EQ(set.BucketCount(), set.Count() >= 17 ? 34u : 17u);
        EXPECT_TRUE(set.Remove(i));
    }
}

TEST(FlagsTest, MasksOfSeveralBits) {
    enum class Flag { A = 1, B = 2, C = 4 };
    FcFlags flags{Flag::A, Flag::B};
    flags.Set(Flag::B, false);
    EXPECT_EQ(flags.Bits(), 1u);
    // IsSet asks for at least one bit of the mask and AreAllSet for all of them, so an empty mask
    // passes AreAllSet.
    EXPECT_TRUE(flags.IsSet({Flag::A, Flag::C}) && flags.AreAnyClear({Flag::A, Flag::C}) && flags.AreAllSet(0));
    EXPECT_FALSE(flags.AreAllSet({Flag::A, Flag::C}) || flags.IsClear({Flag::A, Flag::C}) || flags.AreAnyClear(0));
}

}  // namespace
