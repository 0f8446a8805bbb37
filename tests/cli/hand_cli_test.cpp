#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

#include "base/json_util.h"

namespace tallowick {
namespace {

struct CliRun {
    std::string out;
    int status;
};

// Runs the CLI's hand command on a script written to a temporary file; standard error goes to
// standard output so that refusals can be read too.
CliRun run_hand(const std::string& script)
{
    const auto path = std::filesystem::temp_directory_path()
        / ("tallowick-hand-" + std::to_string(::getpid()) + ".json");
    std::ofstream(path) << script;
    const std::string command = std::string(TALLOWICK_CLI) + " hand " + path.string() + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer {};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    std::filesystem::remove(path);
    return { out, WIFEXITED(status) ? WEXITSTATUS(status) : -1 };
}

TEST(HandCli, PlaysAScriptAndAppendsTheLegalSetWhileUnfinished)
{
    const CliRun run = run_hand(R"({"stacks":[1000,1000,1000],"button":0,"seed":7,
        "actions":[{"seat":0,"action":"raise","to":30},{"seat":1,"action":"fold"}]})");
    ASSERT_EQ(run.status, 0) << run.out;
    const Json out = Json::parse(run.out);
    EXPECT_EQ(out["schema_version"], 1);
    EXPECT_EQ(out["events"].size(), 5U);
    EXPECT_EQ(out["actor"], 2);
    EXPECT_EQ(out["legal"]["call_amount"], 20);
    EXPECT_TRUE(out["result"].empty());
}

TEST(HandCli, CardTextDecksAndRefusalsWithTheirIndex)
{
    std::string deck;
    const char* ranks = "23456789TJQKA";
    for (const char* suit : { "s", "h", "d", "c" })
        for (int r = 0; r < 13; ++r)
            deck += std::string(deck.empty() ? "" : ",") + "\"" + ranks[r] + suit + "\"";
    const CliRun ok = run_hand(R"({"stacks":[500,500],"button":0,"deck":[)" + deck
        + R"(],"actions":[{"seat":0,"action":"all_in"},{"seat":1,"action":"call"}]})");
    ASSERT_EQ(ok.status, 0) << ok.out;
    const Json out = Json::parse(ok.out);
    EXPECT_EQ(out["deck"][0], 0);
    EXPECT_TRUE(out["result"]["showdown"].get<bool>());
    EXPECT_FALSE(out.contains("legal"));

    const struct {
        std::string script;
        std::string error;
    } refusals[] = {
        { R"({"stacks":[1000,1000],"button":0,"actions":[{"seat":0,"action":"call"},
            {"seat":1,"action":"raise","to":15}]})",
            R"({"error":"不足最小加注；只有全押可例外","action":1})" },
        { R"({"stacks":[1000,0]})", R"({"error":"至少需要两名有筹码的玩家"})" },
        { R"({"stacks":[1000,1000],"deck":[1,2,3]})",
            R"({"error":"牌堆必须包含 52 张不同的有效牌"})" },
        { R"({"stacks":[1000,1000.5]})",
            R"({"error":"stacks 中的筹码数必须是 0 到 1000000000 的整数"})" },
        { "[[[", R"({"error":"输入不是有效的 JSON"})" },
    };
    for (const auto& r : refusals) {
        const CliRun run = run_hand(r.script);
        EXPECT_EQ(run.status, 2) << r.script;
        EXPECT_EQ(run.out, r.error + "\n") << r.script;
    }
}

} // namespace
} // namespace tallowick
