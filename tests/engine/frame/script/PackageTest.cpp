/*
 * Checks how script packages are read, linked, shared and unloaded. The tests write a package as
 * raw bytes, through FcByteWriter or with the assembler, then load it with FcPackage::Load or by
 * calling one of its functions. Loading also links: imported packages are loaded in turn and the
 * results are patched into the bytecode. The outcome is read from the patched bytes, the last
 * error, the trace or what the Probe natives recorded. A loaded package is found again by name, so
 * a test that rewrites a file needs the earlier package gone first.
 */
#include <filesystem>

#include "engine/frame/script/Errors.h"
#include "tests/engine/frame/script/ScriptTest.h"

namespace {

using namespace std::string_view_literals;

class PackageTest : public ScriptTest {
protected:
    /// Loads a package without keeping the reference.
    static FcPackage* Find(const FcString& name) {
        // The reference goes back at once, yet callers still compare and read through the pointer.
        // That works because a loaded package stays in memory with a count of zero until something
        // unloads it.
        FcPackage* package = FcPackage::Load(name);
        if (package)
            package->Release();
        return package;
    }

    static uint32_t LoadError(const FcString& name) {
        // The load must come first, since it sets the error that is read next.
        EXPECT_EQ(Find(name), nullptr);
        return FDebugLastError();
    }

    // Looks among the existing instances, so asking does not itself load the package.
    static bool IsLoaded(const FcString& name) { return FcPackage::StaticClass()->FindInstance(name, false); }

    /// The file of a package "bad": a sound header and whatever `write` adds.
    static FtBytes Bad(const std::function<void(FcByteWriter&)>& write) {
        // The form stays open while `write` runs, so its chunks land inside. The last EndChunk
        // closes the form itself.
        FcByteWriter file;
        file.BeginForm("PKG ").BeginChunk("PKHD").CString("bad").U32(2).EndChunk();
        write(file);
        return file.EndChunk().Bytes();
    }
};

// Chunk sizes leave out the pad byte after an odd chunk: CODE holds a 4-byte count and 19 bytes of
// code, 23 or 0x17 in all, and then one zero. Numbers in chunks are big-endian, operands in the
// code little-endian. CODE stands before the header and the imports, so fixups cannot rely on
// chunk order.
TEST_F(PackageTest, LoadsAndLinksAFileWrittenByHand) {
    // clang-format off
    WriteFile("hand.pkg",
              "FORM\0\0\0\0PKG "
              "CODE\0\0\0\x17" "\0\0\0\x13" "\x3E\1\0\0\0" "\x15????????\1\0\0\0" "\x12" "\0"
              "JUNK\0\0\0\1" "?\0"
              "PKHD\0\0\0\x09" "hand\0" "\0\0\0\2" "\0"
              "ITAB\0\0\0\4" "\0\0\0\1"
              "PIMP\0\0\0\x0E" "Probe\0" "\0\0\0\1" "\0\0\0\0"
              "FIMP\0\0\0\x0C" "Say\0" "\0\0\0\1" "\0\0\0\5"
              "ETAB\0\0\0\4" "\0\0\0\2"
              "FEXP\0\0\0\x08" "Run\0" "\0\0\0\x12"
              "FEXP\0\0\0\x08" "Run\0" "\0\0\0\0"
              "STAB\0\0\0\x0A" "\0\0\0\2" "no\0" "hi\0"sv);
    // clang-format on

    EXPECT_TRUE(Engine().CallFunction("HAND.Run"));
    // Run is exported twice, at 18 and then at 0. The text can only come from the code at 0, so
    // the later entry wins. Literals count from 0, which makes literal 1 "hi".
    EXPECT_THAT(probe.texts, ElementsAre("hi"));

    const FcPackage& package = *Find("Hand");
    // The fixup at offset 5 turned opcode 0x15 into 0x16 and replaced the eight placeholder bytes
    // with dependency 0 and native 1.
    EXPECT_EQ(FtBytes(package.Bytecode() + 5, package.Bytecode() + 14), (FtBytes{0x16, 0, 0, 0, 0, 1, 0, 0, 0}));
    // With two literals, 2 is the first index past the end, and it reads as an empty string.
    EXPECT_EQ(package.StringLiteral(2), "");
}

TEST_F(PackageTest, StaysLoadedAndCountsItsUsers) {
    WriteFile("packages/bad.pkg", Bad([](FcByteWriter&) {}));
    FcPackage* package = FcPackage::Load("BAD");
    ASSERT_NE(package, nullptr);
    // Package names ignore case in a request, so both spellings reach one shared object, and each
    // Load adds a reference.
    EXPECT_EQ(FcPackage::Load("bad"), package);
    EXPECT_EQ(package->ReferenceCount(), 2u);

    package->Release();
    package->Release();
    // The count is now zero, and a purge of unreferenced objects must still leave the package
    // loaded.
    FcPackage::PurgeUnreferenced();
    EXPECT_TRUE(IsLoaded("bad"));
}

TEST_F(PackageTest, ImportOfFunctionsAndObjectsTakesTwoDependencySlots) {
    WritePackage("library", "export F ret");
    // A call takes 13 bytes: an opcode, two 4-byte indices and the argument count. The second call
    // therefore starts at 13 with its dependency index at 14, and the bare word that the type
    // import patches lies at 26.
    FcPackageWriter package = AssemblePackage("app", "call library.F 0  call Probe.Say 0  word 0  call App.Own 0");
    package.Import("library").objects["any.FcScriptSet"] = {26};
    WritePackage(package);

    const FcPackage* app = Find("app");
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->Dependency(0), Find("library"));
    EXPECT_EQ(app->Dependency(1), Find("library"));
    EXPECT_EQ(app->Dependency(2), Find("probe"));
    EXPECT_EQ(app->Dependency(3), nullptr);
    // Probe comes after the two slots of the library, so the call to it is patched with 2.
    EXPECT_EQ(app->Bytecode()[14], 2);
    EXPECT_EQ(app->Bytecode()[26], 3);
}

TEST_F(PackageTest, RefusesABadFileWithItsCode) {
    // The 16 bytes of code set the limits for the fixup offsets in the table below.
    const auto with_import = [](FcPackageWriter::sImport record) {
        return FcPackageWriter{.name = "bad", .imports = {record}, .code = FtBytes(16)}.Bytes();
    };
    // Claims `count` entries but supplies just the two bytes of "x" and its terminator.
    const auto with_count = [](const char* chunk, int32_t count) {
        return Bad([=](FcByteWriter& file) { file.BeginChunk(chunk).U32(count).CString("x").EndChunk(); });
    };
    const auto with_only = [](const char* form, const char* chunk) {
        return FcByteWriter().BeginForm(form).BeginChunk(chunk).CString("bad").EndChunk().EndChunk().Bytes();
    };

    using namespace ScriptError;
    // A call fixup needs 13 bytes and a type fixup 4. In 16 bytes of code the last places that fit
    // are 3 and 12, while 4 and 13 end at 17. The rows with unknown names use 3 and 12, so they
    // pass the range check and fail on the name. Function and type names are case-sensitive, and
    // the header must hold the package name in lower case.
    const std::tuple<const char*, FtBytes, uint32_t> cases[] = {
        {"other form", with_only("FONT", "PKHD"), kNotAPackage},
        {"no header", with_only("PKG ", "JUNK"), kCorruptPackage},
        {"no version", with_only("PKG ", "PKHD"), kVersionTooOld},
        {"version 1", FcPackageWriter{"bad", 1}.Bytes(), kVersionTooOld},
        {"version 4", FcPackageWriter{"bad", 4}.Bytes(), kVersionTooNew},
        {"capitals", FcPackageWriter{"Bad"}.Bytes(), kWrongPackageName},
        {"missing import", with_count("ITAB", 1), kCorruptPackage},
        {"missing export", with_count("ETAB", INT32_MAX), kCorruptPackage},
        {"negative count", with_count("ETAB", -1), kCorruptPackage},
        {"missing literal", with_count("STAB", 2), kCorruptPackage},
        {"missing code", with_count("CODE", 3), kCorruptPackage},
        {"negative code size", with_count("CODE", -1), kCorruptPackage},
        {"nameless import", with_import({""}), kCorruptPackage},
        {"call past the end", with_import({"Probe", {{"Say", {4}}}}), kCorruptPackage},
        {"negative fixup", with_import({"Probe", {{"Say", {UINT32_MAX}}}}), kCorruptPackage},
        {"type past the end", with_import({"__system", {}, {{"FcScriptSet", {13}}}}), kCorruptPackage},
        {"unknown package", with_import({"Nowhere", {{"Say", {3}}}}), kDependencyFailed},
        {"unknown function", with_import({"Probe", {{"say", {3}}}}), kFunctionNotExported},
        {"unknown type", with_import({"__system", {}, {{"fcscriptset", {12}}}}), kNotAScriptObject},
    };
    for (const auto& [fault, bytes, code] : cases) {
        // The cases can share one name because a refused package is not kept. Otherwise Load would
        // hand back the earlier one and never read the new file.
        WriteFile("packages/bad.pkg", bytes);
        EXPECT_EQ(LoadError("bad"), code) << fault;
    }
}

TEST_F(PackageTest, TruncatedFileNeverRuns) {
    const FtBytes whole = AssemblePackage("cut", R"(export Main newstr "x" call Probe.Say 1 halt nop)").Bytes();
    // Tries each proper prefix, from the empty file to one byte short.
    for (size_t size = 0; size < whole.size(); ++size) {
        WriteFile("packages/cut.pkg", std::span(whole).first(size));
        EXPECT_FALSE(Engine().CallFunction("cut.Main")) << size;
        // A prefix that did load would stay loaded and hide the next, longer file.
        FcPackage::UnloadUnused();
    }
    EXPECT_THAT(probe.texts, IsEmpty());
}

TEST_F(PackageTest, ImportCycleFailsToLink) {
    const TraceCapture trace;
    WritePackage("egg", "export Hatch call Hen.Lay 0");
    WritePackage("hen", "export Lay call Egg.Hatch 0");
    // Loading egg links hen, and hen asks for Egg while Egg is still being linked. That inner
    // request fails, which fails hen and then egg.
    EXPECT_EQ(LoadError("egg"), ScriptError::kDependencyFailed);
    EXPECT_THAT(trace.Text(), HasSubstr("LINKER: The package \"hen\" is dependent on package \"Egg\", which failed"));
    EXPECT_FALSE(IsLoaded("hen"));
}

TEST_F(PackageTest, FailedLinkDropsOnlyTheCompiledPackagesItBroughtIn) {
    WritePackage("held", "export F ret");
    WritePackage("fresh", "export F ret");
    // The last call is the one that fails, so held, Probe and fresh have been resolved by then and
    // the link has something to undo.
    WritePackage("app", "call held.F 0  call Probe.Say 0  call fresh.F 0  call fresh.Missing 0");
    const FcPackage* held = FcPackage::Load("held");

    EXPECT_EQ(LoadError("app"), ScriptError::kFunctionNotExported);
    EXPECT_FALSE(IsLoaded("fresh"));
    EXPECT_TRUE(IsLoaded("probe"));
    // Just the reference taken by this test is left; the failed link gave back its own.
    EXPECT_EQ(held->ReferenceCount(), 1u);
    held->Release();
}

TEST_F(PackageTest, NativePackagesComeAndGoWithTheirModule) {
    // The result of each call replaces its arguments: 9 - 2 leaves 7, and 7 - 3 leaves the 4 that
    // is recorded.
    const FcString main =
        Program("pushi8 9 pushi8 2 call Abacus.Subtract 2  pushi8 3 call Beads.Take 2  call Probe.Record 1  halt");
    EXPECT_TRUE(Engine().CallFunction(main));
    EXPECT_THAT(probe.values, ElementsAre(4));

    // Beads comes from the same module as Abacus, so it goes too, and a script that calls them can
    // no longer run.
    FcRegistry::Instance().UnloadExtension("abacus");
    EXPECT_FALSE(IsLoaded("beads"));
    EXPECT_FALSE(Engine().CallFunction(main));
}

TEST_F(PackageTest, NameCannotReachOtherModulesOrFolders) {
    // Puts the module within reach of the relative names, so a refusal cannot be due to a file
    // that is not there.
    std::filesystem::copy_file(BesideProgram("libabacus.so"), "libabacus.so");
    for (const char* name : {"./abacus", "../bin/abacus", "./libabacus.so", ""})
        EXPECT_EQ(Find(name), nullptr) << name;
    EXPECT_FALSE(IsLoaded("abacus"));

    // The header repeats the odd name, so the name check would pass and the path alone has to stop
    // the load.
    WriteFile("outside.pkg", FcPackageWriter{"../outside"}.Bytes());
    std::filesystem::create_directory("root");
    std::filesystem::current_path("root");
    // Makes the resources take up the new current folder, from which ../outside does lead to the
    // file.
    Resources().OnPropertiesChanged();
    EXPECT_EQ(Find("../outside"), nullptr);
}

}  // namespace
