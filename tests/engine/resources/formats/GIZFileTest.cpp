/*
 * Feeds short texts to the GIZ reader and checks the groups, objects and key frames it builds. The
 * header words have to be found in order first, and only then are groups read. The remaining cases
 * show how the reader copes with stray lines, unreadable numbers and counts that do not match the
 * data.
 */
#include "engine/resources/formats/GIZFile.h"
#include "tests/support/TextStreams.h"

namespace {

using testing::ElementsAre;

class GIZFileTest : public testing::Test {
protected:
    bool Load(const std::string& text) {
        TextSource source(text);
        return m_giz.LoadGIZ(&source);
    }

    // The marker word may stand inside a line, and lines may end in a carriage return. The early
    // group comes before the anchor and is not kept, so the tests count groups from the first one
    // after the header.
    const std::string m_header = "a MORPHGIZMO file\r\nVERSION 1.5\r\nGROUP early\r\nANCHOR head.lwo\r\n";
    FcGIZFile m_giz;
};

TEST_F(GIZFileTest, ReadsGroupsAndTheirKeyFrames) {
    // An object before any group is dropped, and so is a line where GROUP is not the first word.
    // In the last key frame, oops reads as 0. Each frame is followed by a weight for each of the
    // two objects.
    ASSERT_TRUE(Load(m_header + "LOADOBJECT stray\nGROUP eyes\nnot a GROUP\n"
                                "GROUP mouth\nNUMOBJECTS 2\nLOADOBJECT smile\nLOADOBJECT frown\n"
                                "KEYFRAMES 2\n0 0 0 0 0\n1\n0\n30 1 0.5 oops -1\n0.25\n0.75\n"));
    EXPECT_EQ(m_giz.Version(), 1.5f);
    EXPECT_EQ(m_giz.Anchor(), "head.lwo");
    ASSERT_EQ(m_giz.GroupSize(), 2u);
    EXPECT_TRUE(m_giz.Group(0).objects.IsEmpty());

    const FcGIZFile::sGroup& mouth = m_giz.Group(1);
    EXPECT_EQ(mouth.name, "mouth");
    EXPECT_THAT(mouth.objects, ElementsAre("smile", "frown"));
    ASSERT_EQ(mouth.key_frames.Count(), 2u);
    const FcGIZFile::sKeyFrame& last = mouth.key_frames[1];
    EXPECT_EQ(last.frame, 30u);
    EXPECT_EQ(last.group, 1u);
    EXPECT_TRUE(last.flag);
    EXPECT_THAT(last.parameters, ElementsAre(0.5f, 0, -1));
    EXPECT_THAT(last.weights, ElementsAre(0.25f, 0.75f));

    // Asking for a group past the end creates empty ones up to it, so the size goes from 2 to 6.
    EXPECT_TRUE(m_giz.Group(5).name.IsEmpty());
    EXPECT_EQ(m_giz.GroupSize(), 6u);
}

TEST_F(GIZFileTest, HeaderWordsMustAllComeInOrder) {
    EXPECT_FALSE(Load("VERSION 1\nANCHOR a\n"));
    // The anchor is passed over in the search for the version, and none follows it. The load
    // fails, but the version read on the way stays.
    EXPECT_FALSE(Load("MORPHGIZMO\nANCHOR a\nVERSION 2\n"));
    EXPECT_EQ(m_giz.Version(), 2);
}

TEST_F(GIZFileTest, ObjectCountDropsOnlyTheNamesBeforeIt) {
    // The count cuts the list to its first name, dropping b, but does not limit what follows, so c
    // is still added.
    ASSERT_TRUE(Load(m_header + "GROUP g\nLOADOBJECT a\nLOADOBJECT b\nNUMOBJECTS 1\nLOADOBJECT c\n"));
    EXPECT_THAT(m_giz.Group(0).objects, ElementsAre("a", "c"));
}

TEST_F(GIZFileTest, CountsBeyondTheDataAreCutToIt) {
    ASSERT_TRUE(Load(m_header + "GROUP g\nNUMOBJECTS 2000000000\nLOADOBJECT a\nKEYFRAMES 2000000000\n7 0 0 0 0\n"));
    ASSERT_EQ(m_giz.Group(0).key_frames.Count(), 1u);
    // The data ends before the weights, so the one object's weight is 0.
    EXPECT_THAT(m_giz.Group(0).key_frames[0].weights, ElementsAre(0));
}

}  // namespace
