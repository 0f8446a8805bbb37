#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <sys/wait.h>

#include "base/json_util.h"
#include "support/storage_fixtures.h"

namespace tallowick {
namespace {

using testing::TempDir;

struct Selfplay {
    std::map<std::string, Json> hands; // by file name's hand number, without the save time
    std::string err;
    int status = -1;
};

// Plays the strongest level from `workdir` into `out` with the given environment prefix, and
// reads back the stored hands.
Selfplay selfplay(const std::filesystem::path& workdir, const std::filesystem::path& out,
    const std::string& environment = "env -u TALLOWICK_DATA_DIR")
{
    const std::filesystem::path err = out.string() + ".err";
    const std::string command = "cd '" + workdir.string() + "' && " + environment + " "
        + TALLOWICK_CLI + " selfplay --data-dir '" + out.string()
        + "' --seed 5 --level 2 --depth 15 --hands 30 >/dev/null 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    Selfplay run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = testing::read_bytes(err);
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator(out / "hands", missing)) {
        Json record = Json::parse(testing::read_bytes(entry.path()));
        record.erase("saved_at");
        const std::string name = entry.path().filename().string();
        run.hands[name.substr(name.rfind('-') + 1)] = std::move(record);
    }
    return run;
}

TEST(SelfplayCli, TheSameHandsWhereverItIsStarted)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "empty");
    const Selfplay root = selfplay(TALLOWICK_SOURCE_DIR, dir / "root");
    const Selfplay elsewhere = selfplay(dir / "empty", dir / "elsewhere");
    ASSERT_EQ(root.status, 0) << root.err;
    ASSERT_EQ(elsewhere.status, 0) << elsewhere.err;
    EXPECT_EQ(root.err, "");
    EXPECT_EQ(elsewhere.err, "");
    ASSERT_EQ(root.hands.size(), 30U);
    EXPECT_EQ(root.hands, elsewhere.hands);
    EXPECT_TRUE(std::filesystem::is_empty(dir / "empty"));

    // Without the tables the strongest level plays other hands, and says why at the start.
    const Selfplay bare = selfplay(
        dir / "empty", dir / "bare", "TALLOWICK_DATA_DIR='" + (dir / "empty").string() + "'");
    ASSERT_EQ(bare.status, 0) << bare.err;
    EXPECT_NE(bare.err.find("只读数据不完整"), std::string::npos) << bare.err;
    EXPECT_NE(bare.err.find("pushfold.json"), std::string::npos) << bare.err;
    EXPECT_NE(root.hands, bare.hands);
}

TEST(SelfplayCli, LeftoverTemporariesAreRemovedAtStart)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "data" / "hands");
    testing::write_bytes(dir / "data" / "session.json.tmp", "{\"half");
    testing::write_bytes(dir / "data" / "hands" / "1-1-0001.json.tmp", "{\"half");
    const Selfplay run = selfplay(dir.path(), dir / "data");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("已清除 2 个"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "session.json.tmp"));
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "hands" / "1-1-0001.json.tmp"));
    EXPECT_EQ(run.hands.size(), 30U);
}

} // namespace
} // namespace tallowick
