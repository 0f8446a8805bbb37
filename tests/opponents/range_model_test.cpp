#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "opponents/local_bot.h"
#include "opponents/range_model.h"
#include "table/table.h"
#include "support/table_fixtures.h"

namespace tallowick {
namespace {

using testing::card;
using testing::cards;

// A state of `n` seats of 1,000 chips, button on seat 0, with the given public actions.
RangeState state_of(int n, std::vector<PublicAction> actions = {}, std::vector<Card> board = {})
{
    RangeState state;
    for (int id = 0; id < n; ++id)
        state.seats.push_back({ id, 1000, 0, true, false, false, false });
    state.button = 0;
    state.big_blind = 10;
    state.board = std::move(board);
    state.actions = std::move(actions);
    return state;
}

// The worked example: six seats, the first to act raises to 30 (pot 15, cost 10, size 20).
PublicAction utg_open(Action action = Action::Raise)
{
    PublicAction a;
    a.seat = 3;
    a.action = action;
    a.pot = 15;
    a.cost = 10;
    a.size = action == Action::Raise ? 20 : 0;
    a.raises = 0;
    a.active = 6;
    return a;
}

Ranges prepared(RangeState state, std::vector<int> ids, std::vector<Card> blockers = {},
    std::shared_ptr<const ChartTables> chart = nullptr)
{
    Ranges ranges(std::move(state), std::move(ids), std::move(blockers), std::move(chart));
    while (!ranges.ready())
        ranges.prepare_step(16);
    return ranges;
}

TEST(RangeModel, PositionTable)
{
    const std::vector<std::vector<std::string>> expected = {
        { "BTN/SB", "BB" },
        { "BTN", "SB", "BB" },
        { "BTN", "SB", "BB", "CO" },
        { "BTN", "SB", "BB", "UTG", "CO" },
        { "BTN", "SB", "BB", "UTG", "HJ", "CO" },
    };
    for (const auto& row : expected) {
        const int n = static_cast<int>(row.size());
        for (int button = 0; button < n; ++button) {
            RangeState state = state_of(n);
            state.button = button;
            for (int offset = 0; offset < n; ++offset)
                EXPECT_EQ(Ranges::position(state, (button + offset) % n),
                    row[static_cast<std::size_t>(offset)])
                    << n << " seats, offset " << offset;
        }
    }
}

TEST(RangeModel, PositionSkipsSeatsNotDealtIn)
{
    RangeState state = state_of(6);
    state.seats[1].in_hand = false; // out of chips
    EXPECT_EQ(Ranges::position(state, 2), "SB");
    EXPECT_EQ(Ranges::position(state, 1), Ranges::UNKNOWN_POSITION);
    state.button = 1;
    EXPECT_EQ(Ranges::position(state, 2), Ranges::UNKNOWN_POSITION);

    Table table({ 1000, 1000, 1000, 1000 });
    ASSERT_EQ(table.start_hand(2), "");
    EXPECT_EQ(Ranges::position(table.view_for(1), 1), "CO");
    EXPECT_EQ(Ranges::position(table.view_for(1), 3), "SB");
}

TEST(RangeModel, PreflopStrengthValues)
{
    struct Case {
        std::vector<std::string> hole;
        double strength;
    };
    const std::vector<Case> cases = {
        { { "Ah", "Ad" }, 0.976 },
        { { "2h", "2d" }, 0.52 },
        { { "7h", "2d" }, 5.0 / 30 - 0.08 },
        { { "Ah", "Kh" }, 23.0 / 30 + 0.09 + 0.05 },
        { { "Ah", "5h" }, 15.0 / 30 + 0.09 - 0.08 + 0.04 },
        { { "3c", "2d" }, 1.0 / 30 + 0.05 },
        { { "Kh", "2d" }, 11.0 / 30 - 0.08 },
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Ranges::preflop_strength(cards(c.hole)), c.strength, 1e-12)
            << c.hole[0] << c.hole[1];
}

TEST(RangeModel, FeaturesOnTheBoard)
{
    // A pair on the board that neither hole card pairs: one pair, kicker 9, less 0.18.
    const HandFeatures board_pair
        = Ranges::features(cards({ "Ah", "Kd" }), cards({ "9c", "9s", "2h" }));
    EXPECT_NEAR(board_pair.strength, 0.4 + (9 - 8) * 0.018 - 0.18, 1e-12);
    // Top pair of aces.
    const HandFeatures top = Ranges::features(cards({ "Ah", "Kd" }), cards({ "Ac", "9s", "2h" }));
    EXPECT_NEAR(top.strength, 0.4 + 6 * 0.018, 1e-12);
    EXPECT_DOUBLE_EQ(top.draw, 0.0);
    // Four hearts and an open-ended straight draw (8 and K complete 9-T-J-Q).
    const HandFeatures draw = Ranges::features(cards({ "Th", "9h" }), cards({ "Jh", "Qh", "2c" }));
    EXPECT_NEAR(draw.draw, 0.2 + 0.16, 1e-12);
    // No draws once the board is complete.
    EXPECT_DOUBLE_EQ(
        Ranges::features(cards({ "Th", "9h" }), cards({ "Jh", "Qh", "2c", "3d", "4s" })).draw, 0.0);
    // Preflop: the preflop strength and no draw.
    EXPECT_DOUBLE_EQ(Ranges::features(cards({ "Ah", "Ad" }), {}).strength, 0.976);
}

TEST(RangeModel, WorkedLikelihoodExample)
{
    const PublicAction raise = utg_open();
    EXPECT_EQ(Ranges::position(state_of(6), 3), "UTG");
    EXPECT_NEAR(Ranges::likelihood(cards({ "Ah", "Ad" }), raise, "UTG", 100.0), 0.7359, 5e-5);
    EXPECT_NEAR(Ranges::likelihood(cards({ "7h", "2d" }), raise, "UTG", 100.0), 0.0353, 5e-5);
    // The threshold: the AA factor is 0.035 + 0.72 σ(13 (0.976 − 0.699)).
    const double threshold = 0.976 - std::log(0.72 / (0.7359 - 0.035) - 1.0) / -13.0;
    EXPECT_NEAR(threshold, 0.699, 1e-3);
    const PublicAction fold = utg_open(Action::Fold);
    EXPECT_DOUBLE_EQ(Ranges::likelihood(cards({ "Ah", "Ad" }), fold, "UTG", 100.0), 0.025);
    EXPECT_NEAR(Ranges::likelihood(cards({ "7h", "2d" }), fold, "UTG", 100.0), 0.9621, 5e-5);
    PublicAction other = raise;
    other.action = static_cast<Action>(17);
    EXPECT_DOUBLE_EQ(Ranges::likelihood(cards({ "7h", "2d" }), other, "UTG", 100.0), 1.0);
}

TEST(RangeModel, BucketsAndHandClasses)
{
    EXPECT_EQ(Ranges::bucket(cards({ "Ah", "Ad" }), cards({ "Ac", "9s", "2h" })), "strong");
    EXPECT_EQ(Ranges::bucket(cards({ "Ah", "Kd" }), cards({ "Ac", "9s", "2h" })), "medium");
    EXPECT_EQ(Ranges::bucket(cards({ "Th", "9h" }), cards({ "Jh", "Qh", "2c" })), "draw");
    EXPECT_EQ(Ranges::bucket(cards({ "3h", "4d" }), cards({ "Jh", "Qc", "9c" })), "air");
    EXPECT_EQ(Ranges::hand_class(cards({ "Th", "9d" })), "T9o");
    EXPECT_EQ(Ranges::hand_class(cards({ "7h", "7d" })), "77");
    EXPECT_EQ(Ranges::hand_class(cards({ "Kh", "Ah" })), "AKs");
}

TEST(RangeModel, NoObservationsGiveAUniformRange)
{
    const std::vector<Card> blockers = cards({ "Ah", "Kd", "2c", "7s", "9h" });
    const Ranges ranges
        = prepared(state_of(3, {}, cards({ "2c", "7s", "9h" })), { 1, 2 }, blockers);
    ASSERT_EQ(ranges.combos().size(), 1081u); // C(47, 2)
    for (const RangeSummary& s : ranges.summaries()) {
        EXPECT_EQ(s.available_combos, 1081);
        EXPECT_NEAR(s.effective_combos, 1081.0, 1e-6);
        EXPECT_EQ(s.actions, 0);
        EXPECT_EQ(s.buckets.size(), 4u);
    }
    for (double p : ranges.weights(1))
        EXPECT_NEAR(p, 1.0 / 1081, 1e-15);
    EXPECT_DOUBLE_EQ(ranges.cdf(1).back(), 1.0);
    // Three aces and three kings remain: 9 pairs, less the two suited ones.
    EXPECT_EQ(ranges.summaries()[0].class_counts.at("AKo"), 7);
}

TEST(RangeModel, ObservationsShapeTheRangeAndSummaries)
{
    const Ranges ranges = prepared(state_of(6, { utg_open() }), { 3 });
    ASSERT_TRUE(ranges.ready());
    EXPECT_EQ(ranges.cursor(), 1326);
    const RangeSummary& s = ranges.summaries()[0];
    EXPECT_EQ(s.position, "UTG");
    EXPECT_EQ(s.actions, 1);
    EXPECT_LT(s.effective_combos, 1326.0);
    EXPECT_TRUE(s.buckets.empty());
    ASSERT_EQ(s.top.size(), 6u);
    EXPECT_GE(s.top[0].mass, s.top[5].mass);
    double total = 0.0;
    for (const auto& [hand, mass] : s.classes)
        total += mass;
    EXPECT_NEAR(total, 1.0, 1e-9);
    // Per combo, AA is about 0.7359 / 0.0353 times as likely as 72o.
    const auto& w = ranges.weights(3);
    const auto at = [&](const char* a, const char* b) {
        for (std::size_t i = 0; i < ranges.combos().size(); ++i)
            if (ranges.combos()[i]
                == Holding { std::min(card(a), card(b)), std::max(card(a), card(b)) })
                return w[i];
        return -1.0;
    };
    EXPECT_NEAR(at("Ah", "Ad") / at("7h", "2d"), 0.7359 / 0.0353, 0.01 * 0.7359 / 0.0353);
}

TEST(RangeModel, LooseSeatsAreFlatter)
{
    RangeState normal = state_of(6, { utg_open() });
    RangeState loose = normal;
    loose.seats[3].loose = true;
    const Ranges a = prepared(normal, { 3 });
    const Ranges b = prepared(loose, { 3 });
    EXPECT_GT(b.summaries()[0].effective_combos, a.summaries()[0].effective_combos);
    EXPECT_TRUE(b.summaries()[0].loose);
    EXPECT_DOUBLE_EQ(b.temper_of(3), Ranges::LOOSE_TEMPER);
}

// A chart whose only node is the first seat's open at six seats: raise frequency 0 for every
// hand except AA (frequency 1).
std::shared_ptr<const ChartTables> tiny_chart()
{
    std::string raise(169, '0');
    raise[0] = 'k'; // 20 / 20
    std::string fold(169, 'k');
    fold[0] = '0';
    std::string ev;
    for (int i = 0; i < 169; ++i)
        ev += i == 0 ? "0" : ",0";
    Json doc
        = Json::parse(R"({"version": "t", "positions": {"6": ["UTG","HJ","CO","BTN","SB","BB"]},
        "tables": {"6": {"exploitability": 0.1, "nodes": []}}})");
    doc["tables"]["6"]["nodes"].push_back(Json { { "label", "UTG-open" }, { "player", "UTG" },
        { "actions",
            Json::array(
                { Json { { "action", "fold" } }, Json { { "action", "raise" }, { "to", 2.5 } } }) },
        { "frequency", Json::array({ fold, raise }) }, { "ev", Json::array({ ev, ev }) } });
    auto tables = ChartTables::from_json(doc);
    return tables ? std::make_shared<const ChartTables>(std::move(*tables)) : nullptr;
}

TEST(RangeModel, ChartedSeatsUseChartFrequenciesWithAFloor)
{
    const auto chart = tiny_chart();
    ASSERT_TRUE(chart);
    RangeState state = state_of(6, { utg_open() });
    state.seats[3].charted = true;
    const Ranges ranges = prepared(state, { 3 }, {}, chart);
    ASSERT_EQ(ranges.chart_nodes(3).size(), 1u);
    const auto& w = ranges.weights(3);
    const double total_raw = 6 * 1.0 + 1320 * Ranges::CHART_FLOOR;
    EXPECT_NEAR(w[static_cast<std::size_t>(hand_class::combo_index(card("Ah"), card("Ad")))],
        1.0 / total_raw, 1e-12);
    EXPECT_NEAR(w[static_cast<std::size_t>(hand_class::combo_index(card("7h"), card("2d")))],
        Ranges::CHART_FLOOR / total_raw, 1e-12);
    // A seat that is not charted ignores the chart.
    state.seats[3].charted = false;
    EXPECT_TRUE(prepared(state, { 3 }, {}, chart).chart_nodes(3).empty());
}

TEST(RangeModel, QuantilesAndJointDraws)
{
    // Seat 1 holds AhAd for sure in effect: every other combo is blocked except those of AA.
    std::vector<Card> blockers;
    for (Card c = 0; c < DECK_SIZE; ++c)
        if (rank_of(c) != 12)
            blockers.push_back(c);
    const Ranges ranges = prepared(state_of(3), { 1, 2 }, blockers);
    ASSERT_EQ(ranges.combos().size(), 6u);
    EXPECT_EQ(ranges.at_quantile(1, 0.0), ranges.combos().front());
    EXPECT_EQ(ranges.at_quantile(1, 0.9999999), ranges.combos().back());
    // Two seats drawing from four aces collide often; every accepted draw is disjoint.
    Rng rng(3);
    int rejected = 0;
    for (int i = 0; i < 200; ++i) {
        const auto draw = ranges.draw_joint(rng);
        if (draw.empty()) {
            ++rejected;
            continue;
        }
        ASSERT_EQ(draw.size(), 2u);
        EXPECT_NE(draw[0][0], draw[1][0]);
        EXPECT_NE(draw[0][0], draw[1][1]);
        EXPECT_NE(draw[0][1], draw[1][0]);
        EXPECT_NE(draw[0][1], draw[1][1]);
    }
    EXPECT_GT(rejected, 0);
    EXPECT_LT(rejected, 200);
}

// The level comes from the seat's typed level, which the computer opponent sets with its label;
// a label alone says nothing.
TEST(RangeModel, StateFromAViewReadsSeatLevels)
{
    Table table({ 1000, 1000, 1000 });
    LocalBot(1, 0, 0).label_seat(table, 1);
    LocalBot(2, 1, 2).label_seat(table, 2);
    table.set_seat_style(0, "入门 · 均衡");
    EXPECT_EQ(table.seats()[1].style, "入门 · 均衡");
    ASSERT_EQ(table.start_hand(0), "");
    ASSERT_EQ(table.act(0, "raise", 30), "");
    const RangeState state = RangeState::from_view(table.view_for(1));
    EXPECT_TRUE(state.seats[1].loose);
    EXPECT_FALSE(state.seats[1].charted);
    EXPECT_TRUE(state.seats[2].charted);
    EXPECT_FALSE(state.seats[0].loose);
    ASSERT_EQ(state.actions.size(), 1u);
    EXPECT_EQ(state.actions[0].seat, 0);
}

} // namespace
} // namespace tallowick
