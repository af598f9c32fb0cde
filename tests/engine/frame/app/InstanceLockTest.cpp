/*
 * Checks that one process at a time can claim a game's name through a lock on a file named after
 * it. The claim is contested by a second open file in the same process and by a forked child that
 * exits while holding the lock. Claims outlast the call that makes them, so the fixture releases
 * them after each test.
 */
#include <filesystem>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/frame/app/InstanceLock.h"

namespace {

constexpr const char* kGame = "kavri.icGame";

/// Another copy of the game, as far as the lock can tell: an open file of its own with the lock on it.
class OtherCopy {
public:
    // flock() locks belong to the open file, not to the process, so this separate open() conflicts
    // with a claim made by the test itself.
    OtherCopy() : m_descriptor(::open(FnInstanceLock::FileName(kGame).CString(), O_RDWR | O_CREAT, 0644)) {
        locked = m_descriptor >= 0 && ::flock(m_descriptor, LOCK_EX | LOCK_NB) == 0;
    }
    ~OtherCopy() { ::close(m_descriptor); }
    OtherCopy(const OtherCopy&) = delete;
    OtherCopy& operator=(const OtherCopy&) = delete;

    bool locked = false;

private:
    int m_descriptor = -1;
};

class InstanceLockTest : public testing::Test {
protected:
    ~InstanceLockTest() override { FnInstanceLock::ReleaseAll(); }
};

TEST_F(InstanceLockTest, FileNameKeepsToTheFolder) {
    EXPECT_EQ(FnInstanceLock::FileName(kGame), "kavri.icGame.lock");
    // Slashes turn into underscores. A name of dots alone, or an empty one, gets an underscore in
    // front.
    EXPECT_EQ(FnInstanceLock::FileName("../../home/x"), ".._.._home_x.lock");
    EXPECT_EQ(FnInstanceLock::FileName(".."), "_...lock");
    EXPECT_EQ(FnInstanceLock::FileName(""), "_.lock");
}

TEST_F(InstanceLockTest, SecondCopyIsRefusedUntilTheFirstHasGone) {
    {
        OtherCopy first;
        ASSERT_TRUE(first.locked);
        EXPECT_FALSE(FnInstanceLock::Claim(kGame));
        // Another application may run beside it.
        EXPECT_TRUE(FnInstanceLock::Claim("kavri.icServerApp"));
    }
    EXPECT_TRUE(FnInstanceLock::Claim(kGame));
    EXPECT_TRUE(FnInstanceLock::Claim(kGame));
    OtherCopy late;
    EXPECT_FALSE(late.locked);
}

TEST_F(InstanceLockTest, CopyThatDiesWithoutCleaningUpLeavesNoClaim) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit() skips destructors, so the fixture's ReleaseAll() does not run in the child and the
    // kernel alone drops the lock.
    if (child == 0)
        ::_exit(FnInstanceLock::Claim(kGame) ? 0 : 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(std::filesystem::exists(FnInstanceLock::FileName(kGame).CString()));
    EXPECT_TRUE(FnInstanceLock::Claim(kGame));
}

}  // namespace
