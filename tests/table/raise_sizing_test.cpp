#include <gtest/gtest.h>

#include "table/raise_sizing.h"
#include "table/table.h"
#include "support/table_fixtures.h"

namespace tallowick {
namespace {

using namespace raise_sizing;
using testing::play;

TEST(RaiseSizing, BigBlindSizesRoundAndLiftToTheMinimum)
{
    Table t({ 1000, 1000, 1000 }, 5, 10, 1);
    ASSERT_EQ(t.start_hand(0), "");
    play(t, { { 0, "call" }, { 1, "call" } });
    const Legal legal = t.legal_actions(2); // the big blind with its option
    ASSERT_EQ(legal.min_raise_to, 20);
    EXPECT_EQ(from_bb(2.5, 10, legal), 25);
    EXPECT_EQ(from_bb(1.0, 10, legal), 20);
    EXPECT_EQ(from_bb(2.45, 10, legal), 25) << "24.5 rounds away from zero";
    EXPECT_EQ(from_bb(500.0, 10, legal), 1000) << "cut to the all-in total";
}

TEST(RaiseSizing, PotFractionsCountTheCallFirst)
{
    // Heads-up, limped to the flop: pot 20. Bet 10 brings the pot to 30 with 10 to call.
    Table t({ 1000, 1000 }, 5, 10, 1);
    ASSERT_EQ(t.start_hand(1), "");
    play(t, { { 1, "call" }, { 0, "check" } });
    EXPECT_EQ(from_pot(0.5, t.view_for(0)), 10);
    EXPECT_EQ(from_pot(0.2, t.view_for(0)), 10) << "lifted to the one-big-blind minimum bet";
    play(t, { { 0, "raise", 10 } });
    const View facing = t.view_for(1);
    ASSERT_EQ(facing.pot, 30);
    ASSERT_EQ(facing.legal.to_call, 10);
    EXPECT_EQ(from_pot(1.0, facing), 50); // 10 + (30 + 10)
    EXPECT_EQ(from_pot(0.25, facing), 20); // 10 + round(10)
    EXPECT_EQ(from_pot(1.0, t.view_for(0)), 0) << "not this seat's turn";

    // Pot 100 on the flop with no bet: half pot is 50; facing 50 into 100, pot-size is 250.
    Table u({ 1000, 1000 }, 5, 10, 1);
    ASSERT_EQ(u.start_hand(1), "");
    play(u, { { 1, "raise", 50 }, { 0, "call" } });
    EXPECT_EQ(from_pot(0.5, u.view_for(0)), 50);
    play(u, { { 0, "raise", 50 } });
    EXPECT_EQ(from_pot(1.0, u.view_for(1)), 250);
    // 0.25 of (150 + 50) = 50 on top of 50.
    EXPECT_EQ(from_pot(0.25, u.view_for(1)), 100);
}

TEST(RaiseSizing, ClampsToTheShortAllInAndRefusesWithoutARaise)
{
    Legal short_stack;
    short_stack.valid = true;
    short_stack.raise = true;
    short_stack.min_raise_to = 40;
    short_stack.max_raise_to = 35;
    for (Chips target : { Chips { 0 }, Chips { 30 }, Chips { 40 }, Chips { 1000 } })
        EXPECT_EQ(clamp_target(target, short_stack), 35);

    Legal call_only = short_stack;
    call_only.raise = false;
    EXPECT_EQ(clamp_target(100, call_only), 0);
    EXPECT_EQ(from_bb(3.0, 10, call_only), 0);
    EXPECT_EQ(clamp_target(100, Legal {}), 0);
}

TEST(RaiseSizing, HalfChipsRoundUp)
{
    // 0.25 of a pot of 30 after calling is 7.5 chips, which rounds to 8 on top of the bet.
    View view;
    view.pot = 20;
    view.current_bet = 10;
    view.legal.valid = true;
    view.legal.raise = true;
    view.legal.to_call = 10;
    view.legal.min_raise_to = 12;
    view.legal.max_raise_to = 1000;
    EXPECT_EQ(from_pot(0.25, view), 18);
}

} // namespace
} // namespace tallowick
