/*
 * Tests how a module is loaded, shared between copies, searched for functions and let go. The
 * module's own call counter is the probe: it goes on counting while a holder remains and starts
 * again at 1 after a real reload. Failed calls are checked through the error code they leave
 * behind.
 */
#include <gmock/gmock.h>

#include "engine/utils/diagnostics/Errors.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/native/DynamicLibrary.h"
#include "tests/support/Files.h"

namespace {

// Gives -1 when the look-up fails, a value the counter does not reach in these tests.
int NextCount(const FcDynamicLibrary& library) {
    void* function = library.GetFunctionAddress("NextCount");
    return function ? reinterpret_cast<int (*)()>(function)() : -1;
}

TEST(DynamicLibraryTest, ModuleStaysUntilItsLastHolderLetsGo) {
    FcDynamicLibrary library;
    ASSERT_TRUE(library.Load("Counter"));
    EXPECT_EQ(NextCount(library), 1);

    FcDynamicLibrary copy = library;
    library.Unload();
    EXPECT_EQ(NextCount(library), -1);
    EXPECT_EQ(NextCount(copy), 2);

    // The copy is now the sole holder, so loading again drops the old module first, and the count
    // restarts at 1 instead of reaching 3.
    ASSERT_TRUE(copy.Load(copy.Name()));
    EXPECT_EQ(NextCount(copy), 1);
}

TEST(DynamicLibraryTest, LooksOnlyBesideTheProgram) {
    std::filesystem::copy(BesideProgram("libcounter.so"), "libplanted.so");
    for (const char* name : {"planted", "./planted", "../bin/counter", "counter.so/../libcounter", "m", ""}) {
        FcDynamicLibrary library;
        EXPECT_FALSE(library.Load(name)) << name;
        EXPECT_FALSE(library.IsLoaded());
        EXPECT_EQ(FDebugLastError(), FoundationError::kLibraryNotLoaded);
    }
}

TEST(DynamicLibraryTest, FailedLookUpsSayWhy) {
    FnDynamicLibraryWin32 library;
    const auto error_of = [&](const char* name) {
        EXPECT_EQ(library.GetFunctionAddress(name), nullptr);
        return FDebugLastError();
    };
    EXPECT_EQ(error_of("NextCount"), FoundationError::kInvalidState);
    ASSERT_TRUE(library.Load("counter"));
    EXPECT_EQ(error_of(""), FoundationError::kInvalidArgument);
    EXPECT_EQ(error_of("Missing"), FoundationError::kFunctionNotFound);
}

}  // namespace
