#include <gtest/gtest.h>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

#include "base/folder_lock.h"
#include "support/storage_fixtures.h"

namespace tallowick {
namespace {

using testing::TempDir;

TEST(FolderLock, OneHolderAtATime)
{
    TempDir dir;
    const std::filesystem::path folder = dir / "data";
    {
        FolderLock first = FolderLock::take(folder);
        EXPECT_EQ(first.state(), FolderLock::State::Held);
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / std::string(FolderLock::FILE_NAME)));
        // Another open of the lock file, as a second program makes, finds it taken.
        EXPECT_EQ(FolderLock::take(folder).state(), FolderLock::State::Busy);
        const FolderLock moved = std::move(first);
        EXPECT_EQ(moved.state(), FolderLock::State::Held);
        EXPECT_TRUE(FolderLock::take(folder).busy());
    }
    EXPECT_EQ(FolderLock::take(folder).state(), FolderLock::State::Held);
}

// The system drops the lock of a program that is killed, so no stale lock is left behind.
TEST(FolderLock, AKilledHolderLeavesTheFolderFree)
{
    TempDir dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const FolderLock lock = FolderLock::take(dir.path());
        const char held = lock.state() == FolderLock::State::Held ? 'y' : 'n';
        (void)::write(ready[1], &held, 1);
        ::pause();
        ::_exit(0);
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 'y');
    EXPECT_TRUE(FolderLock::take(dir.path()).busy());
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(FolderLock::take(dir.path()).state(), FolderLock::State::Held);
    ::close(ready[0]);
    ::close(ready[1]);
}

// Where no lock file can be made nothing is held, and nothing claims the folder is in use.
TEST(FolderLock, NoLockFileMeansNoLock)
{
    TempDir dir;
    testing::write_bytes(dir / "file", "");
    EXPECT_EQ(FolderLock::take(dir / "file").state(), FolderLock::State::Unavailable);
    std::filesystem::create_directories(dir / "data");
    std::filesystem::create_symlink(
        dir / "elsewhere", dir / "data" / std::string(FolderLock::FILE_NAME));
    EXPECT_EQ(FolderLock::take(dir / "data").state(), FolderLock::State::Unavailable);
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
}

} // namespace
} // namespace tallowick
