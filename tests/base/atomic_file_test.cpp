#include <gtest/gtest.h>

#include "base/atomic_file.h"
#include "support/storage_fixtures.h"

namespace tallowick {
namespace {

using testing::FailingFileIo;
using testing::read_bytes;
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
    EXPECT_EQ(temporary_path(target), dir / "data.json.tmp");
    EXPECT_FALSE(std::filesystem::exists(temporary_path(target)));
}

TEST(AtomicFile, ContinuesShortAndInterruptedWrites)
{
    TempDir dir;
    const std::filesystem::path target = dir / "data.json";
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += std::to_string(i) + ",";
    FailingFileIo io;
    io.max_write = 7;
    io.interrupt_writes = true;
    {
        ScopedFileIo scope(io);
        EXPECT_FALSE(write_file_atomically(target, text));
    }
    EXPECT_EQ(read_bytes(target), text);
    EXPECT_GT(io.calls, static_cast<int>(text.size() / 7));
}

TEST(AtomicFile, WriteThatMakesNoProgressIsAnError)
{
    TempDir dir;
    const std::filesystem::path target = dir / "data.json";
    write_bytes(target, "old");
    FailingFileIo io;
    io.max_write = 0;
    ScopedFileIo scope(io);
    EXPECT_EQ(write_file_atomically(target, "new"), std::errc::io_error);
    EXPECT_EQ(read_bytes(target), "old");
    EXPECT_FALSE(std::filesystem::exists(temporary_path(target)));
}

TEST(AtomicFile, EveryFailingCallKeepsThePreviousFile)
{
    TempDir dir;
    const std::filesystem::path target = dir / "data.json";
    const int calls = testing::fail_each_call(
        target, "old contents", [] {},
        [&] { return static_cast<bool>(write_file_atomically(target, "new contents")); });
    EXPECT_EQ(calls, 8);
    EXPECT_EQ(read_bytes(target), "new contents");
}

TEST(AtomicFile, ReportsTheFailingCallsError)
{
    TempDir dir;
    const std::filesystem::path target = dir / "data.json";
    for (int error : { ENOSPC, EIO }) {
        FailingFileIo io;
        io.fail_at = 1;
        io.error = error;
        ScopedFileIo scope(io);
        EXPECT_EQ(write_file_atomically(target, "x").value(), error);
    }
}

TEST(AtomicFile, LeftoverTemporaryFileIsReplaced)
{
    TempDir dir;
    const std::filesystem::path target = dir / "data.json";
    write_bytes(temporary_path(target), "half a file from a crash that was much longer");
    EXPECT_FALSE(write_file_atomically(target, "whole"));
    EXPECT_EQ(read_bytes(target), "whole");
    EXPECT_FALSE(std::filesystem::exists(temporary_path(target)));
}

TEST(AtomicFile, MissingDirectoryIsAnError)
{
    TempDir dir;
    EXPECT_EQ(write_file_atomically(dir / "missing" / "data.json", "x"),
        std::errc::no_such_file_or_directory);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

} // namespace
} // namespace tallowick
