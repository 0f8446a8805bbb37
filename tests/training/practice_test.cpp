/*
 * Checks how stored poker hands become practice positions. Hands come from a scripted table or a
 * ready-made showdown record and mostly pass through a JSON round trip before being replayed. From
 * the replay come the decisions of seat 0, each numbered by the actions taken before it; that
 * number then tells the prefix replay or the builder where to stop. An original builder is ready
 * at once, while a sampled one must be stepped until it is ready or has failed. The remaining
 * tests cover the labels put on advice and the built-in sample hands.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "records/history.h"
#include "training/practice.h"
#include "table/table_json.h"
#include "support/record_fixtures.h"

namespace tallowick {
namespace {

using testing::play;
using testing::round_trip;
using testing::showdown_record;
using testing::Step;

std::vector<int> point_numbers(const std::vector<DecisionPoint>& points)
{
    std::vector<int> out;
    for (const DecisionPoint& p : points)
        out.push_back(p.point);
    return out;
}

// A heads-up hand with seat 1 on the button, played through `steps`, replayed as far as it goes.
ReplayResult heads_up(const std::vector<Step>& steps)
{
    Table table({ 1000, 1000 }, 5, 10, 3);
    EXPECT_EQ(table.start_hand(1), "");
    play(table, steps);
    // These hands stop in mid-play, unlike the showdown and fold-out hands that are replayed
    // without the second argument.
    ReplayResult replayed = History::replay(round_trip(Json(table.record_state())), false);
    // An ASSERT cannot be used here, since it returns without a value, so callers still receive
    // the result after a failure.
    EXPECT_TRUE(replayed.ok()) << replayed.error;
    return replayed;
}

TEST(Practice, PointsOfAStoredHand)
{
    const ReplayResult replayed = History::replay(round_trip(showdown_record()));
    ASSERT_TRUE(replayed.ok());
    const std::vector<DecisionPoint> points = Practice::points(replayed);
    // The gaps are the actions of other seats, which are counted but not offered as points.
    EXPECT_EQ(point_numbers(points), (std::vector<int> { 0, 5, 9, 11 }));
    const std::vector<std::string> topics = { "翻前入池", "主动下注", "主动下注", "河牌判断" };
    for (std::size_t i = 0; i < points.size(); ++i) {
        // A point's frame is an index into the replay's frames and is separate from its action
        // number.
        const Frame& frame = replayed.frames[static_cast<std::size_t>(points[i].frame)];
        EXPECT_TRUE(frame.decision);
        EXPECT_EQ(frame.decision_seat, 0);
        EXPECT_EQ(points[i].view.actor, 0);
        EXPECT_EQ(points[i].topic, topics[i]);
    }
    EXPECT_EQ(points[0].tags, std::vector<std::string> { "加注尺度" });
    EXPECT_TRUE(points[2].tags.empty());
    const Json first = points[0];
    EXPECT_EQ(first["point"], 0);
    EXPECT_EQ(first["view"]["actor"], 0);
}

TEST(Practice, PointsCountEveryDecisionOfEverySeat)
{
    // Seat 1 completes the small blind, seat 0 checks, and on the flop seat 0 acts first.
    const auto second
        = Practice::points(heads_up({ { 1, "call" }, { 0, "check" }, { 0, "check" } }));
    // Seat 1's call is action 0, so seat 0 decides after one action and again after two.
    EXPECT_EQ(point_numbers(second), (std::vector<int> { 1, 2 }));
    EXPECT_EQ(second[1].topic, "主动下注");

    // A call of exactly ten big blinds is a large investment; a call of nine is not.
    const auto ten = Practice::points(heads_up({ { 1, "raise", 110 }, { 0, "call" } }));
    EXPECT_EQ(ten.at(0).tags, std::vector<std::string> { "大额投入" });
    EXPECT_EQ(ten.at(0).topic, "翻前入池");
    const auto nine = Practice::points(heads_up({ { 1, "raise", 100 }, { 0, "call" } }));
    EXPECT_TRUE(nine.at(0).tags.empty());
    const auto shove = Practice::points(heads_up({ { 1, "raise", 110 }, { 0, "raise", 1000 } }));
    // One action can earn several tags, and this comparison fixes their order too.
    EXPECT_EQ(shove.at(0).tags, (std::vector<std::string> { "全押", "大额投入", "加注尺度" }));
}

TEST(Practice, PointsAreEmptyWhenTheHeroNeverActs)
{
    Table table({ 1000, 1000, 1000 }, 5, 10, 3);
    ASSERT_EQ(table.start_hand(1), "");
    // With the button on seat 1, seat 0 is the big blind and wins once both others fold, without a
    // decision of its own.
    play(table, { { 1, "fold" }, { 2, "fold" } });
    const ReplayResult replayed = History::replay(round_trip(Json(table.record_state())));
    ASSERT_TRUE(replayed.ok()) << replayed.error;
    EXPECT_TRUE(Practice::points(replayed).empty());
}

TEST(Practice, PrefixReplaysTheFirstActions)
{
    const Json record = round_trip(showdown_record());
    // The record holds 12 actions, and a count equal to that is allowed: it replays the hand to
    // its end. Only 13 is out of range.
    PrefixResult whole = Practice::prefix(record, 12);
    ASSERT_TRUE(whole.ok()) << whole.error;
    EXPECT_EQ(whole.game->phase(), Phase::Complete);
    EXPECT_EQ(round_trip(Json(whole.game->record_state()))["events"], record["events"]);
    EXPECT_NE(whole.game->seat(1).name, "阿岚") << "seat names stay the table's own";

    PrefixResult flop = Practice::prefix(record, 5);
    ASSERT_TRUE(flop.ok());
    EXPECT_EQ(flop.game->phase(), Phase::Flop);
    EXPECT_EQ(flop.game->actor(), 0);
    EXPECT_EQ(flop.game->hand_number(), record["hand"].get<int>());

    EXPECT_EQ(Practice::prefix(record, -1).error, "决策序号无效");
    EXPECT_EQ(Practice::prefix(record, 13).error, "决策序号无效");
    // A deck with the same card twice is refused even when no action is to be replayed.
    Json repeated = record;
    repeated["deck"][1] = repeated["deck"][0];
    EXPECT_FALSE(Practice::prefix(repeated, 0).ok());
}

TEST(Practice, OriginalBuilderAndItsRefusals)
{
    const Json record = round_trip(showdown_record());
    PracticeBuilder original(record, 5, "original", 1);
    ASSERT_TRUE(original.ready()) << original.error();
    EXPECT_EQ(original.game()->actor(), 0);
    EXPECT_EQ(original.game()->board().size(), 3u);

    // Position 1 belongs to another seat, and at 12 the hand is over, so both are valid counts
    // without a decision for seat 0. Position 13 fails earlier, with the range error.
    EXPECT_EQ(PracticeBuilder(record, 1, "original").error(), "请选择自己的行动时刻");
    EXPECT_EQ(PracticeBuilder(record, 12, "original").error(), "请选择自己的行动时刻");
    EXPECT_EQ(PracticeBuilder(record, 13, "original").error(), "决策序号无效");
    EXPECT_EQ(PracticeBuilder(record, 5, "again").error(), "未知练习模式");
    Json tampered = record;
    tampered["result"]["pot"] = 1;
    EXPECT_EQ(PracticeBuilder(tampered, 5, "original").error(), "记录与规则重算结果不一致");
    // Stepping a builder that has already failed must neither revive it nor produce a game.
    PracticeBuilder failed(tampered, 5, "sampled");
    failed.step();
    EXPECT_FALSE(failed.ready());
    EXPECT_FALSE(failed.game().has_value());
}

std::vector<Card> sampled_deck(const Json& record, int point, std::int64_t seed)
{
    PracticeBuilder builder(record, point, "sampled", seed);
    EXPECT_FALSE(builder.ready());
    // The limit of 1000 steps turns a builder that never finishes into a test failure instead of a
    // hang.
    for (int i = 0; i < 1000 && !builder.ready() && !builder.failed(); ++i)
        builder.step();
    EXPECT_TRUE(builder.ready()) << builder.error();
    if (!builder.ready())
        return {};
    EXPECT_EQ(builder.game()->actor(), 0);
    return builder.game()->record_state().deck;
}

TEST(Practice, SampledBuilderDealsHiddenCardsAnewAndKeepsWhatWasSeen)
{
    const Json record = round_trip(showdown_record());
    const std::vector<Card> source = testing::showdown_deck();
    const std::vector<Card> deck = sampled_deck(record, 5, 11);
    ASSERT_EQ(deck.size(), 52u);
    EXPECT_EQ(deck, sampled_deck(record, 5, 11)) << "the same seed gives the same deck";
    EXPECT_EQ(std::set<Card>(deck.begin(), deck.end()).size(), 52u);

    // Dealing order is seat 1, seat 2, seat 0; the flop sits at positions 7, 8 and 9.
    for (std::size_t at : { 2u, 5u, 7u, 8u, 9u })
        EXPECT_EQ(deck[at], source[at]) << at;
    // Replays the recorded actions over the sampled deck. Equal events show that the new hidden
    // cards leave the history up to this decision unchanged.
    PrefixResult rebuilt = Practice::prefix(record, 5, deck);
    PrefixResult real = Practice::prefix(record, 5);
    ASSERT_TRUE(rebuilt.ok() && real.ok());
    const Json events = round_trip(Json(rebuilt.game->record_state()))["events"];
    EXPECT_EQ(events, round_trip(Json(real.game->record_state()))["events"]);

    // Over a few seeds the opponents' cards and the cards still to come change.
    bool hidden_changed = false;
    bool future_changed = false;
    // A single new deal could repeat a card by chance, so one change under any of the three seeds
    // is enough. Positions 11 and 13 are the turn and river.
    for (std::int64_t seed : { 1, 2, 3 }) {
        const std::vector<Card> other = sampled_deck(record, 5, seed);
        ASSERT_EQ(other.size(), 52u);
        for (std::size_t at : { 0u, 1u, 3u, 4u })
            hidden_changed = hidden_changed || other[at] != source[at];
        future_changed = future_changed || other[11] != source[11] || other[13] != source[13];
    }
    EXPECT_TRUE(hidden_changed);
    EXPECT_TRUE(future_changed);
}

TEST(Practice, ReliabilityAndFeedback)
{
    Analysis solved;
    solved.strategy.supported = true;
    solved.strategy.converged = true;
    EXPECT_EQ(Practice::reliability(solved), Practice::RELIABLE_SOLVER);
    Analysis chart = solved;
    // The preflop kind outweighs the supported and converged flags, which are still set from the
    // copy.
    chart.strategy.kind = "preflop";
    EXPECT_EQ(Practice::reliability(chart), Practice::RELIABLE_RULES);
    Analysis close;
    close.cost = 20;
    // A call value of -3 lies within the error of 4, so the decision counts as close. At -5 it
    // lies outside, and the label falls back to the rules.
    close.call_ev = -3.0;
    close.ev_error = 4.0;
    EXPECT_EQ(Practice::reliability(close), Practice::RELIABLE_CLOSE);
    close.call_ev = -5.0;
    EXPECT_EQ(Practice::reliability(close), Practice::RELIABLE_RULES);

    View view;
    view.big_blind = 10;
    Analysis advice;
    advice.action = "call";
    EXPECT_EQ(Practice::feedback(view, advice, "call", 0), "与建议一致");
    EXPECT_EQ(Practice::feedback(view, advice, "raise", 40), "不同选择");
}

TEST(Practice, SampleHandsAreFixedAndValid)
{
    const std::vector<Json> samples = Practice::fixtures();
    ASSERT_EQ(samples.size(), 8u);
    EXPECT_EQ(samples, Practice::fixtures());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const Json& record = samples[i];
        // Table sizes repeat in steps of three, so the eight samples have 2, 4, 6, 2, 4, 6, 2 and
        // 4 seats.
        EXPECT_EQ(record["starting_stacks"].size(), (std::vector<std::size_t> { 2, 4, 6 })[i % 3]);
        EXPECT_TRUE(record["fixture"].get<bool>());
        EXPECT_EQ(record["saved_at"], "固定练习");
        const ReplayResult replayed = History::replay(round_trip(record));
        ASSERT_TRUE(replayed.ok()) << i << ": " << replayed.error;
        int raises = 0;
        for (const Json& event : record["events"])
            raises += event["kind"] == "action" && event["action"] == "raise";
        // Even-numbered samples are played without a raise and odd ones contain at least one, so
        // both kinds of hand are on offer.
        if (i % 2 == 0)
            EXPECT_EQ(raises, 0) << i;
        else
            EXPECT_GT(raises, 0) << i;
        EXPECT_FALSE(Practice::points(replayed).empty()) << i;
    }
}

} // namespace
} // namespace tallowick
