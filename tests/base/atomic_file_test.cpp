/*
 * Drives the atomic file writers on real temporary folders, mostly through a FileIo put in place
 * by ScopedFileIo, so that single system calls can be shortened, refused or recorded. The writers
 * return an error code, so EXPECT_FALSE on a call means it succeeded. A fake must be installed
 * before the save it is to watch, and it stays in force to the end of its block. Checks then look
 * at the target's bytes and at which temporary names are left in the folder.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <fcntl.h>

#include "base/atomic_file.h"
#include "support/storage_fixtures.h"

namespace tallowick {
namespace {

using testing::FailingFileIo;
using testing::read_bytes;
using testing::RecordingFileIo;
using testing::TempDir;
using testing::write_bytes;

TEST(AtomicFile, ReplacesTheTargetAndLeavesNoTemporaryFile)
{
    TempDir dir;
    const std::filesystem::path target = dir / "data.json";
    EXPECT_FALSE(write_file_atomically(target, "first"));
    EXPECT_EQ(read_bytes(target), "first");
    EXPECT_FALSE(write_file_atomically(target, ""));
    EXPECT_EQ(read_bytes(target), "");
    EXPECT_TRUE(temporaries_of(target).empty());
}

TEST(AtomicFile, ContinuesShortAndInterruptedWrites)
{
    TempDir dir;
    const std::filesystem::path target = dir / "data.json";
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += std::to_string(i) + ",";
    FailingFileIo io;
    // At most 7 bytes go out per write. The text has 18890 digits and 5000 commas, 23890 bytes, so
    // a save that continues properly needs more than 3412 calls.
    io.max_write = 7;
    io.interrupt_writes = true;
    {
        ScopedFileIo scope(io);
        EXPECT_FALSE(write_file_atomically(target, text));
    }
    // Equal bytes show that each retry resumed where the last write stopped: nothing was skipped
    // after a short write or doubled after an interruption.
    EXPECT_EQ(read_bytes(target), text);
    EXPECT_GT(io.calls, static_cast<int>(text.size() / 7));
}

TEST(AtomicFile, WriteThatMakesNoProgressIsAnError)
{
    TempDir dir;
    const std::filesystem::path target = dir / "data.json";
    write_bytes(target, "old");
    FailingFileIo io;
    // Each write now accepts nothing and reports no error of its own. A loop that merely continued
    // short writes would never end, so the writer has to turn zero progress into io_error.
    io.max_write = 0;
    ScopedFileIo scope(io);
    EXPECT_EQ(write_file_atomically(target, "new"), std::errc::io_error);
    EXPECT_EQ(read_bytes(target), "old");
    EXPECT_TRUE(temporaries_of(target).empty());
}

TEST(AtomicFile, EveryFailingCallKeepsThePreviousFile)
{
    TempDir dir;
    const std::filesystem::path target = dir / "data.json";
    // The last lambda performs one save and returns true when it failed, since a set error code
    // converts to true. The helper needs that answer for each call it makes fail.
    const int calls = testing::fail_each_call(
        target, "old contents", [] {},
        [&] { return static_cast<bool>(write_file_atomically(target, "new contents")); });
    // A save is expected to make eight system calls. A change that adds or drops one alters this
    // count, and the loop over 0 to 7 in the new-file test has to follow it.
    EXPECT_EQ(calls, 8);
    EXPECT_EQ(read_bytes(target), "new contents");
}

TEST(AtomicFile, ReportsTheFailingCallsError)
{
    TempDir dir;
    const std::filesystem::path target = dir / "data.json";
    for (int error : { ENOSPC, EIO }) {
        FailingFileIo io;
        // Calls are counted from 0, so 1 fails the second one. Two different errors are tried to
        // show that the code handed back is the one the system gave, not a fixed one.
        io.fail_at = 1;
        io.error = error;
        ScopedFileIo scope(io);
        EXPECT_EQ(write_file_atomically(target, "x").value(), error);
    }
}

// A file already under a temporary name (a leftover, another writer's, or a link planted there)
// is never opened: each write creates a new file of its own, exclusively and without following
// links, and leaves the others as they were.
TEST(AtomicFile, TemporaryFilesAreNewFilesOfTheirOwn)
{
    TempDir dir;
    const std::filesystem::path target = dir / "data.json";
    const std::filesystem::path victim = dir / "victim.txt";
    write_bytes(victim, "not yours");
    write_bytes(dir / "data.json.tmp", "half a file from a crash that was much longer");
    std::filesystem::create_symlink(victim, dir / "data.json.0000000000000000.tmp");

    RecordingFileIo io;
    {
        ScopedFileIo scope(io);
        EXPECT_FALSE(write_file_atomically(target, "whole"));
        EXPECT_FALSE(write_file_atomically(target, "again"));
    }
    EXPECT_EQ(read_bytes(target), "again");
    EXPECT_EQ(read_bytes(victim), "not yours");
    EXPECT_EQ(read_bytes(dir / "data.json.tmp"), "half a file from a crash that was much longer");
    // Entries 0 and 2 are the temporary files, 1 and 3 the folder. The assertion stops the test
    // here, because the lines below index into the list.
    ASSERT_EQ(io.opened.size(), 4U); // a temporary file and the folder, twice
    EXPECT_NE(io.opened[0].path, io.opened[2].path);
    for (const std::size_t i : { 0U, 2U }) {
        EXPECT_TRUE(is_temporary_of(io.opened[i].path, target)) << io.opened[i].path;
        // The mask ignores other flags and demands all three of these. With O_CREAT and O_EXCL
        // together, open fails on a name that exists, even when that name is a symbolic link.
        EXPECT_EQ(
            io.opened[i].flags & (O_CREAT | O_EXCL | O_NOFOLLOW), O_CREAT | O_EXCL | O_NOFOLLOW);
    }
    // The two are data.json.tmp and the link; both match the pattern of temporary names, and
    // neither may be cleaned up by a save.
    EXPECT_EQ(temporaries_of(target).size(), 2U); // only the two that were there before
}

// A temporary name that turns out to be taken is given up for another.
TEST(AtomicFile, ATakenTemporaryNameIsPassedOver)
{
    TempDir dir;
    const std::filesystem::path target = dir / "data.json";
    {
        // The names are drawn at random, so the first one is made to look taken.
        class TakenOnce final : public FileIo {
        public:
            int attempts = 0;
            int open(const char* path, int flags, mode_t mode) override
            {
                // Only exclusive opens are counted, because the increment is skipped when O_EXCL
                // is absent. Opening the folder therefore does not disturb the count, and just the
                // first temporary name is refused.
                if ((flags & O_EXCL) && attempts++ == 0) {
                    // errno has to be set along with the -1: EEXIST is what marks the name as
                    // taken rather than the open as failed for good.
                    errno = EEXIST;
                    return -1;
                }
                return ::open(path, flags, mode);
            }
            ssize_t write(int fd, const void* data, std::size_t size) override
            {
                return ::write(fd, data, size);
            }
            int fsync(int fd) override { return ::fsync(fd); }
            int close(int fd) override { return ::close(fd); }
            int rename(const char* from, const char* to) override { return ::rename(from, to); }
            int unlink(const char* path) override { return ::unlink(path); }
        } taken;
        ScopedFileIo scope(taken);
        EXPECT_FALSE(write_file_atomically(target, "second"));
        // One refused attempt and one that succeeded; a third would mean a usable name was thrown
        // away.
        EXPECT_EQ(taken.attempts, 2);
    }
    EXPECT_EQ(read_bytes(target), "second");
    EXPECT_TRUE(temporaries_of(target).empty());
}

// Two writers saving the same file at once (two programs on one folder) each publish a whole
// file of their own; a reader never sees a mixture.
TEST(AtomicFile, ConcurrentWritersNeverTearTheFile)
{
    TempDir dir;
    const std::filesystem::path target = dir / "data.json";
    // The two texts have the same length and differ in every byte, so any mixture or cut-off file
    // equals neither.
    const std::string a(256 * 1024, 'a');
    const std::string b(256 * 1024, 'b');
    // The target must exist before the reader starts, or an early read would find no file and be
    // counted as torn.
    ASSERT_FALSE(write_file_atomically(target, a));
    std::atomic<bool> done { false };
    std::atomic<int> failures { 0 };
    const auto writer = [&](const std::string& text) {
        for (int i = 0; i < 150; ++i)
            if (write_file_atomically(target, text))
                ++failures;
    };
    // A plain int is enough: only the reader thread changes it, and it is read after that thread
    // is joined.
    int torn = 0;
    std::thread reader([&] {
        while (!done)
            if (const std::string seen = read_bytes(target); seen != a && seen != b)
                ++torn;
    });
    std::thread first(writer, a);
    std::thread second(writer, b);
    // Both writers are joined before done is set, so the reader keeps checking for as long as
    // files are being replaced.
    first.join();
    second.join();
    done = true;
    reader.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(torn, 0);
    EXPECT_TRUE(temporaries_of(target).empty());
}

TEST(AtomicFile, ANewFileNeverReplacesAnExistingOne)
{
    TempDir dir;
    const std::filesystem::path target = dir / "hand.json";
    EXPECT_FALSE(write_new_file_atomically(target, "first"));
    EXPECT_EQ(read_bytes(target), "first");
    EXPECT_EQ(write_new_file_atomically(target, "second"), std::errc::file_exists);
    EXPECT_EQ(read_bytes(target), "first");
    EXPECT_TRUE(temporaries_of(target).empty());
    // Through a fake that inherits the real call as well.
    RecordingFileIo io;
    ScopedFileIo scope(io);
    EXPECT_EQ(write_new_file_atomically(target, "third"), std::errc::file_exists);
    // A free name still succeeds through the same fake, so the refusal above comes from the
    // existing file and not from the fake.
    EXPECT_FALSE(write_new_file_atomically(dir / "other.json", "other"));
    EXPECT_EQ(read_bytes(dir / "other.json"), "other");
    EXPECT_EQ(read_bytes(target), "first");
}

TEST(AtomicFile, EveryFailingCallOfANewFileLeavesNoFile)
{
    TempDir dir;
    const std::filesystem::path target = dir / "hand.json";
    for (int index = 0; index < 8; ++index) {
        FailingFileIo io;
        io.fail_at = index;
        {
            ScopedFileIo scope(io);
            EXPECT_TRUE(write_new_file_atomically(target, "x")) << index;
        }
        // An error does not always mean there is no file: when a call after the rename fails, the
        // target is already published and stays. Before the rename it must be absent.
        EXPECT_EQ(std::filesystem::exists(target), io.renamed) << index;
        EXPECT_TRUE(temporaries_of(target).empty()) << index;
        // Without this, a file published in one round would make the next fail with file_exists,
        // whatever call was chosen.
        std::filesystem::remove(target);
    }
}

// Each folder made is flushed into its parent, outermost first.
TEST(AtomicFile, CreatedFoldersAreFlushedIntoTheirParents)
{
    TempDir dir;
    RecordingFileIo io;
    {
        ScopedFileIo scope(io);
        EXPECT_FALSE(create_directories_durably(dir / "a" / "b"));
        EXPECT_FALSE(create_directories_durably(dir / "a" / "b"));
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b"));
    // Making a flushes the temporary folder, and making b flushes a. The second call finds both
    // folders present and adds no entry.
    EXPECT_EQ(io.synced_directories,
        (std::vector<std::string> { dir.path().string(), (dir / "a").string() }));
    write_bytes(dir / "file", "");
    EXPECT_EQ(create_directories_durably(dir / "file"), std::errc::file_exists);
    EXPECT_EQ(create_directories_durably(dir / "file" / "x"), std::errc::file_exists);
}

TEST(AtomicFile, MissingDirectoryIsAnError)
{
    TempDir dir;
    EXPECT_EQ(write_file_atomically(dir / "missing" / "data.json", "x"),
        std::errc::no_such_file_or_directory);
    // The writer reports the missing parent and does not create it; making folders is left to
    // create_directories_durably.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

} // namespace
} // namespace tallowick
