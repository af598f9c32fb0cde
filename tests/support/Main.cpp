#include <optional>

#include <gmock/gmock.h>

#include "tests/support/Files.h"

namespace {

/// Gives each test an empty current folder.
class ScratchFolderListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { m_folder.emplace(); }
    void OnTestEnd(const testing::TestInfo&) override { m_folder.reset(); }

    std::optional<ScratchFolder> m_folder;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ScratchFolderListener);
    return RUN_ALL_TESTS();
}
