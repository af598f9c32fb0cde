/*
 * Tests file access by names written in the Windows manner on a file system that tells upper from
 * lower case. Each test starts from the same small tree and checks either how a name is matched to
 * a real path or what a pattern lists. Later tests change the tree through the functions under
 * test and look at the result on disk.
 */
#include <gmock/gmock.h>
#include <utime.h>

#include "engine/utils/native/FileSystem.h"
#include "tests/support/Files.h"

namespace {

using FileSystem = FnFileSystemWin32;
using testing::ElementsAre;

class FileSystemTest : public testing::Test {
protected:
    // "Configs/old.ini" is a folder whose name looks like a file's, so file and folder searches
    // must tell them apart by kind.
    void SetUp() override {
        for (const char* name :
             {"Configs/b.ini", "Configs/C.INI", "Configs/a.ini", "Configs/readme", "Configs/old.ini/d.ini", "top.ini"})
            WriteFile(name, "");
    }
};

TEST_F(FileSystemTest, NamesMayUseEitherSlashAndAnyCase) {
    for (const char* name : {"Configs/a.ini", "configs\\c.ini", "./CONFIGS//old.ini/", "configs/?.ini", "conf*"})
        EXPECT_TRUE(FileSystem::Exists(name)) << name;
    for (const char* name : {"", "configs/z.ini", "configs/*.txt", "top.ini/a", "missing/*"})
        EXPECT_FALSE(FileSystem::Exists(name)) << name;
    EXPECT_TRUE(FileSystem::Exists(FileSystem::CurrentDirectory() + "\\TOP.ini"));
}

TEST_F(FileSystemTest, ExactNameWinsOverOneInAnotherCase) {
    WriteFile("Configs/A.ini", "");
    EXPECT_EQ(FileSystem::NativePath("configs\\a.ini"), "Configs/a.ini");
    // Parts that do not exist keep the spelling they were given; only "configs" is matched to the
    // real folder.
    EXPECT_EQ(FileSystem::NativePath("configs\\New\\File"), "Configs/New/File");
}

TEST_F(FileSystemTest, FilesAreListedInOrderBehindThePatternsOwnFolder) {
    // The order ignores case: by byte value "C.INI" would come first. The folder old.ini matches
    // the pattern but is left out.
    EXPECT_THAT(FileSystem::FindFiles("configs\\*.ini"),
                ElementsAre("configs\\a.ini", "configs\\b.ini", "configs\\C.INI"));
    // As on Windows, *.* also matches a name without a dot.
    EXPECT_THAT(FileSystem::FindFiles("Configs/*.*"), testing::Contains("Configs/readme"));
    EXPECT_THAT(FileSystem::DirectoryContents(), ElementsAre("top.ini"));
}

TEST_F(FileSystemTest, RecursionEntersSubfoldersButNotLinks) {
    // The link leads back to the parent folder, so a search that followed it would meet the same
    // files again.
    std::filesystem::create_directory_symlink("..", "Configs/loop");
    EXPECT_THAT(FileSystem::FindFiles("*.ini", true), ElementsAre("top.ini", "a.ini", "b.ini", "C.INI", "d.ini"));
    EXPECT_THAT(FileSystem::FindDirectories("*.ini", true),
                ElementsAre(FileSystem::CurrentDirectory() + "/Configs/old.ini"));
}

TEST_F(FileSystemTest, FoldersAreListedByFullPath) {
    const FcString here = FileSystem::CurrentDirectory();
    EXPECT_THAT(FileSystem::FindDirectories("*"), ElementsAre(here + "/Configs"));
    ASSERT_TRUE(FileSystem::SetCurrentDirectory("configs"));
    EXPECT_THAT(FileSystem::FindDirectories("*"), ElementsAre(here + "/Configs/old.ini"));
}

TEST_F(FileSystemTest, CreatesRenamesAndDeletes) {
    EXPECT_TRUE(FileSystem::CreateDirectory("Saves"));
    // Creation fails because "saves" already matches the folder "Saves".
    EXPECT_FALSE(FileSystem::CreateDirectory("saves"));
    EXPECT_TRUE(FileSystem::RenameFile("TOP.INI", "saves\\moved"));
    EXPECT_TRUE(std::filesystem::exists("Saves/moved"));

    // The folder still holds the moved file, and only an empty one can be deleted.
    EXPECT_FALSE(FileSystem::DeleteDirectory("saves"));
    EXPECT_TRUE(FileSystem::DeleteFile("saves/Moved"));
    EXPECT_TRUE(FileSystem::DeleteDirectory("saves"));
}

TEST_F(FileSystemTest, FileTimeIsTheLastWrite) {
    // The access time is set to 0 so that it cannot be mistaken for the write time.
    const utimbuf times{.actime = 0, .modtime = 1'000'003'661};
    ASSERT_EQ(utime("top.ini", &times), 0);
    EXPECT_EQ(FileSystem::FileTime("top.ini"), 1'000'000'000u);
    EXPECT_EQ(FileSystem::FileTime("missing"), 0u);
}

}  // namespace
