#include <gtest/gtest.h>

#include "table/event_log.h"
#include "table/table.h"
#include "support/table_fixtures.h"

namespace tallowick {
namespace {

using testing::deck_with;
using testing::play;

TEST(EventLog, MoneyTextInChipsAndBigBlinds)
{
    EXPECT_EQ(money(250, 10, false), "250");
    EXPECT_EQ(money(250, 10, true), "25 BB");
    EXPECT_EQ(money(255, 10, true), "25.5 BB");
    EXPECT_EQ(money(0, 10, true), "0 BB");
    EXPECT_EQ(money(5, 10, true), "0.5 BB");
    EXPECT_EQ(money(999, 10, false), "999");
    EXPECT_EQ(money(1000, 10, false), "1,000");
    EXPECT_EQ(money(-1250000, 10, false), "-1,250,000");
    EXPECT_EQ(money(10005, 10, true), "1,000.5 BB");
    EXPECT_EQ(money(-10000, 10, true), "-1,000 BB");
}

TEST(EventLog, AllInCallsAndRaisesReadAsTheyHappened)
{
    Table t({ 1000, 300 }, 5, 10, 1);
    const auto deck
        = deck_with({ { "As", "Ah" }, { "Kc", "Kd" } }, { "2s", "7h", "9d", "Jc", "3h" });
    ASSERT_EQ(t.start_hand(1, deck), "");
    play(t, { { 1, "all_in" }, { 0, "call" } });
    std::vector<std::string> names;
    for (const Seat& s : t.seats())
        names.push_back(s.name);
    const auto lines = hand_log(t.events(), t.result(), names, 10, false);
    EXPECT_EQ(lines[0], "第 1 手 · 小夏 为庄家");
    EXPECT_EQ(lines[1], "小夏 下盲注 5");
    EXPECT_EQ(lines[2], "你 下盲注 10");
    EXPECT_EQ(lines[3], "小夏 加注到 300（全押）");
    EXPECT_EQ(lines[4], "你 跟注 290");
    EXPECT_EQ(lines[5], "翻牌  2♠ 7♥ 9♦");
    EXPECT_EQ(lines[8], "摊牌结算");
    EXPECT_EQ(lines[9], "你：一对\n最佳五张 A♠ A♥ 7♥ 9♦ J♣");
    EXPECT_EQ(lines.back(), "主池 600：你 +600");

    Table u({ 1000, 300 }, 5, 10, 1);
    ASSERT_EQ(u.start_hand(0), "");
    play(u, { { 0, "raise", 400 }, { 1, "all_in" } });
    EXPECT_EQ(event_text(u.events()[4], names, 10, true), "小夏 跟注 29 BB（全押）");
    EXPECT_EQ(event_text(u.events()[5], names, 10, true), "你 收回未被跟注的 10 BB");
}

// After the flop the first bet of a street reads "下注" and its amount; a raise over it, and every
// raise before the flop (over the big blind), reads "加注到" and the total.
TEST(EventLog, TheFirstBetOfAStreetIsABet)
{
    Table t({ 1000, 1000 }, 5, 10, 1);
    ASSERT_EQ(t.start_hand(0), "");
    play(t,
        { { 0, "raise", 30 }, { 1, "call" }, { 1, "raise", 40 }, { 0, "raise", 120 }, { 1, "call" },
            { 1, "check" }, { 0, "raise", 100 } });
    const std::vector<std::string> names = { "你", "小夏" };
    const auto lines = hand_log(t.events(), t.result(), names, 10, false);
    std::vector<std::string> actions;
    for (const std::string& line : lines)
        if (line.find("下注 ") != std::string::npos || line.find("加注") != std::string::npos)
            actions.push_back(line);
    const std::vector<std::string> expected
        = { "你 加注到 30", "小夏 下注 40", "你 加注到 120", "你 下注 100" };
    EXPECT_EQ(actions, expected);
    const EventList& events = t.events();
    EXPECT_FALSE(opens_betting(events.begin(), &events[0]));
    EXPECT_TRUE(opens_betting(events.begin(), &events.back()));
}

} // namespace
} // namespace tallowick
