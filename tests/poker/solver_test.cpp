#include <gtest/gtest.h>

#include "poker/preflop_equity.h"
#include "poker/solvers_pushfold.h"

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
