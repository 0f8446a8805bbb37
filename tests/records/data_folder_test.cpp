#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

#include "base/atomic_file.h"
#include "records/data_folder.h"
#include "support/storage_fixtures.h"

namespace tallowick {
namespace {

using testing::TempDir;
using testing::write_bytes;

TEST(DataFolder, RemovesTheTemporariesAKilledSaveLeft)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "hands");
    std::filesystem::create_directories(dir / "other");
    const std::filesystem::path kept[] = { dir / "session.json", dir / "preferences.cfg",
        dir / "hands" / "20240101-000000-000001.json", dir / "other" / "x.json.tmp",
        dir / "hands" / "notes.tmpl" };
    for (const auto& path : kept)
        write_bytes(path, "{}");
    // The writer's unique names, and the fixed name older versions used.
    const std::filesystem::path left[] = { dir / "session.json.0f3a9c4d5e6b7a81.tmp",
        dir / "preferences.cfg.tmp", dir / "hands" / "20240101-000000-000002.json.77aa01c2.tmp" };
    for (const auto& path : left)
        write_bytes(path, "{\"half");
    // A link named like a temporary is not the writer's and stays, as does its target.
    std::filesystem::create_symlink(dir / "session.json", dir / "link.tmp");
    std::filesystem::create_directories(dir / "folder.tmp");

    EXPECT_EQ(remove_leftover_temporaries(dir.path()), 3);
    for (const auto& path : left)
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
    for (const auto& path : kept)
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.tmp"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.tmp"));
    EXPECT_EQ(remove_leftover_temporaries(dir.path()), 0);
}

// A writer stopped between creating its temporary file and renaming it (as a kill does) leaves
// the file under its unique name; the clean-up at start finds it there.
TEST(DataFolder, RemovesWhatAStoppedWriterLeft)
{
    class StoppedBeforeRename final : public FileIo {
    public:
        int open(const char* path, int flags, mode_t mode) override
        {
            return ::open(path, flags, mode);
        }
        ssize_t write(int fd, const void* data, std::size_t size) override
        {
            return ::write(fd, data, size);
        }
        int fsync(int fd) override { return ::fsync(fd); }
        int close(int fd) override { return ::close(fd); }
        int rename(const char*, const char*) override
        {
            errno = EIO;
            return -1;
        }
        int unlink(const char*) override { return 0; }
    };
    TempDir dir;
    std::filesystem::create_directories(dir / "hands");
    StoppedBeforeRename stopped;
    {
        ScopedFileIo scope(stopped);
        EXPECT_TRUE(write_file_atomically(dir / "session.json", "{}"));
        EXPECT_TRUE(write_file_atomically(dir / "hands" / "1-1-0001.json", "{}"));
    }
    ASSERT_EQ(temporaries_of(dir / "session.json").size(), 1U);
    ASSERT_EQ(temporaries_of(dir / "hands" / "1-1-0001.json").size(), 1U);
    EXPECT_EQ(remove_leftover_temporaries(dir.path()), 2);
    EXPECT_TRUE(temporaries_of(dir / "session.json").empty());
    EXPECT_TRUE(temporaries_of(dir / "hands" / "1-1-0001.json").empty());
}

TEST(DataFolder, AMissingFolderRemovesNothing)
{
    TempDir dir;
    EXPECT_EQ(remove_leftover_temporaries(dir / "absent"), 0);
    EXPECT_EQ(remove_leftover_temporaries(""), 0);
}

} // namespace
} // namespace tallowick
