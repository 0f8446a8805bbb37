/*
 * Exercises the quiz course, from its fixed question data to the record a player leaves behind.
 * Course tests read the lesson table directly and check some of its poker claims by running cards
 * through the hand evaluator. Validation tests use hand-built JSON, while answer and progress
 * tests go through a small profile whose save callback and clock the test supplies. An accepted
 * answer updates the entry under "academy" in that profile, and the review list and progress
 * figures are then read from the same JSON. Lessons and questions are addressed by zero-based
 * index, so these tests depend on course order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "cards/evaluator.h"
#include "base/utf8_util.h"
#include "training/academy.h"
#include "support/cards.h"

namespace tallowick {
namespace {

using A = Academy;

// Stands in for the clock, so whole entries can be compared exactly. Its first ten characters are
// the day that the progress tests pass as today.
constexpr const char* NOW = "2026-03-14T09:26:53";

// Sentences end with a full-width full stop, exclamation or question mark.
int sentences(std::string_view text)
{
    int count = 0;
    for (const char* end : { "。", "！", "？" }) {
        // Each mark takes three bytes in UTF-8. Stepping on by one byte is enough, because the
        // search cannot match again from the middle of a character.
        for (std::size_t at = text.find(end); at != std::string_view::npos;
             at = text.find(end, at + 1))
            ++count;
    }
    return count;
}

bool ends_sentence(std::string_view text)
{
    return text.ends_with("。") || text.ends_with("！") || text.ends_with("？");
}

bool clean_text(std::string_view text)
{
    // Text that utf8_repair returns unchanged needed no repair, so the comparison serves as the
    // encoding check.
    return !text.empty() && utf8_repair(text) == text && text.find('\n') == text.npos;
}

// A fresh training profile and a save that counts its calls, as the training store would
// hand them in.
struct Profile {
    // There is no "academy" key here: the first accepted answer has to create it, and the refusal
    // test relies on its absence.
    Json data = Json { { "schema", 1 }, { "marks", Json::object() }, { "attempts", Json::array() },
        { "branches", Json::object() }, { "session", Json::object() },
        { "decisions", Json::object() } };
    int saves = 0;
    // What the save callback reports back. A failed save still raises the saves count.
    bool disk_ok = true;

    Json answer(int lesson, int question, int choice, bool review_first_try = false)
    {
        return A::answer(
            data,
            [this] {
                ++saves;
                return disk_ok;
            },
            lesson, question, choice, review_first_try, [] { return std::string(NOW); });
    }
    // Does no range check of its own, so tests of bad indexes must pass a literal choice instead
    // of calling this.
    int right(int lesson, int question)
    {
        return A::LESSONS[static_cast<std::size_t>(lesson)]
            .questions[static_cast<std::size_t>(question)]
            .correct;
    }
    // Stays within 0 to 2, so the answer is judged wrong and not refused: a correct index of 2
    // gives (2 + 1) % 3 = 0.
    int wrong(int lesson, int question) { return (right(lesson, question) + 1) % 3; }
    const Json& entry(const std::string& id) const { return data.at("academy").at(id); }
};

// Tries and date are taken as Json so that a test can pass a value of the wrong type, such as "2"
// or 1.5. The "missed" flag is left out, which is itself a valid form of entry.
Json entry(bool correct, Json tries, Json date = NOW)
{
    return Json { { "correct", correct }, { "tries", tries }, { "date", date } };
}

TEST(AcademyCourse, LessonsFollowTheCourseTable)
{
    // Pins the order as well as the names, since later tests pick lessons by position: index 2 is
    // "price" and index 11 is "multiway".
    const std::array<std::pair<const char*, const char*>, 12> table = { {
        { "start", "翻前入池" },
        { "position", "翻前入池" },
        { "price", "面对下注" },
        { "sizing", "主动下注" },
        { "draw", "面对下注" },
        { "range", "河牌判断" },
        { "review", "河牌判断" },
        { "tools", "河牌判断" },
        { "texture", "主动下注" },
        { "spr", "主动下注" },
        { "value", "河牌判断" },
        { "multiway", "面对下注" },
    } };
    // Must stop the test on a mismatch, because the loop below uses one index for both tables.
    ASSERT_EQ(A::LESSONS.size(), table.size());
    std::set<std::string_view> titles;
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(A::LESSONS[i].id, table[i].first);
        EXPECT_EQ(A::LESSONS[i].topic, table[i].second);
        EXPECT_TRUE(clean_text(A::LESSONS[i].title));
        EXPECT_TRUE(clean_text(A::LESSONS[i].subtitle));
        titles.insert(A::LESSONS[i].title);
    }
    EXPECT_EQ(titles.size(), table.size());
}

TEST(AcademyCourse, EveryQuestionIsWellFormed)
{
    std::array<int, 3> answer_positions {};
    for (const A::Lesson& lesson : A::LESSONS) {
        std::set<int> positions_in_lesson;
        for (std::size_t q = 0; q < lesson.questions.size(); ++q) {
            const A::Question& question = lesson.questions[q];
            SCOPED_TRACE(std::string(lesson.id) + ":" + std::to_string(q));
            EXPECT_TRUE(clean_text(question.prompt));
            const std::set<std::string_view> distinct(
                question.choices.begin(), question.choices.end());
            EXPECT_EQ(distinct.size(), 3u);
            for (std::string_view choice : question.choices)
                EXPECT_TRUE(clean_text(choice));
            // These two bounds must be assertions that abort: the value is used as an array index
            // straight after, and a negative one would turn into a huge unsigned number.
            ASSERT_GE(question.correct, 0);
            ASSERT_LE(question.correct, 2);
            ++answer_positions[static_cast<std::size_t>(question.correct)];
            positions_in_lesson.insert(question.correct);
            EXPECT_TRUE(clean_text(question.reason));
            EXPECT_TRUE(ends_sentence(question.reason)) << question.reason;
            EXPECT_GE(sentences(question.reason), 1);
            EXPECT_LE(sentences(question.reason), 3) << question.reason;
        }
        // A lesson never keeps the right answer in one place.
        EXPECT_GE(positions_in_lesson.size(), 2u) << lesson.id;
    }
    // Over the course the right answer is spread about evenly over A, B and C.
    for (int count : answer_positions) {
        // Twelve lessons of five questions make 60 answers, or 20 for each position if spread
        // evenly. The limits allow four either way.
        EXPECT_GE(count, 16);
        EXPECT_LE(count, 24);
    }
}

TEST(AcademyCourse, QuestionIdsRunInCourseOrder)
{
    const auto ids = A::question_ids();
    ASSERT_EQ(ids.size(), 60u);
    EXPECT_EQ(ids.front(), "start:0");
    // With five questions to a lesson, entry 5 is the first question of the second lesson.
    EXPECT_EQ(ids[5], "position:0");
    EXPECT_EQ(ids.back(), "multiway:4");
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 60u);
}

using testing::cards;

// The hole cards are taken by value, so the board can be appended without changing the caller's
// hand. The same helper serves five, six and seven cards.
int score(std::vector<Card> hole, const std::vector<Card>& board)
{
    hole.insert(hole.end(), board.begin(), board.end());
    return evaluate(hole).value().score;
}

bool seen(const std::vector<Card>& known, Card card)
{
    return std::find(known.begin(), known.end(), card) != known.end();
}

// The card facts the lessons teach, checked against the engine's own hand ranking.
TEST(AcademyCourse, CardClaimsAgreeWithTheEvaluator)
{
    using evaluator::category_of;
    // Reading a hand: two pair with a king kicker; the queen kicker wins; the board plays.
    const auto best = evaluate(cards({ "As", "Kd", "Ah", "7c", "7d", "2s", "9h" })).value();
    EXPECT_EQ(best.name, "两对");
    EXPECT_TRUE(seen(best.cards, parse_card("Kd").value()));
    const auto ace_high = cards({ "Ac", "8s", "5d", "3h", "2c" });
    // Both hands pair the ace, and the eight and five on the board play for both, so only queen
    // against jack separates them.
    EXPECT_GT(score(cards({ "As", "Qc" }), ace_high), score(cards({ "Ad", "Jh" }), ace_high));
    const auto two_pair_board = cards({ "Ks", "Kh", "9d", "9c", "As" });
    EXPECT_EQ(
        score(cards({ "Qh", "Jh" }), two_pair_board), score(cards({ "5c", "4c" }), two_pair_board));

    // The nuts on Q♠ J♠ 7♦ 4♠ 10♥ is the ace-king flush and nothing else.
    const auto flush_board = cards({ "Qs", "Js", "7d", "4s", "Th" });
    int top = 0;
    std::vector<std::vector<Card>> nut_holdings;
    // Starting b above a visits each two-card holding once. With five board cards out of the deck,
    // 47 remain, which gives 47 * 46 / 2 = 1081 holdings.
    for (Card a = 0; a < DECK_SIZE; ++a)
        for (Card b = a + 1; b < DECK_SIZE; ++b) {
            if (seen(flush_board, a) || seen(flush_board, b))
                continue;
            const int s = score({ a, b }, flush_board);
            // A better score empties the list, then falls through to the equality test below,
            // which adds the new holding. Ties for the top are therefore all kept, and a second
            // nut hand would show up in the result.
            if (s > top) {
                top = s;
                nut_holdings.clear();
            }
            if (s == top)
                nut_holdings.push_back({ a, b });
        }
    EXPECT_EQ(category_of(top), 5);
    // The expected pair is written king first because the loop stores the lower card number first.
    EXPECT_EQ(nut_holdings, (std::vector<std::vector<Card>> { cards({ "Ks", "As" }) }));

    // Outs: nine hearts complete A♥5♥ on K♥ 9♥ 2♣; eight cards complete 9♠8♦ on 7♣ 6♥ K♠.
    const auto count_outs
        = [](const std::vector<Card>& hole, const std::vector<Card>& flop, int category) {
              int outs = 0;
              for (Card c = 0; c < DECK_SIZE; ++c) {
                  if (seen(hole, c) || seen(flop, c))
                      continue;
                  std::vector<Card> turn = flop;
                  turn.push_back(c);
                  // The category must match exactly, so a card that makes some stronger hand is
                  // not counted. The comparison adds 0 or 1.
                  outs += category_of(score(hole, turn)) == category;
              }
              return outs;
          };
    EXPECT_EQ(count_outs(cards({ "Ah", "5h" }), cards({ "Kh", "9h", "2c" }), 5), 9);
    EXPECT_EQ(count_outs(cards({ "9s", "8d" }), cards({ "7c", "6h", "Ks" }), 4), 8);

    // Trips on a paired flop fill up (or better) by the river about a third of the time.
    const auto trips = cards({ "8h", "Ad" });
    const auto paired = cards({ "Kc", "8c", "8d" });
    int runouts = 0;
    int filled = 0;
    for (Card t = 0; t < DECK_SIZE; ++t)
        for (Card r = t + 1; r < DECK_SIZE; ++r) {
            if (seen(trips, t) || seen(trips, r) || seen(paired, t) || seen(paired, r))
                continue;
            std::vector<Card> board = paired;
            board.push_back(t);
            board.push_back(r);
            ++runouts;
            // Category 6 is a full house, and the fourth eight goes above it. Of 1081 runouts, 46
            // contain that eight, 255 others bring an ace or king, and 60 pair another rank: 361 /
            // 1081 is about 0.334.
            filled += category_of(score(trips, board)) >= 6;
        }
    EXPECT_NEAR(static_cast<double>(filled) / runouts, 1.0 / 3.0, 0.01);
}

// Works on its own copy and either adds a field or overwrites one, so a table row can spoil a
// single field of an otherwise valid entry.
Json with(Json value, const char* key, Json field)
{
    value[key] = std::move(field);
    return value;
}

TEST(AcademyRecord, ValidationRules)
{
    const std::string forty(40, '0');
    struct Case {
        const char* what;
        Json value;
        bool ok;
    };
    // Most rows sit on either side of a limit: tries run from 1 to 100000 and must be whole,
    // though 2.0 passes, and a date may have up to 40 characters. Question numbers end at 4, so
    // "start:5" is unknown. The review flag may be absent but must be boolean when present.
    const Case cases[] = {
        { "empty record", Json::object(), true },
        { "one answer", Json { { "start:0", entry(true, 1) } }, true },
        { "review flag", Json { { "range:3", with(entry(false, 3), "missed", true) } }, true },
        { "whole real tries", Json { { "start:0", entry(true, 2.0) } }, true },
        { "most tries", Json { { "start:0", entry(true, 100000) } }, true },
        { "40-character date", Json { { "start:0", entry(true, 1, forty) } }, true },
        { "not an object", Json::array(), false },
        { "unknown key", Json { { "start:5", entry(true, 1) } }, false },
        { "no such lesson", Json { { "intro:0", entry(true, 1) } }, false },
        { "tries 0", Json { { "start:0", entry(true, 0) } }, false },
        { "tries 1.5", Json { { "start:0", entry(true, 1.5) } }, false },
        { "tries above the bound", Json { { "start:0", entry(true, 100001) } }, false },
        { "tries as text", Json { { "start:0", entry(true, "2") } }, false },
        { "no tries", Json { { "start:0", Json { { "correct", true }, { "date", NOW } } } },
            false },
        { "41-character date", Json { { "start:0", entry(true, 1, forty + "0") } }, false },
        { "date not text", Json { { "start:0", entry(true, 1, 20260314) } }, false },
        { "correct not boolean", Json { { "start:0", with(entry(true, 1), "correct", 1) } },
            false },
        { "review flag not boolean", Json { { "start:0", with(entry(true, 1), "missed", "yes") } },
            false },
        { "entry not an object", Json { { "start:0", true } }, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(A::valid(c.value), c.ok) << c.what;
}

TEST(AcademyRecord, DateLengthCountsCharactersNotBytes)
{
    std::string chinese;
    // The character takes three bytes, so 40 of them fill 120 bytes and must still pass, while a
    // 41st must fail.
    for (int i = 0; i < 40; ++i)
        chinese += "日";
    EXPECT_TRUE(A::valid(Json { { "start:0", entry(true, 1, chinese) } }));
    EXPECT_FALSE(A::valid(Json { { "start:0", entry(true, 1, chinese + "日") } }));
}

TEST(AcademyAnswer, FirstWrongAnswerPutsTheQuestionUnderReviewAndItStays)
{
    Profile p;
    Json result = p.answer(2, 0, p.wrong(2, 0));
    EXPECT_EQ(result["correct"], false);
    EXPECT_EQ(result["reason"], std::string(A::LESSONS[2].questions[0].reason));
    EXPECT_EQ(result["saved"], true);
    EXPECT_EQ(p.saves, 1);
    // Comparing the whole object also proves that no further field is written.
    EXPECT_EQ(p.entry("price:0"),
        (Json { { "correct", false }, { "tries", 1 }, { "date", NOW }, { "missed", true } }));
    EXPECT_EQ(A::missed(p.data), std::vector<std::string> { "price:0" });

    // A plain right answer sets "correct" but leaves the question on the review list.
    result = p.answer(2, 0, p.right(2, 0));
    EXPECT_EQ(result["correct"], true);
    EXPECT_EQ(p.entry("price:0")["correct"], true);
    EXPECT_EQ(p.entry("price:0")["tries"], 2);
    EXPECT_EQ(A::missed(p.data), std::vector<std::string> { "price:0" });

    // A later wrong answer never takes away the question's earlier success.
    p.answer(2, 0, p.wrong(2, 0));
    EXPECT_EQ(p.entry("price:0")["correct"], true);
    EXPECT_EQ(p.entry("price:0")["tries"], 3);

    // Only the final argument differs from the earlier right answer. A right first try during
    // review is what clears the flag, and the entry itself remains.
    p.answer(2, 0, p.right(2, 0), true);
    EXPECT_TRUE(A::missed(p.data).empty());
    EXPECT_EQ(p.entry("price:0")["missed"], false);
    EXPECT_TRUE(A::valid(p.data["academy"]));
}

TEST(AcademyAnswer, RightFirstAnswerStaysOffTheReviewList)
{
    Profile p;
    EXPECT_EQ(p.answer(0, 0, p.right(0, 0))["correct"], true);
    EXPECT_EQ(p.entry("start:0")["missed"], false);
    EXPECT_TRUE(A::missed(p.data).empty());
}

TEST(AcademyAnswer, EntriesWithoutTheFlagCountAsMissedAfterTwoTries)
{
    Profile p;
    // None of these entries has the "missed" flag, so the list has to go by the tries. "value:4"
    // stays off it with one try, even though its answer was wrong.
    p.data["academy"] = Json { { "draw:1", entry(true, 2) }, { "start:3", entry(true, 1) },
        { "value:4", entry(false, 1) } };
    EXPECT_EQ(A::missed(p.data), std::vector<std::string> { "draw:1" });

    // Answering such a question right keeps it under review and writes the flag down.
    p.answer(4, 1, p.right(4, 1));
    EXPECT_EQ(p.entry("draw:1")["missed"], true);
    EXPECT_EQ(p.entry("draw:1")["tries"], 3);
    // This brings "start:3" to two tries, yet the flag is written as false. The inference must use
    // the count from before the new answer, or a right repeat would put the question under review.
    p.answer(0, 3, p.right(0, 3));
    EXPECT_EQ(p.entry("start:3")["missed"], false);
}

TEST(AcademyAnswer, MissedListFollowsCourseOrder)
{
    Profile p;
    // Answered out of order on purpose, so a list kept in order of answering would fail.
    p.answer(11, 4, p.wrong(11, 4));
    p.answer(0, 2, p.wrong(0, 2));
    p.answer(5, 0, p.wrong(5, 0));
    EXPECT_EQ(A::missed(p.data), (std::vector<std::string> { "start:2", "range:0", "multiway:4" }));
}

TEST(AcademyAnswer, RefusalsChangeNothing)
{
    struct Case {
        int lesson, question, choice;
        const char* error;
    };
    // The last row is wrong in both lesson and choice, and shows that the missing question is
    // reported first.
    const Case cases[] = {
        { 0, 0, 3, "请选择一个答案" },
        { 0, 0, -1, "请选择一个答案" },
        { 12, 0, 0, "题目不存在" },
        { -1, 0, 0, "题目不存在" },
        { 0, 5, 0, "题目不存在" },
        { 0, -1, 0, "题目不存在" },
        { 12, 0, 3, "题目不存在" },
    };
    for (const Case& c : cases) {
        Profile p;
        // Gives the profile an existing record, so the comparison would notice damage to old
        // entries as well as new ones.
        p.answer(1, 1, 0);
        const Json before = p.data;
        const int saves = p.saves;
        EXPECT_EQ(p.answer(c.lesson, c.question, c.choice), (Json { { "error", c.error } }));
        EXPECT_EQ(p.data, before);
        EXPECT_EQ(p.saves, saves);
    }
    Profile fresh;
    const Json before = fresh.data;
    fresh.answer(0, 0, 3);
    EXPECT_EQ(fresh.data, before) << "no academy record is created by a refusal";
}

TEST(AcademyAnswer, FailedSaveIsReportedAndTheAnswerKeptInMemory)
{
    Profile p;
    p.disk_ok = false;
    const Json result = p.answer(3, 2, p.right(3, 2));
    EXPECT_EQ(result["saved"], false);
    // The answer is not rolled back when the save callback returns false; the caller learns of it
    // through "saved".
    EXPECT_EQ(p.entry("sizing:2")["correct"], true);
}

TEST(AcademyAnswer, TriesStopAtTheRecordBound)
{
    Profile p;
    p.data["academy"] = Json { { "spr:0", entry(true, 100000) } };
    p.answer(9, 0, p.right(9, 0));
    // Counting on to 100001 would make the whole record fail validation, so the count has to stay
    // at the limit.
    EXPECT_EQ(p.entry("spr:0")["tries"], 100000);
    EXPECT_TRUE(A::valid(p.data["academy"]));
}

TEST(AcademyProgress, EmptyProfileStartsAtTheFirstLesson)
{
    Profile p;
    EXPECT_EQ(A::progress(p.data, "2026-03-14"),
        (Json { { "lessons", 0 }, { "questions", 0 }, { "next", 0 }, { "today", 0 } }));
}

TEST(AcademyProgress, CountsFinishedLessonsAndNextLesson)
{
    Profile p;
    for (int q = 0; q < 5; ++q)
        p.answer(0, q, p.right(0, q));
    p.answer(1, 0, p.wrong(1, 0));
    p.answer(1, 1, p.right(1, 1));
    p.answer(2, 0, p.right(2, 0));
    const Json progress = A::progress(p.data, "2026-03-14");
    EXPECT_EQ(progress["lessons"], 1);
    // Only questions answered right count: five in the first lesson, one in the second and one in
    // the third. The second lesson is the first unfinished one, so "next" is 1 despite the answer
    // given beyond it.
    EXPECT_EQ(progress["questions"], 7);
    EXPECT_EQ(progress["next"], 1);
}

TEST(AcademyProgress, EverythingRightPointsAtTheLastLesson)
{
    Profile p;
    for (int l = 0; l < A::LESSON_COUNT; ++l)
        for (int q = 0; q < A::QUESTIONS_PER_LESSON; ++q)
            p.answer(l, q, p.right(l, q));
    const Json progress = A::progress(p.data, "2026-03-14");
    EXPECT_EQ(progress["lessons"], 12);
    EXPECT_EQ(progress["questions"], 60);
    // With nothing left to finish, "next" stays at the last valid index and does not run on to 12.
    EXPECT_EQ(progress["next"], 11);
    EXPECT_TRUE(A::valid(p.data["academy"]));
}

TEST(AcademyProgress, TodayCountsPracticeAttemptsOfTheLocalDate)
{
    Profile p;
    p.data["attempts"] = Json::array({
        Json { { "id", "a" }, { "date", "2026-03-14T08:00:00" } },
        Json { { "id", "b" }, { "date", "2026-03-13T23:59:59" } },
        Json { { "id", "c" }, { "date", "2026-03-14T23:10:00" } },
        Json { { "id", "d" } },
    });
    // Academy answers are not practice attempts.
    p.answer(0, 0, 0);
    // Attempts "a" and "c" fall on this day at different times. "d" has no date and is passed over
    // without an error.
    EXPECT_EQ(A::progress(p.data, "2026-03-14")["today"], 2);
    EXPECT_EQ(A::progress(p.data, "2026-03-15")["today"], 0);
}

TEST(AcademyClock, LocalDateTimeText)
{
    const char* saved = std::getenv("TZ");
    // Copied before the first setenv, which may invalidate the pointer from getenv. The pointer is
    // kept only to tell an unset variable from an empty one.
    const std::string old = saved ? saved : "";
    setenv("TZ", "UTC", 1);
    tzset();
    // 123456 seconds are one day of 86400 plus 37056, which is 10 hours, 17 minutes and 36
    // seconds.
    EXPECT_EQ(A::local_date_time(123456), "1970-01-02T10:17:36");
    // POSIX zone strings count westward, so -8 means eight hours ahead of UTC. The tzset call
    // makes the new value take effect.
    setenv("TZ", "CST-8", 1);
    tzset();
    EXPECT_EQ(A::local_date_time(123456), "1970-01-02T18:17:36");
    // The zone belongs to the whole process, so it must be put back for other tests. The checks
    // above are EXPECTs, which let a failing test still get here.
    if (saved)
        setenv("TZ", old.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    const std::string now = A::local_now();
    // The current time cannot be predicted, so only its layout is checked. The size is asserted
    // first because the next lines index into the text.
    ASSERT_EQ(now.size(), 19u);
    EXPECT_EQ(now[4], '-');
    EXPECT_EQ(now[10], 'T');
    EXPECT_EQ(A::local_today().size(), 10u);
}

} // namespace
} // namespace tallowick
