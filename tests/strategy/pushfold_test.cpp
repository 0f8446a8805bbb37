#include <gtest/gtest.h>

#include <filesystem>

#include <fmt/format.h>

#include "strategy/pushfold.h"
#include "table/table.h"
#include "support/table_fixtures.h"

namespace tallowick {
namespace {

using testing::cards;
using testing::play;

// A complete file whose margins name the row they come from: table n/d row i of `push_margin`
// holds n * 10000 + d * 100 + i, and `call_margin` row (i, k) holds that plus 50 + 10 * k. The
// frequency of class h is symbol h mod 11.
Json fixture_document()
{
    std::string symbols;
    for (int h = 0; h < 169; ++h)
        symbols += PushfoldTables::SYMBOLS[static_cast<std::size_t>(h % 11)];
    const auto margins = [](int value) {
        std::vector<std::int32_t> v(169, value);
        return strategy_text::encode_integers(v);
    };
    Json doc = Json::object();
    doc["version"] = 7;
    Json positions = Json::object();
    for (int n = 2; n <= 6; ++n) {
        Json names = Json::array();
        for (int o = 0; o < n; ++o)
            names.push_back(fmt::format("P{}", o));
        positions[std::to_string(n)] = names;
    }
    doc["positions"] = positions;
    Json tables = Json::object();
    for (int n = 2; n <= 6; ++n)
        for (int d = 2; d <= 15; ++d) {
            Json t = Json::object();
            for (int i = 0; i < n - 1; ++i) {
                t["push"].push_back(symbols);
                t["push_margin"].push_back(margins(n * 10000 + d * 100 + i));
                Json calls = Json::array();
                Json call_margins = Json::array();
                for (int k = 0; k < n - 1 - i; ++k) {
                    calls.push_back(symbols);
                    call_margins.push_back(margins(n * 10000 + d * 100 + i + 50 + 10 * k));
                }
                t["call"].push_back(calls);
                t["call_margin"].push_back(call_margins);
            }
            t["exploitability"] = 0.004;
            tables[fmt::format("{}/{}", n, d)] = t;
        }
    doc["tables"] = tables;
    return doc;
}

const PushfoldTables& fixture()
{
    static const PushfoldTables tables = PushfoldTables::from_json(fixture_document()).value();
    return tables;
}

// Margin code of the row a spot was read from.
int row_code(const PushfoldSpot& spot)
{
    return static_cast<int>(std::lround(spot.margin_bb * 100));
}

std::vector<Card> hole_of(const View& view, int seat)
{
    return view.seats[static_cast<std::size_t>(seat)].hole;
}

TEST(Pushfold, ClassIndexFollowsTheGrid)
{
    EXPECT_EQ(Pushfold::class_index(cards({ "As", "Ah" })), 0);
    EXPECT_EQ(Pushfold::class_index(cards({ "Ks", "As" })), 1);
    EXPECT_EQ(Pushfold::class_index(cards({ "As", "Kd" })), 13);
    EXPECT_EQ(Pushfold::class_index(cards({ "2c", "2d" })), 168);
    EXPECT_EQ(Pushfold::class_index(cards({ "3h", "2h" })), 155);
    EXPECT_EQ(Pushfold::class_index(cards({ "3h", "2c" })), 167);
    EXPECT_EQ(Pushfold::class_index(cards({ "3h" })), -1);
    EXPECT_EQ(hand_class::label(155), "32s");
    EXPECT_EQ(hand_class::label(69), "T9o");
    EXPECT_EQ(hand_class::from_label("T9o"), 69);
    EXPECT_EQ(hand_class::from_label("77"), 98);
    EXPECT_FALSE(hand_class::from_label("AAs").has_value());
    int combos = 0;
    for (int c = 0; c < 169; ++c) {
        combos += hand_class::combo_count(c);
        EXPECT_EQ(hand_class::from_label(hand_class::label(c)), c);
    }
    EXPECT_EQ(combos, 1326);
}

TEST(Pushfold, OrderIsThePreflopActingOrder)
{
    View view;
    view.seats.resize(6);
    for (int i = 0; i < 6; ++i) {
        view.seats[static_cast<std::size_t>(i)].id = i;
        view.seats[static_cast<std::size_t>(i)].in_hand = true;
    }
    view.button = 2;
    const std::vector<int> six = { 0, 1, 2, 3, 4, 5 };
    // Button, small blind and big blind are orders 3, 4 and 5; the seat after the big blind is 0.
    const int expected[6] = { 1, 2, 3, 4, 5, 0 };
    for (int seat = 0; seat < 6; ++seat)
        EXPECT_EQ(Pushfold::order(view, seat, six), expected[seat]) << seat;
    const std::vector<int> two = { 2, 4 };
    EXPECT_EQ(Pushfold::order(view, 2, two), 0);
    EXPECT_EQ(Pushfold::order(view, 4, two), 1);
    EXPECT_EQ(Pushfold::order(view, 1, two), -1);
}

TEST(Pushfold, HeadsUpButtonPushesAndBigBlindCalls)
{
    Table t({ 100, 100 }, 5, 10, 1);
    ASSERT_EQ(t.start_hand(0), "");
    const View button = t.view_for(0);
    const auto spot = fixture().lookup(button, 0, hole_of(button, 0));
    ASSERT_TRUE(spot.has_value());
    EXPECT_FALSE(spot->facing);
    EXPECT_EQ(row_code(*spot), 21000); // table 2/10, push row 0
    EXPECT_EQ(spot->chart_bb, 10);
    EXPECT_DOUBLE_EQ(spot->depth_bb, 10.0);
    EXPECT_EQ(spot->position, "P0");
    EXPECT_EQ(spot->shover, "");
    EXPECT_TRUE(spot->exact);
    EXPECT_EQ(spot->version, "7");
    EXPECT_DOUBLE_EQ(spot->exploitability_bb, 0.004);
    const int h = Pushfold::class_index(hole_of(button, 0));
    EXPECT_DOUBLE_EQ(spot->frequency, (h % 11) / 10.0);

    play(t, { { 0, "all_in" } });
    const View big_blind = t.view_for(1);
    const auto facing = fixture().lookup(big_blind, 1, hole_of(big_blind, 1));
    ASSERT_TRUE(facing.has_value());
    EXPECT_TRUE(facing->facing);
    EXPECT_EQ(row_code(*facing), 21050); // call[0][0]
    EXPECT_EQ(facing->shover, "P0");
    EXPECT_EQ(facing->position, "P1");
}

TEST(Pushfold, SixSeatsFoldedToTheSmallBlind)
{
    Table t({ 100, 100, 100, 100, 100, 100 }, 5, 10, 1);
    ASSERT_EQ(t.start_hand(0), ""); // small blind 1, big blind 2, seat 3 first to act
    play(t, { { 3, "fold" }, { 4, "fold" }, { 5, "fold" }, { 0, "fold" } });
    const View view = t.view_for(1);
    const auto spot = fixture().lookup(view, 1, hole_of(view, 1));
    ASSERT_TRUE(spot.has_value());
    EXPECT_EQ(row_code(*spot), 61004);
    EXPECT_FALSE(spot->exact);
}

TEST(Pushfold, LimpsChecksSmallRaisesAndReraisesAreNoSpot)
{
    const auto none_after = [](const std::vector<testing::Step>& steps, int seat) {
        Table t({ 100, 100, 100, 100 }, 5, 10, 1);
        EXPECT_EQ(t.start_hand(0), ""); // small blind 1, big blind 2, seat 3 first
        play(t, steps);
        const View view = t.view_for(seat);
        return !fixture().lookup(view, seat, hole_of(view, seat)).has_value();
    };
    EXPECT_TRUE(none_after({ { 3, "call" } }, 0));
    EXPECT_TRUE(none_after({ { 3, "raise", 30 } }, 0));
    EXPECT_TRUE(none_after({ { 3, "all_in" }, { 0, "all_in" } }, 1));
    EXPECT_TRUE(none_after({ { 3, "fold" }, { 0, "fold" }, { 1, "call" } }, 2));
    EXPECT_FALSE(none_after({ { 3, "all_in" } }, 0));
}

TEST(Pushfold, DepthRoundsHalfAwayAndStopsOutsideTheRange)
{
    struct Case {
        Chips stack;
        int table; // 0 for no spot
    };
    const Case cases[]
        = { { 1550, 15 }, { 1551, 0 }, { 150, 2 }, { 250, 3 }, { 149, 0 }, { 1449, 14 } };
    for (const Case& c : cases) {
        Table t({ c.stack, c.stack }, 50, 100, 1);
        ASSERT_EQ(t.start_hand(0), "");
        const View view = t.view_for(0);
        const auto spot = fixture().lookup(view, 0, hole_of(view, 0));
        if (c.table == 0) {
            EXPECT_FALSE(spot.has_value()) << c.stack;
            continue;
        }
        ASSERT_TRUE(spot.has_value()) << c.stack;
        EXPECT_EQ(spot->chart_bb, c.table) << c.stack;
        EXPECT_EQ(row_code(*spot), 20000 + c.table * 100) << c.stack;
    }
}

TEST(Pushfold, FacingAShoveTheDepthIsCappedByTheShoversTotal)
{
    Table t({ 80, 300, 300 }, 5, 10, 1);
    ASSERT_EQ(t.start_hand(0), ""); // button 0 shoves 8 big blinds
    play(t, { { 0, "all_in" } });
    const View view = t.view_for(1);
    const auto spot = fixture().lookup(view, 1, hole_of(view, 1));
    ASSERT_TRUE(spot.has_value());
    EXPECT_EQ(spot->chart_bb, 8);
    EXPECT_EQ(row_code(*spot), 30850); // 3/8 call[0][0]
    EXPECT_EQ(spot->shover, "P0");
}

TEST(Pushfold, BigBlindUnopposedAndSeatsBeforeTheShoverHaveNoSpot)
{
    Table t({ 100, 100, 100 }, 5, 10, 1);
    ASSERT_EQ(t.start_hand(0), "");
    View view = t.view_for(0);
    // The same moment seen as if the button and small blind had folded to the big blind.
    std::vector<PublicAction> folds(2);
    folds[0].seat = 0;
    folds[1].seat = 1;
    EXPECT_FALSE(fixture().lookup(view, 2, cards({ "As", "Ad" }), &folds).has_value());
    // The small blind shoves; the button (order 0, before it) is asked.
    std::vector<PublicAction> shove(1);
    shove[0].seat = 1;
    shove[0].action = Action::Raise;
    view.seats[1].total_bet = view.seats[1].stack + view.seats[1].total_bet;
    view.seats[1].stack = 0;
    EXPECT_FALSE(fixture().lookup(view, 0, cards({ "As", "Ad" }), &shove).has_value());
    EXPECT_TRUE(fixture().lookup(view, 2, cards({ "As", "Ad" }), &shove).has_value());
}

TEST(Pushfold, SymbolsAndNegativeMargins)
{
    Json doc = fixture_document();
    std::string symbols(169, '0');
    symbols[0] = 'a';
    std::vector<std::int32_t> margins(169, 0);
    margins[0] = -37;
    margins[168] = 12;
    doc["tables"]["2/10"]["push"][0] = symbols;
    doc["tables"]["2/10"]["push_margin"][0] = strategy_text::encode_integers(margins);
    const auto tables = PushfoldTables::from_json(doc).value();
    Table t({ 100, 100 }, 5, 10, 1);
    ASSERT_EQ(t.start_hand(0), "");
    View view = t.view_for(0);
    const auto aces = tables.lookup(view, 0, cards({ "As", "Ad" }));
    ASSERT_TRUE(aces.has_value());
    EXPECT_DOUBLE_EQ(aces->frequency, 1.0);
    EXPECT_DOUBLE_EQ(aces->margin_bb, -0.37);
    const auto deuces = tables.lookup(view, 0, cards({ "2s", "2d" }));
    EXPECT_DOUBLE_EQ(deuces->frequency, 0.0);
    EXPECT_DOUBLE_EQ(deuces->margin_bb, 0.12);
}

TEST(Pushfold, StrategyHasTheCommonShape)
{
    Table t({ 100, 100, 100 }, 5, 10, 1);
    ASSERT_EQ(t.start_hand(0), "");
    const View button = t.view_for(0);
    const Json s = fixture().strategy(button, 0, cards({ "As", "Ad" }));
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s["kind"], "pushfold");
    EXPECT_EQ(s["scope"], "短筹码全押均衡（最多一人跟注）");
    EXPECT_EQ(s["supported"], true);
    EXPECT_EQ(s["converged"], true);
    ASSERT_EQ(s["frequencies"].size(), 2U);
    EXPECT_EQ(s["frequencies"][0]["action"], "raise");
    EXPECT_EQ(s["frequencies"][0]["amount"], button.legal.max_raise_to);
    EXPECT_DOUBLE_EQ(s["frequencies"][0]["ev"].get<double>(), 3100.0); // 310.00 BB at 10 chips
    EXPECT_EQ(s["frequencies"][1]["action"], "fold");
    EXPECT_DOUBLE_EQ(s["frequencies"][1]["frequency"].get<double>(), 1.0);
    EXPECT_DOUBLE_EQ(s["exploitability"].get<double>(), 0.04);
    EXPECT_DOUBLE_EQ(s["tolerance"].get<double>(), 0.1);
    EXPECT_EQ(s["spot"]["chart_bb"], 10);
    EXPECT_EQ(s["reason"],
        "短筹码全押均衡（最多一人跟注） · 3 人 · 约 10 BB · P0，前面都弃牌。EV "
        "是相对弃牌的筹码期望（不含已投入的盲注），按均衡对手范围计算。三人以上时假设一人跟注后其余"
        "玩家"
        "都弃牌。");

    play(t, { { 0, "all_in" } });
    const View small = t.view_for(1);
    const Json facing = fixture().strategy(small, 1, cards({ "As", "Ad" }));
    EXPECT_EQ(facing["frequencies"][0]["action"], "call");
    EXPECT_EQ(facing["frequencies"][0]["amount"], 0);
    EXPECT_NE(facing["reason"].get<std::string>().find("，面对 P0 全押。"), std::string::npos);
    // A seat that cannot act has no strategy.
    EXPECT_TRUE(fixture().strategy(t.view_for(2), 2, cards({ "As", "Ad" })).empty());
}

TEST(Pushfold, MalformedTablesAreAbsent)
{
    Json doc = fixture_document();
    doc["tables"]["2/10"]["push"][0] = "short";
    doc["tables"]["2/11"]["call"][0] = Json::array();
    doc["tables"]["2/12"]["push_margin"][0] = "1,2,3";
    doc["tables"]["2/13"]["exploitability"] = "low";
    doc["tables"]["3/10"].erase("call_margin");
    doc["positions"]["4"] = Json::array({ "A", "B" });
    const auto tables = PushfoldTables::from_json(doc).value();
    for (const auto& [n, d] : std::vector<std::pair<int, int>> {
             { 2, 10 }, { 2, 11 }, { 2, 12 }, { 2, 13 }, { 3, 10 }, { 4, 2 } })
        EXPECT_FALSE(tables.has_table(n, d)) << n << "/" << d;
    EXPECT_TRUE(tables.has_table(2, 14));
    EXPECT_EQ(tables.table_count(), 70U - 5U - 14U);
    EXPECT_FALSE(PushfoldTables::parse("[1, 2]").has_value());
    EXPECT_FALSE(PushfoldTables::parse("{\"tables\": ").has_value());
    EXPECT_EQ(PushfoldTables::parse("{}").value().table_count(), 0U);
}

TEST(Pushfold, MissingFileMakesEveryLookupEmpty)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tallowick-no-data";
    std::filesystem::create_directories(dir);
    Pushfold::set_data_dir(dir);
    Table t({ 100, 100 }, 5, 10, 1);
    ASSERT_EQ(t.start_hand(0), "");
    const View view = t.view_for(0);
    EXPECT_TRUE(Pushfold::data().empty());
    EXPECT_FALSE(Pushfold::lookup(view, 0, hole_of(view, 0)).has_value());
    EXPECT_TRUE(Pushfold::strategy(view, 0, hole_of(view, 0)).empty());
    Pushfold::set_data_dir(TALLOWICK_SOURCE_DIR "/data");
    EXPECT_FALSE(Pushfold::data().empty());
}

TEST(Pushfold, ShippedFileIsCompleteAndSolved)
{
    Pushfold::set_data_dir(TALLOWICK_SOURCE_DIR "/data");
    const auto tables = Pushfold::tables();
    ASSERT_TRUE(tables);
    EXPECT_EQ(tables->table_count(), 70U);
    const Json& doc = Pushfold::data();
    EXPECT_EQ(doc["positions"]["6"], Json::array({ "UTG", "HJ", "CO", "BTN", "SB", "BB" }));
    EXPECT_EQ(doc["positions"]["2"], Json::array({ "BTN/SB", "BB" }));
    for (const auto& [key, table] : doc["tables"].items())
        EXPECT_LE(table["exploitability"].get<double>(), 0.01) << key;

    // Heads-up at 10 big blinds the equilibrium shoves about 58 % of hands from the button and
    // calls with about 37 % (published Nash push/fold figures); aces always shove.
    const auto share = [](const std::string& row) {
        double weight = 0.0;
        for (int h = 0; h < 169; ++h)
            weight += hand_class::combo_count(h)
                * static_cast<double>(
                    PushfoldTables::SYMBOLS.find(row[static_cast<std::size_t>(h)]))
                / 10.0;
        return weight / 1326.0;
    };
    const Json& hu = doc["tables"]["2/10"];
    EXPECT_NEAR(share(hu["push"][0]), 0.58, 0.01);
    EXPECT_NEAR(share(hu["call"][0][0]), 0.37, 0.01);
    Table t({ 100, 100 }, 5, 10, 1);
    ASSERT_EQ(t.start_hand(0), "");
    const View view = t.view_for(0);
    const auto aces = Pushfold::lookup(view, 0, cards({ "As", "Ad" }));
    ASSERT_TRUE(aces.has_value());
    EXPECT_DOUBLE_EQ(aces->frequency, 1.0);
    EXPECT_GT(aces->margin_bb, 1.5);
}

} // namespace
} // namespace tallowick
