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

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    StartEngineWithDefaults();
    testing::UnitTest::GetInstance()->listeners().Append(new ScratchFolderListener);
    return RUN_ALL_TESTS();
}
