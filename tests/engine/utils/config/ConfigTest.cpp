/*
 * Saves and loads zelk.ini through the single FcConfig instance, with the static properties of a
 * small registered class as the settings. Loading fills both the instance's sections and those
 * static variables, so the fixture resets the variables before a test and the sections after it.
 * Tests that change settings as another process would, or that limit what the process may do, run
 * in a forked child and report through its exit code. The parent then looks at the file the child
 * left behind.
 */
#include <csignal>

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/utils/config/Config.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/object/Object.h"
#include "engine/utils/streams/DiskFile.h"
#include "tests/support/Files.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// A registered class whose static properties make up one section of the file.
class FcRadioSettings : public FcObject {
    ZELK_CLASS(FcRadioSettings, FcObject)

public:
    static inline int32_t m_volume = 0;
    static inline FcString m_station;
    static inline FcArray<int32_t> m_presets;
    // Belongs to an object and not to the class, so it is absent from the section that Save is
    // expected to write.
    int32_t m_channel = 0;
};

// The static properties are saved in the order given here: volume, station, presets.
ZELK_REGISTER(FcRadioSettings, StaticProperty("volume", &m_volume), Property("channel", &FcRadioSettings::m_channel),
              StaticProperty("station", &m_station), StaticProperty("presets", &m_presets));

class ConfigTest : public testing::Test {
protected:
    void SetUp() override {
        FcRadioSettings::m_volume = 3;
        FcRadioSettings::m_station = "Deep Space";
        FcRadioSettings::m_presets = {};
    }
    // Assigns the FcINIFile part alone, which drops the sections a test loaded without replacing
    // the shared instance.
    void TearDown() override { static_cast<FcINIFile&>(m_config) = m_before; }

    // Carriage returns are removed so that expectations can be written with plain line feeds.
    static std::string SavedText() {
        std::string text = ReadFile("zelk.ini");
        std::erase(text, '\r');
        return text;
    }

    FcConfig& m_config = FcConfig::Instance();
    // Copied from m_config, so it must be declared after it: members are initialised in order of
    // declaration.
    const FcINIFile m_before = m_config;
};

TEST_F(ConfigTest, MissingFileLeavesNoErrorBehind) {
    // Reading the last error also clears it, so the check below sees nothing older than the load.
    FDebugLastError();
    m_config.Load();
    EXPECT_EQ(FDebugLastError(), 0u);
    EXPECT_EQ(FcRadioSettings::m_volume, 3);
}

TEST_F(ConfigTest, SaveWritesClassesInPropertyOrderThenTheRestSorted) {
    WriteFile("zelk.ini",
              "[Zeta]\nk = 1\n[FcRadioSettings]\nvolume = 9\nstray = 1\n[Empty]\n"
              "[alpha]\nc = 1\nB[] = x y\nB[] = z\na = 2\n[Beta]\nk = 1\n");
    m_config.Load();
    EXPECT_EQ(FcRadioSettings::m_volume, 9);

    FcRadioSettings::m_volume = 11;
    ASSERT_TRUE(m_config.Save());

    const std::string text = SavedText();
    // Everything before this heading comes from registered classes, everything after it from
    // sections that were merely loaded.
    const size_t split = text.find(";\n; Other configuration data\n;\n\n");
    ASSERT_NE(split, std::string::npos);
    EXPECT_THAT(text.substr(0, split), HasSubstr("\n\n;\n; Class static properties\n;\n\n"));
    EXPECT_THAT(text.substr(0, split),
                HasSubstr("[FcRadioSettings]\nvolume = 11\nstation = \"Deep Space\"\npresets = \n\n"));
    // Sorting ignores case: alpha, Beta, Zeta, and B between a and c. Entries added with [] come
    // back numbered, and a value with a space gains quotes.
    EXPECT_THAT(text.substr(split), HasSubstr("[alpha]\na = 2\nB[0] = \"x y\"\nB[1] = z\nc = 1\n\n[Beta]\nk = 1\n\n"));
    EXPECT_THAT(text, testing::EndsWith("[Zeta]\nk = 1\n\n"));
    // A section without keys is not written back.
    EXPECT_THAT(text, Not(HasSubstr("Empty")));
}

TEST_F(ConfigTest, SettingSavedByOneProcessIsBackInAnother) {
    const auto change_and_save = [this] {
        FcRadioSettings::m_volume = 8;
        FcRadioSettings::m_station = "Outer Rim News";
        // Leaves the child at once, without running exit handlers or static destructors.
        std::_Exit(m_config.Save() ? 0 : 1);
    };
    ASSERT_EXIT(change_and_save(), testing::ExitedWithCode(0), "");
    // The child changed its own copy of the memory, so the new values can reach this process
    // through the file alone.
    ASSERT_EQ(FcRadioSettings::m_volume, 3);

    m_config.Load();
    EXPECT_EQ(FcRadioSettings::m_volume, 8);
    EXPECT_EQ(FcRadioSettings::m_station, "Outer Rim News");
}

TEST_F(ConfigTest, ArraySavedEmptyComesBackEmpty) {
    // Filled here in the parent, so the load must actively empty the array to pass; leaving it
    // untouched would keep 88 and 101.
    FcRadioSettings::m_presets = {88, 101};
    const auto empty_and_save = [this] {
        FcRadioSettings::m_presets = {};
        std::_Exit(m_config.Save() ? 0 : 1);
    };
    ASSERT_EXIT(empty_and_save(), testing::ExitedWithCode(0), "");

    m_config.Load();
    EXPECT_TRUE(FcRadioSettings::m_presets.IsEmpty());
    // A list written by hand still reads as it did.
    WriteFile("zelk.ini", "[FcRadioSettings]\npresets[] = 93\npresets[] = 97\n");
    // Forgets the entries of the first load, so that the second one starts from the handwritten
    // list alone.
    static_cast<FcINIFile&>(m_config) = FcINIFile();
    m_config.Load();
    EXPECT_EQ(FcRadioSettings::m_presets, (FcArray<int32_t>{93, 97}));
}

TEST_F(ConfigTest, FileThatCannotBeReadIsReportedAndKept) {
    WriteFile("zelk.ini", "[FcRadioSettings]\nvolume = 7\n");
    // Exit code 2 means the setup failed and 1 that the behaviour was wrong. The group is changed
    // before the user, because a process that has given up root may no longer change its group.
    // The directory is opened to everyone so that its permissions are not what stops the save.
    const auto load_and_save_as_one_who_may_not_read_it = [this] {
        if (chmod("zelk.ini", 0222) != 0 ||
            (geteuid() == 0 && (chmod(".", 0777) != 0 || setgid(65534) != 0 || setuid(65534) != 0)))
            std::_Exit(2);
        m_config.Load();
        // After a load that could not read the file, Save must refuse, or the defaults would
        // overwrite settings nobody has seen.
        std::_Exit(FcRadioSettings::m_volume == 3 && !m_config.Save() ? 0 : 1);
    };
    EXPECT_EXIT(load_and_save_as_one_who_may_not_read_it(), testing::ExitedWithCode(0),
                "zelk.ini cannot be read: every setting keeps its default, and the file is kept as it is");
    EXPECT_EQ(ReadFile("zelk.ini"), "[FcRadioSettings]\nvolume = 7\n");
}

TEST_F(ConfigTest, UnchangedSettingsLeaveTheFileAloneAndChangedOnesReplaceIt) {
    // The inode number tells a file left in place from one replaced by a new file, even when the
    // contents are equal.
    const auto file_number = [] {
        struct stat status {};
        return stat("zelk.ini", &status) == 0 ? status.st_ino : 0;
    };
    ASSERT_TRUE(m_config.Save());
    const std::string first = SavedText();
    const auto first_file = file_number();
    ASSERT_TRUE(m_config.Save());
    EXPECT_EQ(file_number(), first_file);
    EXPECT_EQ(SavedText(), first);

    // A file edited outside is put back to the settings; so is one that the settings outgrew, and one edited to
    // the same length.
    std::string same_length = ReadFile("zelk.ini");
    // Both strings are ten characters long, so the size of the file gives no hint of the edit.
    same_length.replace(same_length.find("volume = 3"), 10, "volume = 4");
    for (const std::string& edited : {std::string(), std::string("[FcRadioSettings]\nvolume = 4\n"), same_length}) {
        WriteFile("zelk.ini", edited);
        ASSERT_TRUE(m_config.Save());
        EXPECT_EQ(SavedText(), first) << edited;
    }
    // Compared with the file just before, since a number freed by a replaced file may come round again.
    const auto unchanged_file = file_number();
    FcRadioSettings::m_volume = 12;
    ASSERT_TRUE(m_config.Save());
    EXPECT_NE(file_number(), unchanged_file);
    EXPECT_THAT(SavedText(), HasSubstr("volume = 12\n"));
}

TEST_F(ConfigTest, FileThatCannotBeReadIsReplacedWithNoErrorLeftBehind) {
    WriteFile("zelk.ini", "old settings");
    // Unlike the unreadable file above, this one was never loaded in the test, and here Save is
    // expected to replace it.
    const auto save_as_one_who_may_only_write_it = [this] {
        // An administrator reads whatever the modes say, so the save runs as nobody in particular.
        if (chmod("zelk.ini", 0222) != 0 ||
            (geteuid() == 0 && (chmod(".", 0777) != 0 || setgid(65534) != 0 || setuid(65534) != 0)))
            std::_Exit(2);
        // Clears any earlier error, so that the exit code depends on what Save itself leaves.
        FDebugLastError();
        const bool saved = m_config.Save();
        std::_Exit(saved && FDebugLastError() == 0 ? 0 : 1);
    };
    EXPECT_EXIT(save_as_one_who_may_only_write_it(), testing::ExitedWithCode(0), "");
    EXPECT_THAT(SavedText(), HasSubstr("[FcRadioSettings]\nvolume = 3\n"));
}

TEST_F(ConfigTest, FailedWriteKeepsTheOldFile) {
    WriteFile("zelk.ini", "old settings");
    // Runs in a child because a lowered hard limit cannot be raised again without privilege. The
    // exit code is inverted: a save that succeeds is the failure here.
    const auto save_on_a_full_disk = [this] {
        const rlimit limit{.rlim_cur = 100, .rlim_max = 100};
        // Passing the size limit raises SIGXFSZ, which ends the process by default. Ignored, it
        // lets the write return an error that Save can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limit);
        std::_Exit(m_config.Save() ? 1 : 0);
    };
    EXPECT_EXIT(save_on_a_full_disk(), testing::ExitedWithCode(0), "");

    EXPECT_EQ(ReadFile("zelk.ini"), "old settings");
    // A failed save must not leave its partly written new file behind.
    EXPECT_FALSE(std::filesystem::exists("zelk.ini.new"));
}

TEST_F(ConfigTest, FileThatCannotBeOpenedForWritingIsLeftAlone) {
    WriteFile("zelk.ini", "old settings");
    FcDiskFile reader;
    // Holding the file open through this reader is enough to make Save return false.
    ASSERT_TRUE(reader.Open("zelk.ini", FiFile::kRead));

    EXPECT_FALSE(m_config.Save());
    EXPECT_EQ(ReadFile("zelk.ini"), "old settings");
}

}  // namespace
