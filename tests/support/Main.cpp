#include <cstdlib>
#include <optional>

#include <gmock/gmock.h>

#include "engine/utils/native/System.h"
#include "tests/support/Files.h"

namespace {

/// Gives each test an empty current folder.
class ScratchFolderListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { m_folder.emplace(); }
    void OnTestEnd(const testing::TestInfo&) override { m_folder.reset(); }

    std::optional<ScratchFolder> m_folder;
};

/// In an empty folder, so that no stray configuration file is read.
void StartEngineWithDefaults() {
    const ScratchFolder folder;
    FnSystem::StartUp();
}

/// Under the leak checker, a process that exits while Mesa's worker threads are still winding down can
/// crash the checker's own tracer. Without those threads the software driver draws on the calling thread.
/// The programs that tests start inherit this.
void KeepMesaOnOneThread() {
#ifdef ZELK_SANITIZE
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    KeepMesaOnOneThread();
    testing::InitGoogleMock(&argc, argv);
    StartEngineWithDefaults();
    testing::UnitTest::GetInstance()->listeners().Append(new ScratchFolderListener);
    return RUN_ALL_TESTS();
}
