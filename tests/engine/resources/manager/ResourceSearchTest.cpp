/*
 * Checks how a request becomes a file: its one spelling, the roots and archives that are searched,
 * and which place wins when several have the file. Contents asks the manager for a file and reads
 * it whole, so most tests only lay out files and compare text. Roots are added and removed while a
 * test runs, and the answer has to follow at once. The last tests look at side effects, namely
 * error codes, open files and the access log.
 */
#include <filesystem>

#include "engine/resources/Errors.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/object/Value.h"
#include "engine/utils/streams/LZOFile.h"
#include "tests/support/OutsideTool.h"
#include "tests/support/Resources.h"
#include "tests/support/TextStreams.h"
#include "tools/writers/ZipWriter.h"

namespace {

const std::string kText(500, 'x');

class ResourceSearchTest : public ResourceTest {
protected:
    static std::optional<std::string> Contents(const FcString& request) {
        const std::unique_ptr<FiFile> file = Resources().FindFile(request);
        if (!file)
            return std::nullopt;
        std::string contents(file->Size(), '\0');
        file->Read(contents.data(), file->Size());
        return contents;
    }

    // The single member is passed as a span of one, so no list has to be built.
    static void WriteZip(const std::string& path, const FtZipMember& member) {
        WriteFile(path, FWriteZip({&member, 1}));
    }

    static void WriteLZO(const std::string& path, const std::string& contents) {
        // Writing an empty file first means that the path exists, folders included, before
        // Compress is given it.
        WriteFile(path, "");
        const TextSource source(contents);
        ASSERT_TRUE(FcLZOFile(source).Compress(path.c_str()));
    }
};

TEST_F(ResourceSearchTest, RequestsHaveOneSpelling) {
    // Bars and backslashes become slashes, capitals are lowered, spaces go, and a second colon
    // ends the request. Dots and double slashes are kept. Wildcards, an empty path and an empty
    // type are refused.
    const std::pair<const char*, const char*> cases[] = {
        {"Texture:\\Images\\GUI\\gui", "texture:/images/gui/gui"},
        {"texture|images|gui", "texture:images/gui"},
        {"my type:/my images/a b", "my type:/myimages/ab"},
        {"a:b:c", "a:b"},
        {"ini:/a/..//b.c", "ini:/a/..//b.c"},
        {"texture:/a?b", "untouched"},
        {"texture:/*", "untouched"},
        {"texture:", "untouched"},
        {":/a", "untouched"},
    };
    for (const auto& [request, expected] : cases) {
        // The marker shows that a refused request leaves the output as it was.
        FcString normalised = "untouched";
        const bool accepted = FcResourceManager::NormaliseRequest(request, normalised);
        EXPECT_EQ(normalised, expected);
        EXPECT_EQ(accepted, normalised != "untouched") << request;
    }
    EXPECT_EQ(FcResourceManager::Type("INI|x"), "ini");
    EXPECT_EQ(FcResourceManager::Type("ini"), "");
}

TEST_F(ResourceSearchTest, OneTreeReadsTheSameLooseZippedAndCompressed) {
    WriteFile("loose/Sims/Ships/Skua.INI", kText);
    WriteLZO("packed/Sims/Ships/Skua.INI.lzo", kText);
    // The same tree is packed at three depths: "whole" is an archive in place of the root itself,
    // "upper" has one for its first folder and "lower" one for its second.
    RunTool(
        "mkdir -p upper lower/sims && cd loose && zip -qr ../whole.zip . && cd Sims && "
        "zip -qr ../../upper/Sims.zip . && cd Ships && zip -qr ../../../lower/sims/ships.zip .");

    for (const char* root : {"loose", "packed", "whole", "upper", "lower"}) {
        Resources().AddSearchPath(root);
        EXPECT_EQ(Contents("ini:/sims/ships/skua"), kText) << root;
        // Each root is taken away again, so a later pass cannot succeed with a file from an
        // earlier one.
        Resources().RemoveSearchPath(root);
        EXPECT_EQ(Contents("ini:/sims/ships/skua"), std::nullopt) << root;
    }
}

TEST_F(ResourceSearchTest, EachPlaceOverridesTheOneBefore) {
    // Asked again after each new file without a purge between, so the answer must not be kept from
    // the time before. The files are added from the weakest place to the strongest.
    const auto found = [] { return Contents("bitmap:/a/b/x"); };
    WriteZip("a.zip", {"b/x.iff", "outer archive"});
    EXPECT_EQ(found(), "outer archive");
    // This wins although its extension is the second choice, so the nearer archive counts for more
    // than the order of extensions.
    WriteZip("a/b.zip", {"x.lbm", "inner archive"});
    EXPECT_EQ(found(), "inner archive");
    WriteFile("a/b/x.lbm", "second extension");
    EXPECT_EQ(found(), "second extension");
    WriteFile("a/b/x.iff", "first extension");
    EXPECT_EQ(found(), "first extension");
    WriteLZO("a/b/x.iff.lzo", kText);
    EXPECT_EQ(found(), kText);

    WriteZip("patch.zip", {"a/b/x.lbm", "configured root"});
    // The root is named without its extension, and patch.zip is found for it.
    Resources().SetProperty("search_paths[0]", FcString("patch"));
    EXPECT_EQ(found(), "configured root");
    WriteFile("mod/a/b/x.lbm", "added root");
    Resources().AddSearchPath("mod");
    EXPECT_EQ(found(), "added root");

    // Reading the properties again drops the root added by hand, while the one from the properties
    // stays.
    Resources().OnPropertiesChanged();
    EXPECT_EQ(found(), "configured root");
}

TEST_F(ResourceSearchTest, NoRequestLeavesItsRoot) {
    WriteFile("secret.ini", "secret");
    WriteZip("vault.zip", {"secret.ini", "secret"});
    WriteFile("game/data/x.ini", "inside");
    WriteFile("mod2/secret.ini", "secret");
    std::filesystem::create_directory("mod");
    // From here the root is the game folder, and the secret files lie one level above it.
    std::filesystem::current_path("game");
    Resources().AddSearchPath("../mod");

    // The request with a space between the dots turns into a real ".." once spaces are taken out,
    // so the check has to come after that. Without a slash after the colon, "2/secret" put
    // straight behind the root ../mod would name the mod2 folder.
    for (const char* request : {"ini:/../secret", "ini:\\data\\..\\..\\secret", "ini:/. ./secret", "ini:./secret",
                                "ini:/../vault/secret", "ini:2/secret", "/secret.ini:/."}) {
        EXPECT_EQ(Contents(request), std::nullopt) << request;
    }
    EXPECT_FALSE(Resources().Exists("ini:/../secret"));
    // Going up is allowed as long as the path stays within its root.
    EXPECT_EQ(Contents("ini:/data/../data/x"), "inside");
}

TEST_F(ResourceSearchTest, ExistsSeesAnyExtensionButNoArchive) {
    WriteFile("data/x.txt", "");
    WriteZip("data.zip", {"y.ini", "1"});
    EXPECT_TRUE(Resources().Exists("ini:/data/x"));
    EXPECT_FALSE(Resources().Exists("ini:/data/y"));
    EXPECT_EQ(Resources().FindFullFilename("/data/x.txt"), "./data/x.txt");
}

TEST_F(ResourceSearchTest, OnlyABadRequestIsAnError) {
    // Takes away any error left from before, so that the 0 below speaks for the missing file
    // alone.
    FDebugLastError();
    EXPECT_EQ(Contents("ini:/missing"), std::nullopt);
    EXPECT_EQ(FDebugLastError(), 0u);
    EXPECT_EQ(Contents("bad?name"), std::nullopt);
    EXPECT_EQ(FDebugLastError(), ResourceError::kBadRequest);
}

TEST_F(ResourceSearchTest, DamagedFilesAreNotHandedOut) {
    WriteFile("x.ini.lzo", "no");
    WriteFile("data.zip", "not an archive");
    EXPECT_EQ(Contents("ini:/x"), std::nullopt);
    EXPECT_EQ(Contents("ini:/data/x"), std::nullopt);
}

TEST_F(ResourceSearchTest, ArchiveStaysOpenUntilAPurge) {
    // Going through the directory opens a descriptor of its own, but that is in every count and
    // drops out of the comparison. The path exists on Linux.
    const auto descriptors = [] { return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}); };
    WriteZip("data.zip", {"x.ini", "1"});
    const auto before = descriptors();
    EXPECT_EQ(Contents("ini:/data/x"), "1");
    EXPECT_EQ(Contents("ini:/data/x"), "1");
    // Two reads have added just one descriptor, so the second used the archive that the first had
    // opened.
    EXPECT_EQ(descriptors(), before + 1);
    Resources().Purge();
    EXPECT_EQ(descriptors(), before);
}

TEST_F(ResourceSearchTest, AccessLogListsEachFileOnce) {
    WriteLZO("loose/x.ini.lzo", kText);
    WriteZip("data.zip", {"deep/y.ini", "1"});
    Resources().SetProperty("generate_access_log", true);
    for (const char* request : {"ini:/loose/x", "ini:/data/deep/y", "ini:/missing", "ini:/loose/x"})
        Contents(request);
    // The log is read after the manager has ended. Packed files appear in it under the names they
    // would have as loose files, and the missing one does not appear.
    Resources().Terminate();
    EXPECT_EQ(ReadFile("access.log"), "./loose/x.ini\r\n./data/deep/y.ini\r\n");
}

}  // namespace
