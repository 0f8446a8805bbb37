#include <gtest/gtest.h>

#include "cards/evaluator.h"
#include "coach/turn_cfr.h"
#include "support/solver_fixtures.h"

namespace tallowick {
namespace {

using testing::card;
using testing::cards;
using testing::prepare;
using testing::uniform_ranges;

// A heads-up turn decision of seat 0 with seat 1 the only other live player.
struct Spot : testing::HeadsUpSpot {
    Spot() { board = cards({ "Ks", "Qd", "7h", "4c" }); }
};

TEST(TurnCfr, TreeSizesAndRootActions)
{
    struct Case {
        const char* name;
        Spot spot;
        int detail;
        int nodes;
        int turn_nodes;
        int terminals;
        std::vector<RootAction> root;
    };
    Spot first;
    Spot facing;
    facing.pot = 300;
    facing.villain_bet = 100;
    facing.villain_stack = 800;
    facing.min_raise_to = 200;
    const std::vector<RootAction> open = { { "check", 0 }, { "raise", 132 }, { "raise", 900 } };
    const std::vector<RootAction> versus
        = { { "fold", 0 }, { "call", 0 }, { "raise", 500 }, { "raise", 900 } };
    const std::vector<Case> cases = {
        { "first to act", first, 0, 44, 10, 65, open },
        { "first to act, fine", first, 1, 48, 12, 73, open },
        { "facing a bet", facing, 0, 15, 3, 22, versus },
        { "facing a bet, fine", facing, 1, 16, 4, 24, versus },
    };
    for (const Case& c : cases) {
        TurnCfr solver(c.spot.state(), 10, c.detail);
        ASSERT_TRUE(solver.supported()) << c.name << ": " << solver.reason();
        prepare(solver, uniform_ranges(c.spot.board));
        ASSERT_TRUE(solver.ready()) << c.name;
        EXPECT_EQ(solver.node_count(), c.nodes) << c.name;
        EXPECT_EQ(solver.turn_node_count(), c.turn_nodes) << c.name;
        EXPECT_EQ(solver.terminal_count(), c.terminals) << c.name;
        EXPECT_EQ(solver.root_actions(), c.root) << c.name;
    }
}

TEST(TurnCfr, RepresentativeRiversAreEvenlySpaced)
{
    const Spot spot;
    std::vector<Card> unseen;
    for (Card c = 0; c < DECK_SIZE; ++c)
        if (std::find(spot.board.begin(), spot.board.end(), c) == spot.board.end())
            unseen.push_back(c);
    for (int detail : { 0, 1 }) {
        const TurnCfr solver(spot.state(), 10, detail);
        const std::vector<Card>& rivers = solver.rivers();
        ASSERT_EQ(rivers.size(), detail == 0 ? 5U : 8U);
        const auto position = [&](Card c) {
            return static_cast<int>(std::find(unseen.begin(), unseen.end(), c) - unseen.begin());
        };
        const int offset = position(rivers[0]);
        const std::vector<int> steps = detail == 0
            ? std::vector<int> { 0, 9, 19, 28, 38 }
            : std::vector<int> { 0, 6, 12, 18, 24, 30, 36, 42 };
        for (std::size_t i = 0; i < rivers.size(); ++i)
            EXPECT_EQ(position(rivers[i]), (offset + steps[i]) % 48);
    }
}

TEST(TurnCfr, RiverOrderFollowsTheButton)
{
    Spot spot;
    spot.button = 1; // heads-up the button is the small blind and acts last after the flop
    EXPECT_EQ(TurnCfr(spot.state()).river_first(), 0);
    spot.button = 0;
    EXPECT_EQ(TurnCfr(spot.state()).river_first(), 1);
}

// The user holds a royal flush on every river and the opponent a hand that can never win: the
// opponent's best response is never to put in another chip, so the user's value is the pot.
TEST(TurnCfr, DeadOpponentGivesThePot)
{
    Spot spot;
    spot.board = cards({ "As", "Ks", "Qs", "Js" });
    spot.hole = cards({ "Ts", "2h" });
    RangePair ranges;
    ranges.combos = { { card("Ts"), card("2h") }, { card("3h"), card("4d") } };
    ranges.hero = { 1.0, 0.0 };
    ranges.villain = { 0.0, 1.0 };
    TurnCfr solver(spot.state(), 400);
    prepare(solver, ranges);
    ASSERT_TRUE(solver.ready());
    while (solver.iterations() < solver.target())
        solver.step();
    EXPECT_NEAR(solver.game_value(), 200.0, 1.0);
    EXPECT_LT(solver.exploitability(), 1.0);
}

TEST(TurnCfr, ExploitabilityFallsAndReachesTheTarget)
{
    Spot spot;
    TurnCfr solver(spot.state(), 600);
    prepare(solver, uniform_ranges(spot.board));
    const std::vector<double> measured = testing::exploitability_at(solver, { 5, 50, 600 });
    EXPECT_GT(measured[0], measured[1]);
    EXPECT_GT(measured[1], measured[2]);
    const auto result = solver.result();
    ASSERT_TRUE(result && result->supported);
    EXPECT_EQ(result->kind, "turn");
    EXPECT_EQ(result->scope, "转牌抽象 CFR");
    EXPECT_LE(*result->exploitability, 0.02 * 200);
    EXPECT_TRUE(*result->converged);
    EXPECT_EQ(*result->tolerance, 4.0);
    EXPECT_EQ(*result->rivers, 5);
    EXPECT_FALSE(result->buckets.has_value());
    EXPECT_EQ(result->reason,
        "转牌 5 档 × 河牌 5 张代表牌 × 4 档；每方 48 个范围样本。每条街过牌 / 三分之二池 / "
        "全押，面对下注可"
        "底池加注或全押，每条街最多 2 次进攻；河牌决策同时记得转牌档位。");
}

TEST(TurnCfr, PreparationStages)
{
    Spot spot;
    TurnCfr solver(spot.state(), 2);
    solver.set_ranges(uniform_ranges(spot.board));
    int calls = 0;
    while (!solver.ready()) {
        solver.step();
        ++calls;
    }
    // Sampling, 96 score rows at 8 per call, the join.
    EXPECT_EQ(calls, 1 + 12 + 1);
    solver.step();
    EXPECT_EQ(solver.iterations(), 1);
}

} // namespace
} // namespace tallowick
