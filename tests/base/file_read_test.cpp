#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>

#include "base/file_read.h"
#include "support/storage_fixtures.h"

namespace tallowick {
namespace {

using testing::TempDir;
using testing::write_bytes;

TEST(FileRead, ReadsWholeFilesUpToTheLimit)
{
    TempDir dir;
    // Larger than one read chunk, so the limit is checked across chunks.
    const std::string big(200 * 1024, 'x');
    write_bytes(dir / "big", big);
    write_bytes(dir / "empty", "");
    struct Case {
        const char* name;
        std::size_t limit;
        ReadFailure failure;
        std::string text; // empty unless the read succeeds
    };
    const Case cases[] = {
        { "big", big.size(), ReadFailure::None, big },
        { "big", big.size() - 1, ReadFailure::TooLarge, "" },
        { "big", 10, ReadFailure::TooLarge, "" },
        { "empty", 0, ReadFailure::None, "" },
    };
    for (const Case& c : cases) {
        const FileText file = read_file_text(dir / c.name, c.limit);
        EXPECT_EQ(file.failure, c.failure) << c.name << " " << c.limit;
        EXPECT_EQ(file.text, c.text) << c.name << " " << c.limit;
    }
}

TEST(FileRead, TellsMissingFromUnreadable)
{
    TempDir dir;
    write_bytes(dir / "plain", "text");
    EXPECT_EQ(read_file_text(dir / "absent", 100).failure, ReadFailure::Missing);
    // A file where a folder is expected on the path counts as missing, as the file system says.
    EXPECT_EQ(read_file_text(dir / "plain" / "inner", 100).failure, ReadFailure::Missing);
    // A folder opens but cannot be read.
    EXPECT_EQ(read_file_text(dir.path(), 100).failure, ReadFailure::Unreadable);
}

// A FIFO would block a plain open until a writer appears; it, a device and a folder read as
// unreadable at once. A link planted in place of a data file is refused unless following it
// was asked for.
TEST(FileRead, OnlyRegularFilesAreRead)
{
    const TempDir dir;
    write_bytes(dir / "plain", "text");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir / "plain", dir / "link");
    EXPECT_EQ(read_file_text(dir / "fifo", 100).failure, ReadFailure::Unreadable);
    EXPECT_EQ(
        read_file_text(dir / "fifo", 100, FinalLink::Follow).failure, ReadFailure::Unreadable);
    EXPECT_EQ(read_file_text("/dev/zero", 100, FinalLink::Follow).failure, ReadFailure::Unreadable);
    EXPECT_EQ(read_file_text(dir / "link", 100).failure, ReadFailure::Unreadable);
    EXPECT_EQ(read_file_text(dir / "link", 100, FinalLink::Follow).text, "text");
}

TEST(FileRead, WholeFileIsNothingOnAnyFailure)
{
    TempDir dir;
    write_bytes(dir / "plain", "text");
    EXPECT_EQ(read_whole_file(dir / "plain", 4), "text");
    EXPECT_FALSE(read_whole_file(dir / "plain", 3).has_value());
    EXPECT_FALSE(read_whole_file(dir / "absent", 100).has_value());
    EXPECT_FALSE(read_whole_file(dir.path(), 100).has_value());
}

} // namespace
} // namespace tallowick
