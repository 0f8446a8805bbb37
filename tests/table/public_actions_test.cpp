#include <gtest/gtest.h>

#include "table/public_actions.h"
#include "table/table.h"
#include "support/table_fixtures.h"

namespace tallowick {
namespace {

using testing::play;

TEST(PublicActions, LimpAndCheckCarryPotCostAndSize)
{
    Table t({ 1000, 1000 }, 5, 10, 1);
    ASSERT_EQ(t.start_hand(0), "");
    play(t, { { 0, "call" }, { 1, "check" } });
    const auto actions = public_actions(t.view_for(0));
    ASSERT_GE(actions.size(), 2U);
    EXPECT_EQ(actions[0].seat, 0);
    EXPECT_EQ(actions[0].action, Action::Call);
    EXPECT_EQ(actions[0].pot, 15);
    EXPECT_EQ(actions[0].cost, 5);
    EXPECT_EQ(actions[0].size, 0);
    EXPECT_EQ(actions[0].raises, 0);
    EXPECT_EQ(actions[0].active, 2);
    EXPECT_TRUE(actions[0].board.empty());
    EXPECT_EQ(actions[1].action, Action::Check);
    EXPECT_EQ(actions[1].pot, 20);
    EXPECT_EQ(actions[1].cost, 0);
}

TEST(PublicActions, RaiseSizeAndTheNextCallersCost)
{
    Table t({ 1000, 1000, 1000 }, 5, 10, 1);
    ASSERT_EQ(t.start_hand(0), ""); // button 0, small blind 1, big blind 2
    play(t, { { 0, "raise", 30 }, { 1, "call" }, { 2, "fold" } });
    const auto actions = public_actions(t.view_for(1));
    ASSERT_GE(actions.size(), 3U);
    EXPECT_EQ(actions[0].size, 20);
    EXPECT_EQ(actions[0].cost, 10);
    EXPECT_EQ(actions[0].active, 3);
    EXPECT_EQ(actions[1].cost, 30 - 5);
    EXPECT_EQ(actions[1].raises, 1);
    EXPECT_EQ(actions[1].pot, 45);
    EXPECT_EQ(actions[2].cost, 20);
    EXPECT_EQ(actions[2].active, 3);
    // After the fold the flop is dealt: later actions carry the board and a fresh street.
    play(t, { { 1, "check" }, { 0, "raise", 40 } });
    const auto later = public_actions(t.view_for(1));
    ASSERT_EQ(later.size(), 5U);
    EXPECT_EQ(later[3].board.size(), 3U);
    EXPECT_EQ(later[3].pot, 70);
    EXPECT_EQ(later[3].active, 2);
    EXPECT_EQ(later[4].size, 40);
    EXPECT_EQ(later[4].raises, 0);
}

TEST(PublicActions, HandEndedByFoldsListsOnlyDecisions)
{
    Table t({ 1000, 1000, 1000 }, 5, 10, 1);
    ASSERT_EQ(t.start_hand(0), "");
    play(t, { { 0, "fold" }, { 1, "fold" } });
    const auto actions = public_actions(t.view_for(0));
    ASSERT_EQ(actions.size(), 2U);
    EXPECT_EQ(actions[0].action, Action::Fold);
    EXPECT_EQ(actions[1].active, 2);
}

TEST(PublicActions, EventsBeyondTheViewsBoardAreIgnored)
{
    Table t({ 1000, 1000 }, 5, 10, 1);
    ASSERT_EQ(t.start_hand(0), "");
    play(t, { { 0, "call" }, { 1, "check" }, { 1, "check" }, { 0, "check" } });
    View view = t.view_for(0);
    ASSERT_EQ(view.board.size(), 4U);
    view.board.resize(3); // an earlier moment: the turn card is not known yet
    const auto actions = public_actions(view);
    ASSERT_EQ(actions.size(), 4U);
    view.board.clear();
    EXPECT_EQ(public_actions(view).size(), 2U);
}

TEST(PublicActions, SeatsOutsideTheListAreSkipped)
{
    View view;
    view.seats.resize(2);
    view.seats[0].in_hand = view.seats[1].in_hand = true;
    Event blind;
    blind.kind = EventKind::Blind;
    blind.seat = 7;
    blind.amount = 10;
    Event action;
    action.kind = EventKind::Action;
    action.seat = 5;
    action.action = Action::Call;
    Event fold = action;
    fold.seat = 1;
    fold.action = Action::Fold;
    fold.paid = -4;
    view.events = { blind, action, fold };
    const auto actions = public_actions(view);
    ASSERT_EQ(actions.size(), 1U);
    EXPECT_EQ(actions[0].seat, 1);
    EXPECT_EQ(actions[0].pot, 0);
    EXPECT_EQ(actions[0].active, 2);
}

} // namespace
} // namespace tallowick
