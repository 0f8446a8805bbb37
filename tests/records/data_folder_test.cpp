#include <gtest/gtest.h>

#include <filesystem>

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
    const std::filesystem::path left[]
        = { temporary_path(dir / "session.json"), temporary_path(dir / "preferences.cfg"),
              temporary_path(dir / "hands" / "20240101-000000-000002.json") };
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

TEST(DataFolder, AMissingFolderRemovesNothing)
{
    TempDir dir;
    EXPECT_EQ(remove_leftover_temporaries(dir / "absent"), 0);
    EXPECT_EQ(remove_leftover_temporaries(""), 0);
}

} // namespace
} // namespace tallowick
