#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "base/json_util.h"

namespace tallowick {
namespace {

struct CliRun {
    std::vector<std::string> lines;
    int status = -1;
};

// Runs `tallowick-cli <args>` with `input` on standard input.
CliRun run_cli(const std::string& args, const std::string& input = {})
{
    // CTest runs tests side by side, so each one gets its own input file.
    const std::string input_path = ::testing::TempDir() + "eval_cli_"
        + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_"
        + std::to_string(::getpid()) + ".txt";
    std::ofstream(input_path, std::ios::binary) << input;
    const std::string command
        = "'" TALLOWICK_CLI "' " + args + " < '" + input_path + "' 2>/dev/null";
    CliRun run;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    const int wait_status = ::pclose(pipe);
    std::remove(input_path.c_str());
    run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    for (std::size_t at = 0; at < out.size();) {
        const std::size_t end = out.find('\n', at);
        run.lines.push_back(out.substr(at, end - at));
        at = end == std::string::npos ? out.size() : end + 1;
    }
    return run;
}

TEST(EvalCli, DescribesCardsGivenAsArguments)
{
    const CliRun run = run_cli("eval As Kd Th 2c 9s");
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 1U);
    EXPECT_EQ(run.lines[0],
        R"({"score":755012,"category":0,"name":"高牌","kickers":[14,13,10,9,2],)"
        R"("cards":["A♠","K♦","10♥","2♣","9♠"]})");

    const CliRun short_hand = run_cli("eval As Kd");
    EXPECT_EQ(short_hand.status, 2);
    ASSERT_EQ(short_hand.lines.size(), 1U);
    EXPECT_TRUE(parse_json(short_hand.lines[0]).value().contains("error"));
}

TEST(EvalCli, AnswersEveryStandardInputLineAndFailsAtTheEnd)
{
    const std::string input = "A♠, K♠，Q♠ J♠ 10♠ 9h 2d\r\n"
                              "\n"
                              "As Kd Xx 2c 9s\n"
                              "Qs Qd Qs 2c 9s\n"
                              "\xff\xfe\n"
                              "2c 3c 4c 5c\n"
        + std::string(100'000, 'A') + "\n" + "5h 5d 5s 9c 9d";
    const CliRun run = run_cli("eval", input);
    EXPECT_EQ(run.status, 2);
    ASSERT_EQ(run.lines.size(), 7U);
    EXPECT_EQ(run.lines[0],
        R"({"score":6783750,"category":8,"name":"同花顺","kickers":[14],)"
        R"("cards":["A♠","K♠","Q♠","J♠","10♠"]})");
    EXPECT_EQ(run.lines[1], R"({"line":3,"error":"无法识别的牌：Xx"})");
    EXPECT_EQ(run.lines[2], R"({"line":4,"error":"重复的牌：Q♠"})");
    const int refused_lines[] = { 5, 6, 7 };
    for (int i = 0; i < 3; ++i) {
        const auto json = parse_json(run.lines[3 + i]);
        ASSERT_TRUE(json.has_value()) << run.lines[3 + i];
        EXPECT_EQ((*json)["line"], refused_lines[i]);
        EXPECT_TRUE((*json)["error"].is_string());
    }
    const auto last = parse_json(run.lines[6]).value();
    EXPECT_EQ(last["name"], "葫芦");
    EXPECT_EQ(last["kickers"], Json::array({ 5, 9 }));
}

TEST(EvalCli, CountsEveryFiveCardHand)
{
    const CliRun run = run_cli("eval --all 5 --threads 2");
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 1U);
    const Json json = parse_json(run.lines[0]).value();
    EXPECT_EQ(json["hands"], 2'598'960);
    EXPECT_EQ(json["distinct_scores"], 7462);
    ASSERT_EQ(json["categories"].size(), 9U);
    EXPECT_EQ(json["categories"][8]["name"], "同花顺");
    EXPECT_EQ(json["categories"][8]["count"], 40);
    EXPECT_EQ(json["categories"][0]["count"], 1'302'540);
}

} // namespace
} // namespace tallowick
