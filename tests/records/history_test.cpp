/*
 * Exercises how a poker hand record is identified, saved, listed, read back and rebuilt through
 * the rules. Most replay tests start from one three-seat showdown fixture, change a copy of it,
 * and compare the exact error text, where an empty string means success. Replay applies the stored
 * actions to a fresh table and then compares the events and result it produces with the stored
 * ones, so a record can fail on shape, on an illegal action, or on a mismatch. The storage tests
 * use their own temporary directories and share no state. File names carry the order of hands, and
 * a stored hand is not overwritten.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "records/history.h"
#include "support/record_fixtures.h"
#include "support/storage_fixtures.h"

namespace tallowick {
namespace {

using testing::as_reals;
using testing::round_trip;
using testing::showdown_record;
using testing::showdown_table;
using testing::TempDir;

// Holds just the fields these tests need for a hand's identity, with cards 0 to 51 in order so
// that the digest is a fixed, known value. It has no events or schema version, so it suits hand_id
// but not replay.
Json ordered_deck_record()
{
    std::vector<int> deck(52);
    std::iota(deck.begin(), deck.end(), 0);
    return Json { { "hand", 1 }, { "button", 0 }, { "small_blind", 5 }, { "big_blind", 10 },
        { "starting_stacks", { 1000, 1000 } }, { "deck", deck } };
}

TEST(History, HandIdIsTheDigestOfTheCompactIdentityText)
{
    // sha256("[1,0,5,10,[1000,1000],[0,1,…,51]]") begins b447b2f7475d1708.
    EXPECT_EQ(History::hand_id(ordered_deck_record()), "TW-B447B2F7475D1708");
    // The two records differ only in whether hand and small_blind are present. Equal ids show that
    // hand_id reads a missing hand as 0 and a missing small blind as 5; the fixture's own hand is
    // 1, so it has to be changed to 0 here.
    Json defaults = ordered_deck_record();
    defaults.erase("hand");
    defaults.erase("small_blind");
    defaults["hand"] = 0;
    defaults["small_blind"] = 5;
    Json absent = ordered_deck_record();
    absent.erase("hand");
    absent.erase("small_blind");
    EXPECT_EQ(History::hand_id(absent), History::hand_id(defaults));
    // Names and actions are not part of a hand's identity.
    Json named = ordered_deck_record();
    named["seat_names"] = { "你", "别人" };
    named["events"] = Json::array({ { { "kind", "start" } } });
    EXPECT_EQ(History::hand_id(named), History::hand_id(ordered_deck_record()));
}

TEST(History, HandIdIsTheSameForLiveAndStoredRecords)
{
    const Json live = showdown_record();
    const std::string id = History::hand_id(live);
    // Three characters of prefix plus 16 hexadecimal digits, the first 8 bytes of the digest.
    EXPECT_EQ(id.size(), 19U);
    EXPECT_EQ(id.substr(0, 3), "TW-");
    // The id is hashed from text, where 5 and 5.0 would differ, so numbers have to be brought to
    // one form before hashing for these three ids to agree.
    EXPECT_EQ(History::hand_id(round_trip(live)), id);
    EXPECT_EQ(History::hand_id(as_reals(live)), id);
}

TEST(History, HandIdWaitsForListShapedStacksAndDeck)
{
    // A deck of the wrong type, a missing stack list and a record that is not an object all yield
    // the same placeholder text instead of an exception or a digest.
    Json record = ordered_deck_record();
    record["deck"] = "0 1 2";
    EXPECT_EQ(History::hand_id(record), "待校验");
    record = ordered_deck_record();
    record.erase("starting_stacks");
    EXPECT_EQ(History::hand_id(record), "待校验");
    EXPECT_EQ(History::hand_id(Json::array()), "待校验");
}

TEST(History, SavedHandReadsBackAndReplays)
{
    TempDir dir;
    const Table live = showdown_table();
    const Json record = live.record_state();
    // save returns an error code, so false means success. The hands directory does not exist yet
    // and is made by this call.
    ASSERT_FALSE(History::save(record, "1700000000-5-0001.json", dir / "hands"));
    const std::vector<std::string> names = History::files(dir / "hands");
    ASSERT_EQ(names, std::vector<std::string> { "1700000000-5-0001.json" });

    const LoadedRecord loaded = History::read_record(dir / "hands" / names[0]);
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    // Replay has to accept the record as parsed from disk, with whole numbers held as reals, and
    // as taken straight from the live table without passing through text.
    for (const Json& stored : { loaded.record, as_reals(loaded.record), record }) {
        const ReplayResult replayed = History::replay(stored);
        ASSERT_TRUE(replayed.ok()) << replayed.error;
        // The net is counted for seat 0: its final stack less the 1000 chips it started with.
        EXPECT_EQ(replayed.net, live.seat(0).stack - 1000);
        EXPECT_EQ(replayed.record, stored);
        ASSERT_TRUE(replayed.game.has_value());
        EXPECT_EQ(replayed.game->phase(), Phase::Complete);
        EXPECT_EQ(replayed.game->seats(), live.seats());
        EXPECT_EQ(replayed.final.result, live.result());
    }
}

TEST(History, FramesInterleaveDecisionsWithTheEventsTheyCause)
{
    const Table live = showdown_table();
    const ReplayResult replayed = History::replay(live.record_state());
    ASSERT_TRUE(replayed.ok()) << replayed.error;
    const std::vector<Frame>& frames = replayed.frames;
    // Each event gives one frame and each decision adds one more, so the frame count is the sum of
    // the two.
    ASSERT_EQ(frames.size(), live.events().size() + testing::SHOWDOWN_HAND.size());

    std::vector<std::string> kinds;
    for (const Frame& frame : frames)
        kinds.push_back(Json(frame)["event"]["kind"]);
    // A decision frame comes just before the action it leads to. This puts the first decision at
    // frame 3, while the first action is event 3 in the stored list, which has no decision
    // entries.
    const std::vector<std::string> expected_start
        = { "start", "blind", "blind", "decision", "action" };
    EXPECT_EQ(std::vector<std::string>(kinds.begin(), kinds.begin() + 5), expected_start);
    EXPECT_EQ(kinds.back(), "finish");

    // Two cursors walk the live events and the scripted decisions separately. Both must stop
    // exactly at the end of their lists, which shows that the frames skip, repeat and reorder
    // nothing.
    std::size_t event = 0;
    std::size_t step = 0;
    for (const Frame& frame : frames) {
        if (frame.decision) {
            const int seat = testing::SHOWDOWN_HAND[step++].seat;
            EXPECT_EQ(frame.decision_seat, seat);
            EXPECT_EQ(frame.view.actor, seat);
            // Views are drawn for seat 0, so legal moves are filled in only when that seat is to
            // act, even though the actor is named for every decision.
            EXPECT_EQ(frame.view.legal.valid, seat == 0);
            EXPECT_EQ(Json(frame)["event"], (Json { { "kind", "decision" }, { "seat", seat } }));
        } else {
            EXPECT_EQ(frame.event, live.events()[event++]);
            // Between decisions nobody is to act, which is shown as actor -1 with no legal moves.
            EXPECT_EQ(frame.view.actor, -1);
            EXPECT_TRUE(frame.view.legal.empty());
        }
    }
    EXPECT_EQ(event, live.events().size());
    EXPECT_EQ(step, testing::SHOWDOWN_HAND.size());
    // Other seats' cards stay hidden until the showdown shows the seats still in the hand.
    EXPECT_TRUE(frames[3].view.seats[2].hole.empty());
    // Seat 2 reached the showdown in this fixture; its cards were empty at the first decision and
    // are visible in the last frame.
    EXPECT_FALSE(frames.back().view.seats[2].hole.empty());
}

// Edits that the table still accepts but that no longer match what the rules produce.
TEST(History, TamperedRecordsDoNotMatchTheRules)
{
    const Json good = round_trip(showdown_record());
    // Finds the first action of this kind by this seat. With no match it gives 0, the start event,
    // so the cases below rely on the fixture holding a call by seat 1 and a raise by seat 0. Both
    // returns must be std::size_t for the lambda's return type to be deduced.
    const auto action_index = [&](int seat, const std::string& action) {
        for (std::size_t i = 0; i < good["events"].size(); ++i)
            if (good["events"][i]["kind"] == "action" && good["events"][i]["seat"] == seat
                && good["events"][i]["action"] == action)
                return i;
        return std::size_t { 0 };
    };
    std::vector<std::pair<std::string, Json>> cases;
    Json payout = good;
    payout["result"]["payouts"]["0"] = payout["result"]["payouts"]["0"].get<int>() - 5;
    cases.emplace_back("payout", payout);
    Json seq = good;
    seq["events"][4]["seq"] = 40;
    cases.emplace_back("seq", seq);
    // The amount stored with a call does not stop the table from replaying it, so the wrong value
    // only shows up when the events are compared.
    Json call_to = good;
    call_to["events"][action_index(1, "call")]["to"] = 25;
    cases.emplace_back("call to", call_to);
    // A raise to 40 is legal here and the later actions still apply, so replay gets to the end and
    // fails on the comparison, not with the table's own error.
    Json raise_to = good;
    raise_to["events"][action_index(0, "raise")]["to"] = 40;
    cases.emplace_back("raise to", raise_to);
    Json phase = good;
    phase["events"][1]["phase"] = "flop";
    cases.emplace_back("phase", phase);
    // An unknown key inside the result is a difference, unlike the unknown top-level key accepted
    // at the end of this test.
    Json extra_key = good;
    extra_key["result"]["note"] = "x";
    cases.emplace_back("result key", extra_key);
    // The actions still play the hand to its end, so a missing result is reported as a mismatch
    // and not as an unfinished hand.
    Json no_result = good;
    no_result.erase("result");
    cases.emplace_back("no result", no_result);
    for (const auto& [name, record] : cases)
        EXPECT_EQ(History::replay(record).error, "记录与规则重算结果不一致") << name;

    // Key order and unknown top-level keys are not differences.
    Json reordered = good;
    // Inserting each key at the front of the list reverses the order, and the object is then
    // refilled in that order with the same values.
    Json finish = Json::object();
    const Json& last = good["events"].back();
    std::vector<std::string> keys;
    for (const auto& [key, value] : last.items())
        keys.insert(keys.begin(), key);
    for (const std::string& key : keys)
        finish[key] = last[key];
    reordered["events"].back() = finish;
    reordered["note"] = "用户备注";
    EXPECT_TRUE(History::replay(reordered).ok()) << History::replay(reordered).error;
}

// Every stored event must be what the rules write, member by member: a changed type, an added
// key or a changed card is a difference; a whole real for an integer and another key order are
// not.
TEST(History, StoredEventsMatchMemberByMember)
{
    const Json good = round_trip(showdown_record());
    // Index of the first event of a kind, or 0 if there is none, so the fixture has to contain
    // each kind asked for below.
    const auto first = [&](const char* kind) {
        for (std::size_t i = 0; i < good["events"].size(); ++i)
            if (good["events"][i]["kind"] == kind)
                return i;
        return std::size_t { 0 };
    };
    const std::size_t action = first("action");
    const std::size_t street = first("street");
    const std::size_t start = first("start");
    const std::size_t finish = first("finish");
    const Json& payouts = good["events"][finish]["payouts"];
    // Each row sets one key of one event to a value; ok tells whether replay should still accept
    // the record.
    const struct {
        const char* name;
        std::size_t event;
        const char* key;
        Json value;
        bool ok;
    } cases[] = {
        { "flag as number", action, "all_in", 0, false },
        { "flag as text", action, "full_raise", "false", false },
        { "fractional paid", action, "paid", good["events"][action]["paid"].get<double>() + 0.5,
            false },
        { "whole real paid", action, "paid", good["events"][action]["paid"].get<double>(), true },
        { "paid as text", action, "paid", "0", false },
        { "added key", action, "note", 1, false },
        { "added key to start", start, "note", 1, false },
        { "hand number", start, "hand", 99, false },
        { "kind", street, "kind", "blind", false },
        { "board card", street, "board",
            [&] {
                Json board = good["events"][street]["board"];
                // Picks a valid card that is sure to differ from the stored one: 51 becomes 50,
                // and any other card, say 12, becomes 51.
                board[0] = board[0].get<int>() == 51 ? 50 : 51;
                return board;
            }(),
            false },
        { "board as object", street, "board", Json::object(), false },
        { "showdown flag", finish, "showdown", !good["events"][finish]["showdown"].get<bool>(),
            false },
        { "pot as text", finish, "pot", "0", false },
        { "payout seat added", finish, "payouts",
            [&] {
                Json more = payouts;
                // The table has three seats, so seat 5 cannot be present already. Even a payout of
                // 0 for it is a difference.
                more["5"] = 0;
                return more;
            }(),
            false },
        { "payout amount", finish, "payouts",
            [&] {
                Json less = payouts;
                // The result is a whole real, which is an accepted form, so only the changed
                // amount can cause the mismatch.
                less.begin().value() = less.begin().value().get<double>() - 1;
                return less;
            }(),
            false },
        { "payouts as reals", finish, "payouts", as_reals(payouts), true },
    };
    for (const auto& c : cases) {
        Json record = good;
        // Indexing adds the key when the event lacks it, which is how the rows with a note create
        // an extra member.
        record["events"][c.event][c.key] = c.value;
        EXPECT_EQ(History::replay(record).error, c.ok ? "" : "记录与规则重算结果不一致") << c.name;
    }
    // The result likewise, down to the hand descriptions.
    const Json& result = good["result"];
    // The next line takes the first key, so an empty set of ranks has to end the test here.
    ASSERT_FALSE(result["ranks"].empty());
    const std::string ranked = result["ranks"].begin().key();
    const struct {
        const char* name;
        const char* key;
        Json value;
        bool ok;
    } results[] = {
        { "contributions as reals", "contributions", as_reals(result["contributions"]), true },
        { "contribution", "contributions",
            [&] {
                Json more = result["contributions"];
                // Contributions are a list indexed by position, unlike payouts and ranks, which
                // are keyed by text.
                more[0] = more[0].get<double>() + 1;
                return more;
            }(),
            false },
        { "pot eligible", "pots",
            [&] {
                Json pots = result["pots"];
                // Seat 9 is not at the table, so this always changes the list of eligible seats.
                pots[0]["eligible"].push_back(9);
                return pots;
            }(),
            false },
        { "pot key", "pots",
            [&] {
                Json pots = result["pots"];
                pots[0]["note"] = 1;
                return pots;
            }(),
            false },
        { "rank name", "ranks",
            [&] {
                Json ranks = result["ranks"];
                ranks[ranked]["name"] = "同花顺";
                return ranks;
            }(),
            false },
        { "rank kickers", "ranks",
            [&] {
                Json ranks = result["ranks"];
                ranks[ranked]["kickers"] = Json::array();
                return ranks;
            }(),
            false },
        { "showdown as number", "showdown", 1, false },
    };
    for (const auto& c : results) {
        Json record = good;
        record["result"][c.key] = c.value;
        EXPECT_EQ(History::replay(record).error, c.ok ? "" : "记录与规则重算结果不一致") << c.name;
    }

    // A missing member is a difference just as an added one is, while the same members in reverse
    // order are not.
    Json missing = good;
    missing["events"][action].erase("paid");
    EXPECT_EQ(History::replay(missing).error, "记录与规则重算结果不一致");
    Json reordered = good;
    Json shuffled = Json::object();
    std::vector<std::string> keys;
    for (const auto& [key, value] : good["events"][action].items())
        keys.insert(keys.begin(), key);
    for (const std::string& key : keys)
        shuffled[key] = good["events"][action][key];
    reordered["events"][action] = shuffled;
    EXPECT_TRUE(History::replay(reordered).ok()) << History::replay(reordered).error;
}

// When the table refuses a stored action, replay stops and returns its own prefix followed by the
// table's message unchanged.
TEST(History, IllegalStoredActionGivesTheTablesText)
{
    Json record = round_trip(showdown_record());
    // Event 3 is the first action, after the start and two blinds. Raising to 15 is below the
    // minimum raise and far from all-in for a 1000 stack.
    record["events"][3]["to"] = 15;
    EXPECT_EQ(History::replay(record).error, "无法重建牌局：不足最小加注；只有全押可例外");
    record = round_trip(showdown_record());
    // Seat 0 acted in event 3, so it cannot act again in event 4 before the others.
    record["events"][4]["seat"] = 0;
    EXPECT_EQ(History::replay(record).error, "无法重建牌局：尚未轮到该玩家行动");
}

TEST(History, ReplayChecksTheRecordsShapeInOrder)
{
    const Json good = round_trip(showdown_record());
    // One edit to a fresh copy of the good record and the error it must give. The checks run in a
    // fixed order and the first failure is reported, so an edit that breaks several things shows
    // which check comes first.
    struct Case {
        const char* name;
        std::function<void(Json&)> edit;
        std::string error;
    };
    // The fixture has three seats, button 0 and 52 cards, so button 3, seat 3 and card 52 are each
    // one past the end. A repeated card passes the range check and is caught by a later check with
    // its own text. With stacks 0, 1000, 1000 the button seat has no chips; with 1000, 0, 0 it
    // does, so the next rule, two funded seats, is the one that fails.
    const std::vector<Case> cases = {
        { "schema 2 before anything else",
            [](Json& r) {
                r["schema_version"] = 2;
                r["starting_stacks"] = "x";
                r["deck"] = nullptr;
            },
            "暂不支持此版本的记录" },
        { "schema missing", [](Json& r) { r.erase("schema_version"); }, "暂不支持此版本的记录" },
        { "schema text", [](Json& r) { r["schema_version"] = "1"; }, "暂不支持此版本的记录" },
        { "stacks missing", [](Json& r) { r.erase("starting_stacks"); }, "座位数据无效" },
        { "one seat", [](Json& r) { r["starting_stacks"] = { 1000 }; }, "座位数据无效" },
        { "seven seats", [](Json& r) { r["starting_stacks"] = std::vector<int>(7, 1000); },
            "座位数据无效" },
        { "fractional stack", [](Json& r) { r["starting_stacks"][1] = 1000.5; }, "筹码数据无效" },
        { "negative stack", [](Json& r) { r["starting_stacks"][1] = -1; }, "筹码数据无效" },
        { "huge stack", [](Json& r) { r["starting_stacks"][1] = 100000001; }, "筹码数据无效" },
        { "zero blind", [](Json& r) { r["small_blind"] = 0; }, "盲注数据无效" },
        { "text blind", [](Json& r) { r["big_blind"] = "10"; }, "盲注数据无效" },
        { "big below small", [](Json& r) { r["small_blind"] = 20; }, "盲注大小无效" },
        { "button off the table", [](Json& r) { r["button"] = 3; }, "牌局编号无效" },
        { "hand 0", [](Json& r) { r["hand"] = 0; }, "牌局编号无效" },
        { "short deck", [](Json& r) { r["deck"].erase(51); }, "牌堆数据无效" },
        { "card 52", [](Json& r) { r["deck"][0] = 52; }, "牌堆数据无效" },
        { "events not a list", [](Json& r) { r["events"] = Json::object(); }, "操作记录无效" },
        { "1001 events",
            [](Json& r) { r["events"] = Json(std::vector<Json>(1001, r["events"][0])); },
            "操作记录无效" },
        { "repeated card", [](Json& r) { r["deck"][1] = r["deck"][0]; },
            "牌堆必须包含 52 张不同的有效牌" },
        { "button without chips",
            [](Json& r) {
                r["starting_stacks"] = { 0, 1000, 1000 };
            },
            "庄家座位无效" },
        { "one funded seat",
            [](Json& r) {
                r["starting_stacks"] = { 1000, 0, 0 };
            },
            "至少需要两名有筹码的玩家" },
        { "event not a dictionary", [](Json& r) { r["events"][3] = 7; }, "操作格式损坏" },
        { "seat out of range", [](Json& r) { r["events"][3]["seat"] = 3; }, "下注格式损坏" },
        { "fractional to", [](Json& r) { r["events"][3]["to"] = 30.5; }, "下注格式损坏" },
        { "missing to", [](Json& r) { r["events"][3].erase("to"); }, "下注格式损坏" },
        { "unknown action", [](Json& r) { r["events"][3]["action"] = "bet"; }, "未知操作" },
        { "all-in is not a stored action", [](Json& r) { r["events"][3]["action"] = "all_in"; },
            "未知操作" },
    };
    for (const Case& c : cases) {
        Json record = good;
        c.edit(record);
        EXPECT_EQ(History::replay(record).error, c.error) << c.name;
    }

    // Whole reals are integers; events of other kinds are regenerated, not applied.
    Json reals = good;
    reals["starting_stacks"] = { 1000.0, 1000.0, 1000.0 };
    EXPECT_TRUE(History::replay(reals).ok()) << History::replay(reals).error;
}

TEST(History, UnfinishedHandReplaysOnlyWhenAllowed)
{
    // This call leaves the hand unfinished, with seat 0 to act.
    const Table live = showdown_table(5);
    const Json record = round_trip(Json(live.record_state()));
    EXPECT_EQ(History::replay(record).error, "记录尚未完成");

    // Passing false accepts a hand that has not ended. Its events are still checked, and the
    // rebuilt table is returned at the point where they stop.
    ReplayResult replayed = History::replay(record, false);
    ASSERT_TRUE(replayed.ok()) << replayed.error;
    ASSERT_TRUE(replayed.game.has_value());
    EXPECT_EQ(replayed.game->actor(), live.actor());
    EXPECT_EQ(replayed.game->actor(), 0);
    EXPECT_TRUE(replayed.final.legal.valid);
    // The rebuilt table goes on playing from there.
    EXPECT_EQ(replayed.game->act(0, "raise", 50), "");
    // The table handed back has no observer attached, so further play on it does not call back
    // into the finished replay.
    EXPECT_FALSE(replayed.game->event_observer);
}

TEST(History, StoredSeatNamesAreCleaned)
{
    Json record = round_trip(showdown_record());
    // An empty name and one made only of control characters both fall back to the seat's default.
    // The third has 20 characters and is cut to 12, counted as characters and not bytes, since
    // each takes three bytes in UTF-8.
    record["seat_names"] = { "", "\x01\x02\x7f", "一二三四五六七八九十一二三四五六七八九十" };
    const ReplayResult replayed = History::replay(record);
    ASSERT_TRUE(replayed.ok()) << replayed.error;
    EXPECT_EQ(replayed.game->seat(0).name, "你");
    EXPECT_EQ(replayed.game->seat(1).name, "小夏");
    EXPECT_EQ(replayed.game->seat(2).name, "一二三四五六七八九十一二");
    // The names are not compared: the record may carry its own.
    record["seat_names"] = 5;
    EXPECT_TRUE(History::replay(record).ok());
}

TEST(History, FilesListsHistoryFilesNewestFirst)
{
    TempDir dir;
    EXPECT_TRUE(History::files(dir / "missing").empty());
    for (const char* name :
        { "1700000000-5-0001.json", "1700000000-5-0002.json", "1600000000-9-0007.json" })
        testing::write_bytes(dir / name, "{}");
    // None of these three may be listed: a leftover temporary file, another extension, and a
    // directory whose name ends in .json.
    testing::write_bytes(dir / "1700000000-5-0003.json.tmp", "{");
    testing::write_bytes(dir / "notes.txt", "x");
    std::filesystem::create_directory(dir / "folder.json");
    EXPECT_EQ(History::files(dir.path()),
        (std::vector<std::string> {
            "1700000000-5-0002.json", "1700000000-5-0001.json", "1600000000-9-0007.json" }));
}

TEST(History, NewestFirstComparesTheNameFieldsAsNumbers)
{
    TempDir dir;
    // Session microseconds of another length sort by value; hand 10000 follows 9999; names that
    // do not parse come last; a hidden name is not a hand.
    const std::vector<std::string> expected { "1700000000-12-0001.json", "1700000000-9-0002.json",
        "1700000000-9-0001.json", "1700000000-5-10000.json", "1700000000-5-9999.json",
        "999999999-777777-0003.json", "zz.json", "backup.json", "1700000000-x-0001.json" };
    for (const std::string& name : expected)
        testing::write_bytes(dir / name, "{}");
    // Its first number is the largest of all, so it would head the list if hidden names were
    // counted.
    testing::write_bytes(dir / ".1800000000-1-0001.json", "{}");
    EXPECT_EQ(History::files(dir.path()), expected);
    for (std::size_t i = 0; i + 1 < expected.size(); ++i) {
        EXPECT_TRUE(History::newer(expected[i], expected[i + 1])) << expected[i];
        EXPECT_FALSE(History::newer(expected[i + 1], expected[i])) << expected[i];
    }
    // A name is not newer than itself; sorting needs such a strict order.
    EXPECT_FALSE(History::newer(expected[0], expected[0]));

    // The order check agrees with std::is_sorted by newer, with a repeated name and with any two
    // names swapped.
    std::vector<std::string_view> names(expected.begin(), expected.end());
    EXPECT_TRUE(History::newest_first(names));
    EXPECT_TRUE(History::newest_first({}));
    // Repeats the name at index 3, so indexes 3 and 4 are equal. Equal neighbours still count as
    // newest first.
    names.insert(names.begin() + 3, names[3]);
    EXPECT_TRUE(History::newest_first(names));
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        std::vector<std::string_view> swapped = names;
        std::swap(swapped[i], swapped[i + 1]);
        // Swapping the two equal names at i = 3 leaves the list in order, so the expected answer
        // comes from std::is_sorted instead of being a fixed false.
        EXPECT_EQ(History::newest_first(swapped),
            std::is_sorted(swapped.begin(), swapped.end(), History::newer))
            << i;
    }
}

TEST(History, SaveRefusesNamesThatAreNotBareJsonNames)
{
    TempDir dir;
    // Names with a path separator, another extension, no characters, or no dot before json are
    // refused, and nothing is created in the directory.
    for (const char* name : { "a/b.json", "../x.json", "x.txt", "", "json" })
        EXPECT_EQ(History::save(Json::object(), name, dir.path()), std::errc::invalid_argument)
            << name;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    // A missing directory is created with its parents.
    EXPECT_FALSE(History::save(Json::object(), "x.json", dir / "a" / "b"));
    EXPECT_EQ(testing::read_bytes(dir / "a" / "b" / "x.json"), "{}");
}

TEST(History, ReadRecordReportsEachFailure)
{
    TempDir dir;
    EXPECT_EQ(History::read_record(dir / "missing.json").error, "无法读取牌局文件");
    std::filesystem::create_directory(dir / "folder.json");
    EXPECT_EQ(History::read_record(dir / "folder.json").error, "无法读取牌局文件");

    // Exactly the limit is read; one byte more is refused before parsing (the text would parse).
    testing::write_bytes(dir / "limit.json", "{}" + std::string(History::MAX_BYTES - 2, ' '));
    EXPECT_TRUE(History::read_record(dir / "limit.json").ok());
    testing::write_bytes(dir / "over.json", "{}" + std::string(History::MAX_BYTES - 1, ' '));
    EXPECT_EQ(History::read_record(dir / "over.json").error, "牌局文件过大");

    // Covers cut-off text, valid JSON that is not an object, an empty file, brackets nested 100
    // deep, and a byte that is not valid UTF-8. All give the same error.
    for (const std::string& text :
        { std::string("{\"a\":"), std::string("[1,2]"), std::string("\"text\""), std::string(""),
            std::string(100, '[') + std::string(100, ']'), std::string("{\"a\":\"\xff\"}") }) {
        testing::write_bytes(dir / "bad.json", text);
        EXPECT_EQ(History::read_record(dir / "bad.json").error, "记录格式损坏") << text;
        // A file that fails to read is left exactly as it was.
        EXPECT_EQ(testing::read_bytes(dir / "bad.json"), text);
    }
}

// Once stored, a hand's file keeps its outcome: another outcome under the same name is refused
// and leaves the file byte for byte; storing the same hand again (a retry) succeeds without
// writing.
TEST(History, AStoredHandIsNeverReplacedByAnotherOutcome)
{
    TempDir dir;
    Json record = showdown_record();
    record["saved_at"] = "2024-01-01 00:00:00";
    const std::string name = "1700000000-5-0001.json";
    ASSERT_FALSE(History::save(record, name, dir.path()));
    const std::string stored = testing::read_bytes(dir / name);

    Json other = record;
    other["result"]["payouts"]["0"] = 1;
    EXPECT_EQ(History::save(other, name, dir.path()), std::errc::file_exists);
    EXPECT_EQ(History::save(showdown_record(11), name, dir.path()), std::errc::file_exists);
    // Whole numbers held as reals and a later saved_at still count as the same hand, so this is a
    // successful retry. The file keeps the first saved_at because nothing is written.
    Json again = testing::as_reals(record);
    again["saved_at"] = "2024-01-01 00:00:09";
    EXPECT_FALSE(History::save(again, name, dir.path()));
    EXPECT_EQ(testing::read_bytes(dir / name), stored);
    EXPECT_TRUE(temporaries_of(dir / name).empty());

    // A file that cannot be parsed cannot be shown to hold the same hand, so it is kept and the
    // save is refused.
    testing::write_bytes(dir / "1700000000-5-0002.json", "{\"damaged");
    EXPECT_EQ(History::save(record, "1700000000-5-0002.json", dir.path()), std::errc::file_exists);
    EXPECT_EQ(testing::read_bytes(dir / "1700000000-5-0002.json"), "{\"damaged");
}

// The history folder made for the first hand is flushed into the data folder's entry.
TEST(History, TheHistoryFolderIsMadeDurably)
{
    TempDir dir;
    testing::RecordingFileIo io;
    {
        // The recorder is in place only within this block, and it is declared outside so that it
        // outlives the scope and can be inspected afterwards.
        ScopedFileIo scope(io);
        ASSERT_FALSE(History::save(showdown_record(), "1700000000-5-0001.json", dir / "hands"));
    }
    // Order matters: the parent is synced first so that the entry for hands lasts, then hands
    // itself so that the entry for the new file does.
    EXPECT_EQ(io.synced_directories,
        (std::vector<std::string> { dir.path().string(), (dir / "hands").string() }));
    EXPECT_TRUE(
        History::replay(History::read_record(dir / "hands" / "1700000000-5-0001.json").record)
            .ok());
}

// A history file is new when written (one is never replaced), so a failed save leaves no file.
TEST(History, FailedHistorySavesLeaveNoFile)
{
    TempDir dir;
    const Json record = showdown_record();
    const std::filesystem::path target = dir / "1700000000-5-0001.json";
    const int calls = testing::fail_each_call(
        target, std::nullopt, [] {},
        [&] {
            // The callback reports true when the save failed, which is what an error code converts
            // to.
            return static_cast<bool>(History::save(record, target.filename().string(), dir.path()));
        });
    // open, write, fsync, close, rename, then open, fsync and close of the directory.
    EXPECT_EQ(calls, 8);
    EXPECT_TRUE(History::replay(History::read_record(target).record).ok());
}

} // namespace
} // namespace tallowick
