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

} // namespace
} // namespace tallowick
