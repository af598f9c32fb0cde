/*
 * Checks how script values are stored, compared and owned. Adopt puts an object into the heap and
 * yields a handle, Delete ends it, and Take hands it to the caller. Engine, globals and heap are
 * singletons, and the object count includes strings that a test builds on its own stack.
 */
#include "tests/engine/frame/script/ScriptTest.h"

namespace {

using ScriptValuesTest = ScriptTest;
using Type = FcScriptGlobal::eGlobalType;

TEST_F(ScriptValuesTest, BoolResultWritesOnlyTheLowestByte) {
    FcArgs args;
    // Setting true turns 0xFE into 0x01 and leaves the 0x12 above it, so a reader of the whole
    // integer gets 0x1201, not 1.
    args.SetReturnValue(0x12FE);
    args.SetReturnValue(true);
    EXPECT_EQ(args.ReturnValue().Int(), 0x1201);
}

TEST_F(ScriptValuesTest, OrderMattersToListsButNotToSets) {
    const FcScriptList list({1, 2});
    const FcScriptSet set({1, 2});
    EXPECT_TRUE(list.Copy()->IsEqual(&list));
    EXPECT_FALSE(FcScriptList({2, 1}).IsEqual(&list));
    EXPECT_TRUE(FcScriptSet({2, 1}).IsEqual(&set));
    EXPECT_FALSE(FcScriptSet({1}).IsEqual(&set));
    EXPECT_FALSE(FcScriptSet({1, 3}).IsEqual(&set));
    EXPECT_FALSE(set.IsEqual(&list));
}

TEST_F(ScriptValuesTest, StaleHandleFindsNothingHoweverManyObjectsFollow) {
    FcScriptHeap& heap = FcScriptHeap::Instance();
    const FcScriptString lasting("lasting");
    const FtZibValue stale = heap.Adopt(lasting.Copy());
    heap.Delete(stale);

    std::vector<FtZibValue> kept;
    // Each round frees one object, keeps another and deletes the stale handle again. If that
    // handle matched a later object, a kept string would vanish and its number would be missed
    // below.
    for (int i = 0; i < 3000; ++i) {
        heap.Delete(heap.Adopt(lasting.Copy()));
        kept.push_back(heap.Adopt(std::make_unique<FcScriptString>(FcString::Formatted("%d", i))));
        heap.Delete(stale);
    }
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(kept[i].String().ToInt(), i);
    EXPECT_EQ(stale.Object(), nullptr);
    EXPECT_EQ(FtZibValue(1).Object(), nullptr);

    Engine().Destroy();
    EXPECT_EQ(ObjectCount(), 1u);
    EXPECT_EQ(FtZibValue(&lasting).String(), "lasting");
}

TEST_F(ScriptValuesTest, OnlyWritableGlobalsChange) {
    Globals().Set("missing", 1);
    EXPECT_FALSE(Globals().Exists("missing"));

    Globals().Create("act", 1, Type::Int, FcScriptGlobal::kWritable);
    Globals().Set("act", 2);
    EXPECT_EQ(Globals().Access("act").Int(), 2);

    // This Create replaces the writable integer. Being read-only, the new global then withstands
    // SetAccess, Set and a further Create.
    Globals().Create("act", 2.5f, Type::Float, FcScriptGlobal::kReadOnly);
    Globals().SetAccess("act", FcScriptGlobal::kWritable);
    Globals().Set("act", 3);
    Globals().Create("act", true, Type::Bool, FcScriptGlobal::kWritable);
    EXPECT_EQ(Globals().Access("act").Float(), 2.5f);
    EXPECT_EQ(Globals().Type("act"), Type::Float);
}

TEST_F(ScriptValuesTest, GlobalSharesItsObjectWithNobody) {
    FcScriptString text("first");
    Globals().Create("name", &text, Type::String, FcScriptGlobal::kWritable);
    text.SetString("second");
    const auto copy = FcScriptHeap::Instance().Take(Globals().Access("name"));
    copy->AssignObject(&text);
    EXPECT_EQ(Globals().String("name"), "first");

    Globals().Set("name", &text);
    EXPECT_EQ(Globals().String("name"), "second");
    // A number is no object, so the string global ends up with 0. The two objects left are text
    // and copy.
    Globals().Set("name", 12345);
    EXPECT_EQ(Globals().Access("name").Unsigned(), 0u);
    EXPECT_EQ(ObjectCount(), 2u);
}

}  // namespace
