#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>

#include "records/session.h"
#include "support/record_fixtures.h"
#include "support/storage_fixtures.h"

namespace tallowick {
namespace {

struct CliRun {
    std::string out;
    int status;
};

CliRun run_replay(const std::vector<std::filesystem::path>& files)
{
    std::string command = std::string(TALLOWICK_CLI) + " replay";
    for (const auto& file : files)
        command += " '" + file.string() + "'";
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer {};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    return { out, WIFEXITED(status) ? WEXITSTATUS(status) : -1 };
}

TEST(ReplayCli, ChecksHistoryAndTableFiles)
{
    testing::TempDir dir;
    const Table finished = testing::showdown_table();
    const Json record = finished.record_state();
    ASSERT_FALSE(History::save(record, "1-1-0001.json", dir.path()));
    const Table running = testing::showdown_table(5);
    ASSERT_FALSE(Session::save(running, "1-1", -1, TableSettings {}, dir.path()));

    const std::string id = History::hand_id(record);
    const CliRun good = run_replay({ dir / "1-1-0001.json", dir / "session.json" });
    EXPECT_EQ(good.status, 0) << good.out;
    EXPECT_EQ(good.out,
        "ok " + id + " " + std::to_string(finished.seat(0).stack - 1000) + " "
            + std::to_string(History::replay(record).frames.size()) + "\nok " + id + " -30 "
            + std::to_string(History::replay(running.record_state(), false).frames.size()) + "\n");

    Json unfinished = running.record_state();
    ASSERT_FALSE(History::save(unfinished, "1-1-0002.json", dir.path()));
    const CliRun bad
        = run_replay({ dir / "1-1-0001.json", dir / "1-1-0002.json", dir / "none.json" });
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(
        bad.out.find((dir / "1-1-0002.json").string() + " 记录尚未完成\n"), std::string::npos);
    EXPECT_NE(
        bad.out.find((dir / "none.json").string() + " 无法读取牌局文件\n"), std::string::npos);
}

} // namespace
} // namespace tallowick
