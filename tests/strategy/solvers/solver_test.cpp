#include <gtest/gtest.h>

#include "cards/preflop_equity.h"
#include "strategy/solvers/solvers_pushfold.h"

namespace tallowick {
namespace {

namespace pf = pushfold_solver;

// Two hand kinds dealt with equal chance, without card removal: the nuts (always wins, splits
// with itself) and air (always loses, splits with itself).
pf::Matchups nuts_and_air()
{
    pf::Matchups m;
    m.classes = 2;
    m.weight = { 1, 1, 1, 1 };
    m.equity = { 0.5, 1.0, 0.0, 0.5 };
    return m;
}

TEST(PushfoldSolver, TinyGameReachesTheHandComputedEquilibrium)
{
    // Heads-up, 10 big blinds. Calling with the nuts always gains and the small blind shoves
    // them; shoving air loses at least 0.5 * 9.5 - 0.5 * 1.5 = 4 big blinds, so it folds, and the
    // big blind then folds air against a range of nuts only. Shoving the nuts wins the blinds
    // half the time and half the pot against the called nuts: 0.5 * 1.5 + 0.5 * (10 - 9.5) = 1.0.
    // Calling air against the nuts loses the 9 big blinds behind.
    const pf::Solution s = pf::solve(nuts_and_air(), 2, 10.0, {});
    EXPECT_LE(s.evaluation.exploitability, 0.001);
    EXPECT_NEAR(s.profile.push[0][0], 1.0, 0.01);
    EXPECT_NEAR(s.profile.push[0][1], 0.0, 0.01);
    EXPECT_NEAR(s.profile.call[0][0][0], 1.0, 0.01);
    EXPECT_NEAR(s.profile.call[0][0][1], 0.0, 0.01);
    EXPECT_NEAR(s.evaluation.push_margin[0][0], 1.0, 0.01);
    EXPECT_NEAR(s.evaluation.push_margin[0][1], -4.0, 0.01);
    EXPECT_NEAR(s.evaluation.call_margin[0][0][0], 1.0, 0.01);
    EXPECT_NEAR(s.evaluation.call_margin[0][0][1], -9.0, 0.01);
}

TEST(PushfoldSolver, ExploitabilityMeasuresBestResponseGains)
{
    // Everybody shoves and calls everything. Air shoved into a caller of everything loses
    // 0.5 * 9.5 - 0.5 * 0.5 = 4.5, so folding it gains 0.5 * 4.5 for the small blind; the big
    // blind calling air against nuts-or-air loses 0.5 * 9 - 0.5 * 1 = 4, which folding saves in
    // half the deals: 0.5 * 4. The nuts gain nothing by deviating. In all 4.25 big blinds.
    pf::Profile everything;
    everything.players = 2;
    everything.depth = 10.0;
    everything.push = { { 1.0, 1.0 } };
    everything.call = { { { 1.0, 1.0 } } };
    EXPECT_NEAR(pf::evaluate(nuts_and_air(), everything).exploitability, 4.25, 1e-9);
}

TEST(PushfoldSolver, QuantisedProfileRoundsToTenths)
{
    pf::Profile p;
    p.players = 2;
    p.push = { { 0.04, 0.56 } };
    p.call = { { { 0.951, 1.2 } } };
    const pf::Profile q = pf::quantised(p);
    EXPECT_DOUBLE_EQ(q.push[0][0], 0.0);
    EXPECT_DOUBLE_EQ(q.push[0][1], 0.6);
    EXPECT_DOUBLE_EQ(q.call[0][0][0], 1.0);
    EXPECT_DOUBLE_EQ(q.call[0][0][1], 1.0);
}

TEST(PushfoldSolver, BlindsByActingOrder)
{
    EXPECT_EQ(pf::blind_of(2, 0), 0.5);
    EXPECT_EQ(pf::blind_of(2, 1), 1.0);
    EXPECT_EQ(pf::blind_of(6, 3), 0.0);
    EXPECT_EQ(pf::blind_of(6, 4), 0.5);
    EXPECT_EQ(pf::blind_of(6, 5), 1.0);
}

} // namespace
} // namespace tallowick

#include "strategy/solvers/solvers_preflop.h"

namespace tallowick {
namespace {

namespace ps = preflop_solver;

TEST(PreflopSolver, SizesAndPositions)
{
    // Six players: UTG opens 2.5, the button 3-bets in position to 7.5, the big blind out of
    // position to 10; the small blind opens 3 and the big blind, in position, 3-bets to 9.
    EXPECT_DOUBLE_EQ(ps::sizes_for(6, 0, 3).three_bet, 7.5);
    EXPECT_DOUBLE_EQ(ps::sizes_for(6, 0, 5).three_bet, 10.0);
    EXPECT_DOUBLE_EQ(ps::sizes_for(6, 0, 5).four_bet, 22.5);
    EXPECT_DOUBLE_EQ(ps::sizes_for(6, 4, 5).open, 3.0);
    EXPECT_DOUBLE_EQ(ps::sizes_for(6, 4, 5).three_bet, 9.0);
    EXPECT_DOUBLE_EQ(ps::sizes_for(2, 0, 1).open, 2.5);
    EXPECT_TRUE(ps::in_position(2, 0, 1));
    EXPECT_TRUE(ps::in_position(6, 3, 0));
    EXPECT_FALSE(ps::in_position(6, 4, 0));
}

TEST(PreflopSolver, TinyGameConvergesAndPlaysTheNutsForValue)
{
    pushfold_solver::Matchups m;
    m.classes = 2;
    m.weight = { 1, 1, 1, 1 };
    m.equity = { 0.5, 1.0, 0.0, 0.5 };
    ps::Options options;
    options.iterations = 4000;
    options.target = 0.0005;
    const ps::Solution s = ps::solve(m, 2, options);
    EXPECT_LE(s.evaluation.exploitability, 0.001);
    const ps::SubgameProfile& g = s.profile.subgames[0];
    // The nuts never fold and always call an all-in; air never gets to the all-in, and if it
    // did it would fold.
    EXPECT_NEAR(g.open[0][0], 0.0, 0.01);
    EXPECT_NEAR(g.vs[0][0][0], 0.0, 0.01);
    EXPECT_NEAR(g.jam[0][0][1], 1.0, 0.01);
    EXPECT_NEAR(g.jam[0][1][1], 0.0, 0.01);
    // Folding the nuts to an open is worth minus the big blind: 1 big blind lost.
    EXPECT_NEAR(s.evaluation.values[0].vs[0][0][0], -1.0, 1e-9);
    const ps::Profile q = ps::quantised(s.profile);
    for (const auto& row : q.subgames[0].vs[0])
        EXPECT_DOUBLE_EQ(row[0] + row[1] + row[2], 1.0);
}

} // namespace
} // namespace tallowick
