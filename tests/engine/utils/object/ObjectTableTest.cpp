#include <vector>

#include <gtest/gtest.h>

#include "engine/utils/object/Object.h"
#include "engine/utils/object/ObjectTable.h"

namespace {

struct sSpeck : FcObject {};

constexpr uint32_t kMachine = uint32_t{1} << FcObjectTable::kSerialBits;

TEST(ObjectTableTest, ObjectsAreFoundByIdentifierAcrossPagesAndMachinesAndWalkedInOrder) {
    FcObjectTable table;
    std::vector<sSpeck> specks(6);
    // In ascending order: neighbours, the two sides of a page's edge, a serial far out, the same serial under
    // another machine, and the last identifier of all.
    const std::vector<uint32_t> ids = {1, 2, 255, 256, 0xABCDEF, kMachine + 2, 0xFFFFFFFF};
    for (size_t i = 0; i < ids.size(); ++i)
        table.Insert(ids[i], &specks[i % specks.size()]);
    EXPECT_EQ(table.Count(), ids.size());
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(table.Find(ids[i]), &specks[i % specks.size()]) << ids[i];
    for (const uint32_t missing : {0u, 3u, 257u, 0xABCDEEu, kMachine + 1, kMachine * 2 + 2, 0xFFFFFFFEu})
        EXPECT_FALSE(table.Contains(missing)) << missing;
    EXPECT_EQ(table.Keys(), ids);

    // An identifier given again takes the new object; one removed is gone, once.
    table.Insert(2, &specks[5]);
    EXPECT_EQ(table.Find(2), &specks[5]);
    EXPECT_EQ(table.Count(), ids.size());
    EXPECT_TRUE(table.Remove(kMachine + 2));
    EXPECT_FALSE(table.Remove(kMachine + 2));
    EXPECT_FALSE(table.Remove(12345));
    EXPECT_EQ(table.Find(2), &specks[5]);
    EXPECT_EQ(table.Count(), ids.size() - 1);
}

TEST(ObjectTableTest, APageWhoseObjectsHaveGoneServesTheNextRunEmpty) {
    FcObjectTable table;
    std::vector<sSpeck> specks(2);
    // A run that fills one page and spills into the next, all removed: the pages come back for a later run,
    // with no trace of what they held.
    for (uint32_t id = 256; id < 600; ++id)
        table.Insert(id, &specks[0]);
    for (uint32_t id = 256; id < 600; ++id)
        ASSERT_TRUE(table.Remove(id));
    EXPECT_EQ(table.Count(), 0u);
    EXPECT_TRUE(table.Keys().empty());
    table.Insert(5000, &specks[1]);
    for (uint32_t id = 4864; id < 5376; ++id)
        EXPECT_EQ(table.Find(id), id == 5000 ? &specks[1] : nullptr) << id;
    for (uint32_t id = 256; id < 600; ++id)
        EXPECT_FALSE(table.Contains(id));
    EXPECT_EQ(table.Keys(), std::vector<uint32_t>{5000});
}

}  // namespace
