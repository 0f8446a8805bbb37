#include <gtest/gtest.h>

#include "cards/evaluator.h"
#include "cards/hand_class.h"
#include "coach/turn_cfr.h"
#include "support/cards.h"

namespace tallowick {
namespace {

using testing::card;
using testing::cards;

// A heads-up turn decision of seat 0; seat 1 is the button (heads-up, it acts first after the
// flop) unless `hero_button` is set.
struct Spot {
    Chips pot = 200;
    Chips hero_stack = 900;
    Chips villain_stack = 900;
    Chips villain_bet = 0;
    Chips min_raise_to = 10;
    int button = 0;
    std::vector<Card> board = cards({ "Ks", "Qd", "7h", "4c" });
    std::vector<Card> hole = cards({ "Ac", "Ad" });

    PublicState state() const
    {
        PublicState s;
        s.seats = {
            { 0, hero_stack, 0, 100, true, false },
            { 1, villain_stack, villain_bet, 100 + villain_bet, true, false },
        };
        s.hole = hole;
        s.board = board;
        s.phase = Phase::Turn;
        s.actor = 0;
        s.big_blind = 10;
        s.pot = pot;
        s.current_bet = villain_bet;
        s.button = button;
        s.legal.valid = true;
        s.legal.fold = villain_bet > 0;
        s.legal.check = villain_bet == 0;
        s.legal.call = villain_bet > 0;
        s.legal.call_amount = std::min(villain_bet, hero_stack);
        s.legal.to_call = villain_bet;
        s.legal.raise = hero_stack > villain_bet;
        s.legal.min_raise_to = min_raise_to;
        s.legal.max_raise_to = hero_stack;
        return s;
    }
};

RangePair uniform_ranges(const std::vector<Card>& board)
{
    RangePair ranges;
    for (const auto& [a, b] : hand_class::combos()) {
        if (std::find(board.begin(), board.end(), a) != board.end()
            || std::find(board.begin(), board.end(), b) != board.end())
            continue;
        ranges.combos.emplace_back(a, b);
        ranges.hero.push_back(1.0);
        ranges.villain.push_back(1.0);
    }
    return ranges;
}

void prepare(TurnCfr& solver, RangePair ranges)
{
    solver.set_ranges(std::move(ranges));
    for (int guard = 0; guard < 10000 && !solver.ready() && solver.supported(); ++guard)
        solver.step();
}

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

TEST(TurnCfr, UnsupportedSpots)
{
    Spot river;
    river.board = cards({ "Ks", "Qd", "7h", "4c", "2s" });
    EXPECT_EQ(TurnCfr(river.state()).reason(), "转牌求解只在转牌圈运行。");
    PublicState three = Spot {}.state();
    three.seats.push_back({ 2, 900, 0, 100, true, false });
    EXPECT_EQ(TurnCfr(three).reason(),
        "仍有多名玩家：转牌求解只覆盖剩两人的底池，不将双人频率套用到多人。");
    Spot short_call;
    short_call.villain_bet = 100;
    short_call.hero_stack = 60;
    EXPECT_EQ(TurnCfr(short_call.state()).reason(),
        "存在短码跟注或之前的贡献差：当前不求解边池或不同权益资格。");
    PublicState excess = Spot {}.state();
    excess.seats.push_back({ 2, 900, 0, 150, true, true });
    EXPECT_EQ(TurnCfr(excess).reason(), "有其他座位的超额贡献：当前不求解这类边池。");
    Spot broke;
    broke.villain_stack = 0;
    EXPECT_EQ(TurnCfr(broke.state()).reason(), TurnCfr::DEFAULT_REASON);
    const TurnCfr solver(broke.state());
    ASSERT_TRUE(solver.result().has_value());
    EXPECT_FALSE(solver.result()->supported);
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
    std::vector<double> measured;
    for (int checkpoint : { 5, 50, 600 }) {
        while (solver.iterations() < checkpoint)
            solver.step();
        measured.push_back(solver.exploitability());
    }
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
