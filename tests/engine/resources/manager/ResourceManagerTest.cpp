/*
 * Checks how the resource manager loads, shares, purges and remembers resources, using a small
 * text resource, Note, that is registered here under the type "note". Requests go through the
 * fixture's Load to the one manager, which finds a file, lets Note read it and keeps the result
 * until a purge. Several tests change the files between a purge and a second load, so the text
 * that comes back tells whether the manager searched again or used a remembered place. What counts
 * as held is decided by FcPtr, since the plain pointers from Load hold nothing.
 */
#include "engine/resources/Errors.h"
#include "engine/resources/media/Bitmap.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/memory/NewHandler.h"
#include "engine/utils/streams/TextFile.h"
#include "tests/support/Resources.h"
#include "tests/support/TraceCapture.h"
#include "tools/writers/ZipWriter.h"

namespace {

/// A resource that keeps its file's text.
class Note : public FiResource {
    ZELK_CLASS(Note, FiResource)

public:
    // An empty file makes the load fail, which is how the tests get a file that is found but
    // damaged.
    bool Load(FiFile* stream) override {
        // The hook is taken out before it is called, so a Note loaded from inside it does not run
        // it a second time.
        if (const auto interruption = std::exchange(m_during_next_load, nullptr))
            interruption();
        return FcTextFile(stream).ReadString(m_text) && !m_text.IsEmpty();
    }
    void Default() override { m_text = "built in"; }

    static inline std::function<void()> m_during_next_load;

    FcString m_text;
    // Holding another Note from within a Note lets a test build a chain in which each one keeps
    // the next alive.
    FcPtr<Note> m_p_attachment;
};

ZELK_REGISTER(Note, Property("text", &Note::m_text));
// The extensions are tried in the order given and without regard to case. The empty entry in front
// does no harm: files ending in .txt and .note are both found below.
ZELK_RESOURCE_TYPE(Note, "note", ";TXT;note");

class ResourceManagerTest : public ResourceTest {
protected:
    // The pointer that comes back does not hold the resource, so it is good only until a purge. A
    // test that needs the resource longer puts it in an FcPtr.
    static Note* Load(const FcString& path) { return Resources().Load<Note>("note:" + path); }
};

TEST_F(ResourceManagerTest, EqualRequestsShareOneResource) {
    WriteFile("notes/a.txt", "hello");
    const Note* note = Load("\\Notes\\A");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->m_text, "hello");
    EXPECT_EQ(note->Name(), "note:/notes/a");
    EXPECT_EQ(Load("/notes/a"), note);
    EXPECT_EQ(note->ReferenceCount(), 0u);
    // The resource exists but is a Note, and asking for it as a bitmap gives null.
    EXPECT_EQ(Resources().Load<FcBitmap>("note:/notes/a"), nullptr);
}

TEST_F(ResourceManagerTest, MissingFileFallsBackOnTheFoldersDefaultAndThenOnTheClass) {
    WriteFile("notes/default.note", "folder");
    WriteFile("notes/unreadable.txt", "");
    EXPECT_EQ(Load("/notes/missing")->m_text, "folder");
    EXPECT_EQ(Load("/notes/missing")->Name(), "note:/notes/missing");
    // A file that was found but could not be read goes straight to the class's own default. The
    // folder's default file stands in only when no file is found.
    EXPECT_EQ(Load("/notes/unreadable")->m_text, "built in");
    EXPECT_EQ(Load("/elsewhere/missing")->m_text, "built in");
}

TEST_F(ResourceManagerTest, WhatIsMissingOrDamagedIsNamedInTheLog) {
    WriteFile("notes/default.note", "folder");
    WriteFile("notes/unreadable.txt", "");
    WriteFile("notes/fine.txt", "fine");
    const TraceCapture trace(kTraceWarning);
    Load("/notes/missing");
    Load("/notes/unreadable");
    Load("/notes/fine");
    EXPECT_THAT(trace.Text(), testing::HasSubstr("\"note:/notes/missing\" not found"));
    EXPECT_THAT(trace.Text(), testing::HasSubstr("\"note:/notes/unreadable\" is damaged"));
    EXPECT_THAT(trace.Text(), testing::Not(testing::HasSubstr("fine")));
}

TEST_F(ResourceManagerTest, RequestThatNamesNoResourceClassIsAnError) {
    // A registration lasts as long as its Registrar. The "unloaded" one ends with its block, and
    // its name goes with it, so the lookup below must answer as for a type that was never there.
    const FcResourceManager::Registrar plain(FcObject::StaticClassID(), "plain", "txt");
    const FcResourceManager::Registrar abstract(FiResource::StaticClassID(), "abstract", "txt");
    { const FcResourceManager::Registrar unloaded(Note::StaticClassID(), FcString("unloaded").CString(), "txt"); }

    const std::pair<const char*, uint32_t> cases[] = {
        {"note:/*", ResourceError::kBadRequest},         {"note: ", ResourceError::kBadRequest},
        {"ini:/x", ResourceError::kUnknownType},         {"unloaded:/x", ResourceError::kUnknownType},
        {"plain:/x", ResourceError::kNotAResourceClass},
    };
    for (const auto& [request, error] : cases) {
        EXPECT_EQ(Resources().Load(request), nullptr);
        EXPECT_EQ(FDebugLastError(), error) << request;
    }
    // Kept out of the table because only the null result is checked here, not an error code.
    EXPECT_EQ(Resources().Load("abstract:/x"), nullptr);
}

TEST_F(ResourceManagerTest, OnlyResourcesThatNobodyHoldsArePurged) {
    FcPtr<Note> held = Load("/held");
    const uint32_t id = held->ID();
    EXPECT_FALSE(Resources().PurgeResource("note:/held"));
    Resources().Purge();
    EXPECT_TRUE(FObjectExists(id));

    held = nullptr;
    // The request is brought to its one spelling first, so the capitals still name the same
    // resource.
    EXPECT_TRUE(Resources().PurgeResource("NOTE:/held"));
    EXPECT_FALSE(FObjectExists(id));
    EXPECT_FALSE(Resources().PurgeResource("note:/held"));
}

TEST_F(ResourceManagerTest, PurgeFollowsWhatThePurgedHeld) {
    Note* last = Load("/first");
    // The chain runs from first through z, b, y and c. In neither direction of the alphabet does
    // one pass meet them all after their holders, so the purge has to go on until nothing more
    // comes free.
    for (const char* path : {"/z", "/b", "/y", "/c"}) {
        last->m_p_attachment = Load(path);
        last = last->m_p_attachment.Get();
    }
    const uint32_t id = last->ID();
    Resources().PurgeUnreferencedResources();
    EXPECT_FALSE(FObjectExists(id));
}

TEST_F(ResourceManagerTest, TheLast31PurgedReloadWithoutASearch) {
    std::vector<FtZipMember> members;
    for (int index = 0; index < 40; ++index)
        members.push_back({std::to_string(index) + ".txt", "old"});
    WriteFile("notes.zip", FWriteZip(members));
    // Each note is loaded and purged by itself, so the order of purging is known. Of the 40, the
    // last 31 are 9 to 39, and 8 is the newest one that has been forgotten.
    for (int index = 0; index < 40; ++index) {
        const FcString request = FcString::Formatted("note:/notes/%d", index);
        Resources().Preload(request);
        ASSERT_TRUE(Resources().PurgeResource(request));
    }

    // No note is left to purge, but a purge also closes open archives, so a remembered place must
    // be enough to open the zip again.
    Resources().Purge();
    WriteFile("notes/8.txt", "new");
    WriteFile("notes/9.txt", "new");
    // A loose file comes before one in an archive, so a fresh search finds the new text. Note 9
    // still gives the old one, as its remembered place is used without looking.
    EXPECT_EQ(Load("/notes/8")->m_text, "new");
    EXPECT_EQ(Load("/notes/9")->m_text, "old");
}

TEST_F(ResourceManagerTest, PurgeRemembersThatTheDefaultFileStoodIn) {
    WriteFile("notes/default.txt", "default");
    Load("/notes/late");
    // There is no default file at the root, so no file stood in for this one and there is no place
    // to remember. It is searched for again and gets its own file.
    Load("/fileless");
    Resources().Purge();

    WriteFile("notes/late.txt", "own");
    WriteFile("fileless.txt", "own");
    EXPECT_EQ(Load("/notes/late")->m_text, "default");
    EXPECT_EQ(Load("/fileless")->m_text, "own");
}

TEST_F(ResourceManagerTest, AssigningToAHeldResourceKeepsItHeld) {
    // If the assignment copied the reference count of the temporary bitmap, the held one would
    // seem free and the purge would delete it.
    const FcPtr<FcBitmap> held = Resources().Load<FcBitmap>("bitmap:/held");
    *held = FcBitmap();
    EXPECT_FALSE(Resources().PurgeResource("bitmap:/held"));
}

TEST_F(ResourceManagerTest, StartsAfreshAfterTerminate) {
    // The manager is already running when a test begins, so a second start is refused.
    EXPECT_FALSE(Resources().Initialise());
    WriteFile("default.txt", "default");
    const FcPtr<Note> held = Load("/held");
    Load("/dropped");
    EXPECT_TRUE(Resources().Terminate());
    EXPECT_FALSE(Resources().Terminate());
    EXPECT_FALSE(Resources().PurgeResource("note:/dropped"));

    WriteFile("dropped.txt", "again");
    ASSERT_TRUE(Resources().Initialise());
    EXPECT_EQ(Load("/dropped")->m_text, "again");
    // A resource that was held through the end is known again after the restart, and is not loaded
    // a second time.
    EXPECT_EQ(Load("/held"), held.Get());
}

TEST_F(ResourceManagerTest, TheGenerationChangesWithTheRootsAndTheStartButNotWithLoadsAndPurges) {
    // Only a difference is looked for, so the generation may move by any amount.
    const auto changes = [](const std::function<void()>& act) {
        const uint32_t before = Resources().Generation();
        act();
        return Resources().Generation() != before;
    };
    EXPECT_FALSE(changes([] { Load("/a"); }));
    EXPECT_FALSE(changes([] { Resources().Purge(); }));
    EXPECT_TRUE(changes([] { Resources().AddSearchPath("mod"); }));
    EXPECT_FALSE(changes([] { Resources().AddSearchPath("mod"); }));  // it is there already
    EXPECT_TRUE(changes([] { Resources().RemoveSearchPath("mod"); }));
    EXPECT_FALSE(changes([] { Resources().RemoveSearchPath("mod"); }));
    EXPECT_TRUE(changes([] { Resources().OnPropertiesChanged(); }));
    EXPECT_TRUE(changes([] { Resources().Terminate(); }));
    EXPECT_TRUE(changes([] { Resources().Initialise(); }));
}

TEST_F(ResourceManagerTest, TerminateKeepsWhatEarlierPurgesRememberedAndAddsNothing) {
    WriteFile("notes/purged.txt", "first root");
    WriteFile("notes/ended.txt", "first root");
    Load("/notes/purged");
    ASSERT_TRUE(Resources().PurgeResource("note:/notes/purged"));
    Load("/notes/ended");
    ASSERT_TRUE(Resources().Terminate());

    ASSERT_TRUE(Resources().Initialise());
    // An added root comes before the first one, so a fresh search would now find the mod files.
    // Only the note that was purged before the end keeps its old place; the one that Terminate
    // itself let go is searched for anew.
    WriteFile("mod/notes/purged.txt", "mod");
    WriteFile("mod/notes/ended.txt", "mod");
    Resources().AddSearchPath("mod");
    EXPECT_EQ(Load("/notes/purged")->m_text, "first root");
    EXPECT_EQ(Load("/notes/ended")->m_text, "mod");
}

TEST_F(ResourceManagerTest, LoadSurvivesAFrameThatPurgesAndLoadsTheSameResource) {
    WriteFile("a.txt", "hello");
    FcPtr<Note> inner;
    // This runs while the outer load is still reading. It purges and then loads the same note in
    // full, so the outer load has to hand back that note and not a second one of the same name.
    Note::m_during_next_load = [&inner] {
        Resources().Purge();
        inner = Load("/a");
    };
    const Note* outer = Load("/a");
    EXPECT_EQ(outer, inner.Get());
    EXPECT_EQ(outer->m_text, "hello");
}

TEST_F(ResourceManagerTest, RunningOutOfMemoryPurges) {
    const uint32_t id = Load("/a")->ID();
    FcNewHandler::Begin(false);
    // The handler is called directly, as a failed allocation would do, so that memory need not
    // really run out.
    FcNewHandler::Handler();
    FcNewHandler::End();
    EXPECT_FALSE(FObjectExists(id));
}

TEST_F(ResourceManagerTest, ObjectIsCreatedFromItsTemplate) {
    WriteFile("note.ini", "[Class]\nname = Note\n[Properties]\ntext = hello\n");
    const std::unique_ptr<Note> note = FCast<Note>(FcObject::Create("ini:/note"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->m_text, "hello");

    WriteFile("nameless.ini", "[Properties]\ntext = hello\n");
    WriteFile("unknown.ini", "[Class]\nname = Memo\n");
    WriteFile("abstract.ini", "[Class]\nname = FiResource\n");
    // In order: no template file, a template without a class name, a class that does not exist,
    // and one that cannot be created.
    for (const char* request : {"ini:/missing", "ini:/nameless", "ini:/unknown", "ini:/abstract"})
        EXPECT_EQ(FcObject::Create(request), nullptr) << request;
}

}  // namespace
