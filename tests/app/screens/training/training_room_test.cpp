// The training room as the user meets it: the hub on a first start and while it scans stored
// hands, sets started, resumed and finished, answers graded once whatever happens between the
// answer and the grade, the records page, the raise amount and the units, a hand played on
// from an answer, interrupted and resumed, and a one-question set from the review.
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "app_harness.h"
#include "page_scroll.h"
#include "records/history.h"
#include "support/history_fixtures.h"
#include "training/practice.h"
#include "training/training_store.h"

using tallowick::test::Harness;
using namespace tallowick;

namespace {

// Grading runs a real analysis; it ends within seconds.
constexpr int GRADING_MS = 60000;

std::filesystem::path path_of(const QTemporaryDir& dir)
{
    return dir.path().toStdString();
}

app::TrainingController& room(Harness& h)
{
    return h.shell->training_room();
}

app::CaseController& page(Harness& h)
{
    return *h.shell->training_room().case_page();
}

// Returns the live store, not a copy: tests read saved attempts through it and also write to it,
// setting its clock and planting a saved session.
TrainingStore& store(Harness& h)
{
    return h.shell->training().store();
}

// Rows lower down the page may lie outside the visible area, so the item is scrolled into view
// before the click. The result is the click's own, for the caller to check.
bool press(Harness& h, const QString& name)
{
    test::scroll_into_view(h.item(name));
    return h.click(name);
}

// The room's unit switch: 0 chips, 1 big blinds.
bool press_unit(Harness& h, int index)
{
    // The button is looked up inside the switch, not in the whole window, so the generic name
    // unit_0 or unit_1 is matched only among the switch's own children.
    QQuickItem* button = Harness::find(
        h.item(QStringLiteral("training_units")), QStringLiteral("unit_%1").arg(index));
    // A missing or hidden button gives false, so the caller's QVERIFY fails there instead of a
    // null pointer being dereferenced below.
    if (!button || !Harness::shown(button))
        return false;
    test::click_centre(*h.window, *button);
    return true;
}

// Opens the room from home and waits for its scan.
void open_room(Harness& h)
{
    // A failed check in this helper returns from the helper alone; the test that called it is
    // marked as failed but still runs on.
    QVERIFY(h.click(QStringLiteral("home_training")));
    QCOMPARE(h.top(), QStringLiteral("training"));
    QTRY_VERIFY_WITH_TIMEOUT(room(h).start_enabled(), 30000);
}

// Keeps the event loop running until the page stops analysing. It returns at once when no analysis
// is running, so it proves something only after an answer has been given or resumed.
void wait_graded(Harness& h)
{
    QTRY_VERIFY_WITH_TIMEOUT(!page(h).analysing(), GRADING_MS);
}

std::size_t attempt_count(Harness& h)
{
    return store(h).data["attempts"].size();
}

// Answers the question on screen by checking or calling.
void answer(Harness& h)
{
    // The page must be waiting for the user. One button serves both check and call, so this works
    // for whatever bet the question shows. The answer is present straight after the click, before
    // any grade.
    QVERIFY(page(h).can_act());
    QVERIFY(h.click(QStringLiteral("case_check_call")));
    QVERIFY(!page(h).answer().empty());
}

// The first decision of the sample hands that `fits`, as {record, point}.
template <typename Test> std::pair<Json, int> sample_decision(Test fits)
{
    // Replays the hands in order and stops at the first match. With no match the result is a null
    // record and point 0, so callers check record.is_object() before opening it.
    for (const Json& record : Practice::fixtures()) {
        const ReplayResult rebuilt = History::replay(record);
        for (const DecisionPoint& point : Practice::points(rebuilt))
            if (fits(point.view))
                return { record, point.point };
    }
    return {};
}

// A sample hand's first decision with a legal raise of more than one size.
std::pair<Json, int> raisable_decision()
{
    // The two ends must differ: with equal ends the smallest-raise and all-in buttons would give
    // the same amount, and a test could not tell them apart.
    return sample_decision([](const View& view) {
        return view.legal.raise && view.legal.min_raise_to < view.legal.max_raise_to;
    });
}

// Stored hands written straight into the history folder, as the table leaves them.
void store_hands(const std::filesystem::path& data, int count)
{
    const std::filesystem::path hands = data / History::DIRECTORY;
    std::filesystem::create_directories(hands);
    // Hands are numbered from 1 to count in both the record and the file name, so a test can add
    // files of its own from count + 1 without overwriting one.
    for (int i = 0; i < count; ++i) {
        const Json record = testing::finished_hand(i % 2 == 0, "2026-12-01 10:00:00", i + 1);
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before a scan could read it.
        std::ofstream(hands / History::file_name("1700000000-1", i + 1)) << record.dump();
    }
}

} // namespace

// Each slot builds its own temporary folder and harness, so no test sees another's hands, attempts
// or session. The folder is declared before the harness and so outlives it. A slot whose name ends
// in _data supplies the rows for the slot of the same name without that ending.
class TrainingRoomTest : public QObject {
    Q_OBJECT

private slots:
    void a_first_start_without_hands_offers_the_sample_questions()
    {
        QTemporaryDir dir;
        Harness h(path_of(dir), 11, Harness::Start::Home);
        open_room(h);
        QCOMPARE(h.text(QStringLiteral("training_back")), QStringLiteral("‹ 返回主界面"));
        QCOMPARE(h.text(QStringLiteral("training_today_title")), QStringLiteral("今天 · 5 题"));
        // The overview stays hidden while no answer has been recorded; it appears further down,
        // once the first one is graded.
        QVERIFY(!Harness::shown(h.item(QStringLiteral("training_overview"))));
        // No stored file was found, yet there are candidates: the built-in sample hands feed the
        // questions on their own.
        QCOMPARE(room(h).scan().files_total(), 0);
        QVERIFY(!room(h).scan().candidates().empty());
        h.shot(QStringLiteral("training-hub-empty"));

        QVERIFY(h.click(QStringLiteral("training_start")));
        QCOMPARE(room(h).page(), QStringLiteral("case"));
        // Filled dots count up to and including the current question, so question 1 of 5 has one
        // filled dot and question 2 has two.
        QVERIFY(
            h.text(QStringLiteral("case_prompt")).startsWith(QStringLiteral("● ○ ○ ○ ○ 1/5 · ")));
        QVERIFY(h.text(QStringLiteral("case_situation")).contains(QStringLiteral("人桌 · 你在 ")));
        QCOMPARE(h.text(QStringLiteral("training_back")), QStringLiteral("‹ 训练室"));
        QVERIFY(!Harness::shown(h.item(QStringLiteral("case_result"))));
        h.shot(QStringLiteral("training-question"));

        answer(h);
        // Until the analysis ends (a quick one may end on the next frame) the card says so.
        if (page(h).analysing())
            QCOMPARE(h.text(QStringLiteral("case_grade")), QStringLiteral("正在分析…"));
        wait_graded(h);
        QCOMPARE(attempt_count(h), 1u);
        const QString grade = h.text(QStringLiteral("case_grade"));
        // Which grade comes out depends on the analysis, so only its form is checked: longer than
        // two characters and no longer the waiting text.
        QVERIFY2(grade.size() > 2 && grade != QStringLiteral("正在分析…"), qPrintable(grade));
        QVERIFY(h.text(QStringLiteral("case_explanation")).contains(QStringLiteral("为什么")));
        QVERIFY(Harness::shown(h.item(QStringLiteral("case_branch"))));
        QCOMPARE(h.text(QStringLiteral("case_next")), QStringLiteral("下一题"));
        QVERIFY(page(h).replay_offered());
        test::scroll_into_view(h.item(QStringLiteral("case_result")));
        h.shot(QStringLiteral("training-graded"));

        // Back on the hub the set waits, and the overview counts the answer.
        h.key(Qt::Key_Escape);
        // Escape goes back one level at a time: the first press leaves the question for the hub,
        // the second closes the room.
        QCOMPARE(room(h).page(), QStringLiteral("home"));
        QTRY_VERIFY(room(h).start_enabled());
        QCOMPARE(
            h.text(QStringLiteral("training_today_title")), QStringLiteral("上次的练习还没做完"));
        // The first question is graded, but the next one was not asked for, so the set still
        // stands at 1 of 5 and would reopen on the graded answer.
        QCOMPARE(
            h.text(QStringLiteral("training_today_note")), QStringLiteral("从第 1 / 5 题继续。"));
        QCOMPARE(h.text(QStringLiteral("training_start")), QStringLiteral("继续练习"));
        QVERIFY(Harness::shown(h.item(QStringLiteral("training_overview"))));
        h.shot(QStringLiteral("training-hub-figures"));

        // Back on the hub home closes the room.
        h.key(Qt::Key_Escape);
        QVERIFY(!room(h).is_open());
        QCOMPARE(h.top(), QStringLiteral("home"));
    }

    void leaving_before_the_grade_records_the_answer_once_on_resuming()
    {
        QTemporaryDir dir;
        Harness h(path_of(dir), 11, Harness::Start::Home);
        open_room(h);
        // A heads-up river: its analysis runs the solver, so the answer is left ungraded.
        const auto [record, point] = sample_decision(
            [](const View& view) { return view.seats.size() == 2 && view.phase == Phase::River; });
        QVERIFY(record.is_object());
        room(h).open_case(record, point);
        answer(h);
        QCOMPARE(h.text(QStringLiteral("case_grade")), QStringLiteral("正在分析…"));
        // Copied before leaving, so that it can be compared with what the session has saved.
        const Json answered = page(h).answer();
        QVERIFY(h.click(QStringLiteral("training_back")));
        // An attempt is recorded with its grade, not with the click. Until then the answer is kept
        // in the session, which is what lets the analysis be taken up again later.
        QCOMPARE(attempt_count(h), 0u);
        QVERIFY(store(h).data["session"]["answer"] == answered);

        QTRY_VERIFY(room(h).start_enabled());
        QVERIFY(h.click(QStringLiteral("training_start")));
        QCOMPARE(room(h).page(), QStringLiteral("case"));
        // Resuming starts the analysis of the saved answer by itself; the user does not answer a
        // second time.
        QVERIFY(page(h).analysing());
        wait_graded(h);
        QCOMPARE(attempt_count(h), 1u);

        // Resumed again after the grade: shown once more, not recorded twice.
        QVERIFY(h.click(QStringLiteral("training_back")));
        QTRY_VERIFY(room(h).start_enabled());
        QVERIFY(h.click(QStringLiteral("training_start")));
        wait_graded(h);
        QCOMPARE(attempt_count(h), 1u);
        // The page's own list of results must not grow either, or the summary would count this
        // question twice.
        QVERIFY(page(h).results().size() == 1);
    }

    void a_topic_row_pressed_during_the_scan_starts_when_the_scan_ends()
    {
        QTemporaryDir dir;
        // So many hands keep the scan busy long enough for the checks below to find it running.
        // They are written before the harness starts, so the scan finds them all.
        store_hands(path_of(dir), 3000);
        // A damaged hand and one that does not replay are skipped.
        const std::filesystem::path hands = path_of(dir) / History::DIRECTORY;
        std::ofstream(hands / History::file_name("1700000000-1", 3001)) << "{ not json";
        Json altered = testing::finished_hand(true, "2026-12-01 10:00:00", 5);
        // This file is valid JSON, unlike the one before. Its payouts are set to zero, so the
        // replayed hand does not agree with its stored result.
        altered["result"]["payouts"] = Json::array({ 0, 0 });
        std::ofstream(hands / History::file_name("1700000000-1", 3002)) << altered.dump();
        Harness h(path_of(dir), 11, Harness::Start::Home);
        // The calls the two buttons make, one after the other: the worker reads the hands on
        // several threads, fast enough to end the scan while a click waits for the event loop.
        h.shell->home().choose(QStringLiteral("training"));
        QCOMPARE(h.top(), QStringLiteral("training"));
        QVERIFY(room(h).scan().running());
        QVERIFY(!room(h).start_enabled());
        QVERIFY(h.text(QStringLiteral("training_status"))
                    .startsWith(QStringLiteral("正在整理可练习局面 ")));
        // The request is made while start is still disabled. It is remembered, not refused: the
        // hub stays on screen and the question page opens when the scan is done.
        room(h).start_set(room(h).topics()[0].toMap()[QStringLiteral("topic")].toString());
        QVERIFY(room(h).scan().running());
        QCOMPARE(room(h).page(), QStringLiteral("home"));
        QTRY_VERIFY_WITH_TIMEOUT(room(h).page() == QStringLiteral("case"), 60000);
        QVERIFY(h.text(QStringLiteral("case_prompt")).endsWith(QStringLiteral("翻前入池")));
        QCOMPARE(room(h).scan().files_total(), 3002);
        // All 3002 files count towards the total, but the two bad ones give no source. That leaves
        // the 3000 good hands plus the built-in samples.
        QCOMPARE(room(h).scan().sources().size(), std::size_t(3000 + Practice::FIXTURE_COUNT));
    }

    void continuing_resumes_the_set_and_a_topic_row_starts_a_new_one()
    {
        QTemporaryDir dir;
        Harness h(path_of(dir), 11, Harness::Start::Home);
        open_room(h);
        QVERIFY(h.click(QStringLiteral("training_start")));
        answer(h);
        wait_graded(h);
        QVERIFY(h.click(QStringLiteral("case_next")));
        // A copy of the second question, taken before leaving, to show that resuming brings back
        // the same decision and not a newly drawn one.
        const Json second = page(h).current();
        QVERIFY(h.text(QStringLiteral("case_prompt")).startsWith(QStringLiteral("● ● ○ ○ ○ 2/5")));
        QVERIFY(h.click(QStringLiteral("training_back")));
        QTRY_VERIFY(room(h).start_enabled());
        QCOMPARE(
            h.text(QStringLiteral("training_today_note")), QStringLiteral("从第 2 / 5 题继续。"));

        QVERIFY(h.click(QStringLiteral("training_start")));
        QVERIFY(page(h).current()["point"] == second["point"]);
        QVERIFY(h.text(QStringLiteral("case_prompt")).startsWith(QStringLiteral("● ● ○ ○ ○ 2/5")));
        // The first question's result comes back with the set, so a summary after an interruption
        // still covers the questions answered before it.
        QVERIFY(page(h).results().size() == 1);

        QVERIFY(h.click(QStringLiteral("training_back")));
        QTRY_VERIFY(room(h).start_enabled());
        QVERIFY(press(h, QStringLiteral("training_topic_3")));
        // Only the first two dots are checked, so the set for a topic may have any length from two
        // questions up.
        QVERIFY(h.text(QStringLiteral("case_prompt")).startsWith(QStringLiteral("● ○")));
        QVERIFY(h.text(QStringLiteral("case_prompt")).endsWith(QStringLiteral("河牌判断")));
        // Starting a topic replaces the waiting set: the saved position is back at the first
        // question and the earlier result is gone.
        QVERIFY(store(h).data["session"]["cursor"] == 0);
        QVERIFY(page(h).results().empty());
    }

    void a_summary_shows_an_unscored_count_only_when_there_is_one_data()
    {
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("figures");
        QTest::addColumn<QString>("heading");
        // Of these three labels only the first counts as a good choice, which gives 1 of 3. All
        // three are scored, so there is no fourth figure.
        QTest::newRow("all scored") << QStringList { "与建议一致", "不同选择", "边缘决策" } << 3
                                    << QStringLiteral("本组完成 · 1 / 3 题是好的选择");
        // The first two labels count as good and the third is unscored. The unscored answer adds a
        // fourth figure but stays in the total, so the heading reads 2 of 3.
        QTest::newRow("one unscored") << QStringList { "与建议一致", "参考混合打法",
            "未覆盖此尺度" } << 4 << QStringLiteral("本组完成 · 2 / 3 题是好的选择");
    }
    void a_summary_shows_an_unscored_count_only_when_there_is_one()
    {
        QFETCH(QStringList, labels);
        QFETCH(int, figures);
        QFETCH(QString, heading);
        QTemporaryDir dir;
        Harness h(path_of(dir), 11, Harness::Start::Home);
        open_room(h);
        Json results = Json::array();
        for (const QString& label : labels)
            results.push_back({ { "topic", "面对下注" }, { "feedback", label.toStdString() } });
        // The results are made by hand with just a topic and a feedback label and go straight to
        // the summary, so no question has to be played or analysed.
        room(h).show_summary(results);
        QVERIFY(Harness::shown(h.item(QStringLiteral("training_summary"))));
        QCOMPARE(h.text(QStringLiteral("training_summary_heading")), heading);
        QCOMPARE(room(h).summary_figures().size(), figures);
        QCOMPARE(room(h).summary_cards().size(), labels.size());
        const bool missed = labels.contains(QStringLiteral("不同选择"));
        // The second card carries a note only for a different choice. In the first row the second
        // label is that miss, so its note is filled; in the second row it is a good answer and the
        // note is empty.
        QCOMPARE(room(h).summary_cards()[1].toMap()[QStringLiteral("note")].toString().isEmpty(),
            !missed);
        // The shot is taken for one row only, so the two rows do not both write under the same
        // name.
        if (figures == 3)
            h.shot(QStringLiteral("training-hub-summary"));
    }

    void the_records_page_shows_the_forty_newest_answers_under_their_dates()
    {
        QTemporaryDir dir;
        Harness h(path_of(dir), 11, Harness::Start::Home);
        open_room(h);
        QVERIFY(press(h, QStringLiteral("training_records")));
        QCOMPARE(room(h).page(), QStringLiteral("records"));
        QCOMPARE(h.text(QStringLiteral("training_back")), QStringLiteral("‹ 训练室"));
        QVERIFY(Harness::shown(h.item(QStringLiteral("training_records_empty"))));
        h.key(Qt::Key_Escape);
        QCOMPARE(room(h).page(), QStringLiteral("home"));

        // 45 answers over three days; the sample hand's first decision is the newest.
        const Json sample = Practice::fixtures()[0];
        const int point = Practice::points(History::replay(sample))[0].point;
        int day = 1;
        // The clock reads day by reference, so changing the variable in the loop moves the date of
        // the attempts that follow.
        store(h).now = [&day] { return "2026-12-0" + std::to_string(day) + "T09:30:00"; };
        for (int i = 0; i < 45; ++i) {
            // Attempts 0 to 14 fall on day 1, 15 to 29 on day 2 and 30 to 44 on day 3. The newest
            // forty are 5 to 44, which still touch all three days.
            day = 1 + i / 15;
            // The last attempt, 44, is even, so a raise to 30, and 44 % 3 is 2, so it agrees with
            // the advice: that is the text expected of record 0. The others carry point 900, and
            // opening one reports the hand as gone.
            store(h).add_attempt(History::hand_id(sample), i == 44 ? point : 900, "翻前入池",
                i % 2 ? "fold" : "raise", i % 2 ? 0 : 30, i % 3 ? "与建议一致" : "不同选择");
        }
        QVERIFY(press(h, QStringLiteral("training_records")));
        int headings = 0, lines = 0;
        for (const QVariant& entry : room(h).records())
            (entry.toMap().contains(QStringLiteral("heading")) ? headings : lines)++;
        // The limit of forty applies to answers; the date headings come on top of it, so the list
        // has 43 entries.
        QCOMPARE(lines, 40);
        QCOMPARE(headings, 3);
        QCOMPARE(room(h).records()[0].toMap()[QStringLiteral("heading")].toString(),
            QStringLiteral("2026-12-03"));
        QCOMPARE(h.text(QStringLiteral("training_record_0")),
            QStringLiteral("✓ 翻前入池 · 好的选择\n09:30 · 你选择加注"));
        h.shot(QStringLiteral("training-records"));

        // A hand no longer on this device says so; the newest opens as a one-question set.
        QVERIFY(press(h, QStringLiteral("training_record_1")));
        QCOMPARE(h.text(QStringLiteral("training_status")),
            QString::fromUtf8(app::TrainingController::HAND_GONE));
        QVERIFY(press(h, QStringLiteral("training_record_0")));
        QCOMPARE(room(h).page(), QStringLiteral("case"));
        QVERIFY(h.text(QStringLiteral("case_prompt")).startsWith(QStringLiteral("● 1/1")));
        // Back returns to the hub home in one step.
        QVERIFY(h.click(QStringLiteral("training_back")));
        // The question was opened from the records page, but going back does not stop there.
        QCOMPARE(room(h).page(), QStringLiteral("home"));
    }

    void the_amount_keeps_to_the_raise_range_and_its_chips_across_units()
    {
        QTemporaryDir dir;
        Harness h(path_of(dir), 11, Harness::Start::Home);
        open_room(h);
        const auto [record, point] = raisable_decision();
        QVERIFY(record.is_object());
        room(h).open_case(record, point);
        QCOMPARE(room(h).page(), QStringLiteral("case"));
        // The limits are taken from the game for seat 0, the user's seat, so the checks below hold
        // for whichever sample hand was found.
        const Legal legal = page(h).game()->legal_actions(0);
        QVERIFY(!Harness::shown(h.item(QStringLiteral("case_amount_field"))));
        QVERIFY(h.click(QStringLiteral("case_raise")));
        QVERIFY(Harness::shown(h.item(QStringLiteral("case_amount_field"))));
        // The first press on raise only opens the amount field, set to the smallest raise. The
        // answer is given by the second press, at the end of this test.
        QVERIFY(page(h).answer().empty());
        QCOMPARE(page(h).amount().selected_raise(), legal.min_raise_to);

        QVERIFY(press(h, QStringLiteral("case_quick_all")));
        QCOMPARE(page(h).amount().selected_raise(), legal.max_raise_to);
        QVERIFY(press(h, QStringLiteral("case_quick_min")));
        QCOMPARE(page(h).amount().selected_raise(), legal.min_raise_to);
        // Typed amounts beyond either end are brought back inside.
        for (const QString& typed : { QStringLiteral("99999"), QStringLiteral("0") }) {
            QVERIFY(h.click(QStringLiteral("case_amount_field")));
            // Selecting the old text first makes the typed digits replace it; otherwise they would
            // be added to the amount already there. Return then commits the entry.
            QTest::keyClick(h.window, Qt::Key_A, Qt::ControlModifier);
            h.type(typed);
            h.key(Qt::Key_Return);
            const Chips chosen = page(h).amount().selected_raise();
            QVERIFY(chosen >= std::min(legal.min_raise_to, legal.max_raise_to));
            QVERIFY(chosen <= legal.max_raise_to);
        }
        // The last amount typed was 0, so the choice has come to rest on the lower end. This
        // depends on the order of the two values above.
        QCOMPARE(page(h).amount().selected_raise(), legal.min_raise_to);

        // Units switched with an amount chosen: the same chips, in the other unit.
        QVERIFY(press(h, QStringLiteral("case_quick_pot")));
        const Chips chips = page(h).amount().selected_raise();
        QVERIFY(press_unit(h, 0));
        QCOMPARE(page(h).amount().selected_raise(), chips);
        QCOMPARE(h.text(QStringLiteral("case_amount_field")), QString::number(chips));
        QVERIFY(press_unit(h, 1));
        QCOMPARE(page(h).amount().selected_raise(), chips);

        QVERIFY(h.click(QStringLiteral("case_raise")));
        QVERIFY(page(h).answer()["action"] == "raise");
        // The answer is stored in chips although the page now shows big blinds.
        QVERIFY(page(h).answer()["amount"] == chips);
    }

    void a_hand_played_on_resumes_paused_with_the_same_opponents_and_is_stored_once_done()
    {
        QTemporaryDir dir;
        Harness h(path_of(dir), 11, Harness::Start::Home);
        open_room(h);
        // The computers wait long enough for the hand to be left while they think.
        room(h).settings().speed = 30;
        // A preflop decision at a table of four or more: the hand goes on after the answer.
        const auto [record, point] = sample_decision([](const View& view) {
            return view.seats.size() >= 4 && view.phase == Phase::Preflop;
        });
        QVERIFY(record.is_object());
        room(h).open_case(record, point);
        answer(h);
        wait_graded(h);
        QVERIFY(press(h, QStringLiteral("case_branch")));
        QTRY_VERIFY_WITH_TIMEOUT(page(h).playing(), 30000);
        h.shot(QStringLiteral("training-branch-playing"));

        // Left mid-hand.
        const Table& played = *page(h).game();
        // The hand must still be open here, or there would be nothing to interrupt and resume.
        QVERIFY(played.phase() != Phase::Complete);
        {
            // The app losing focus pauses the hand and saves it.
            h.shell->focus_changed(false);
            QVERIFY(page(h).paused());
            QVERIFY(store(h).data["session"]["branch_record"].is_object());
            const std::vector<Profile> opponents = page(h).case_profiles();
            // Both the opponents and the event count are copied before leaving, because the
            // resumed hand is compared with them later.
            const std::size_t events = played.events().size();
            QVERIFY(h.click(QStringLiteral("training_back")));
            QVERIFY(store(h).data["session"]["playing"] == true);
            // The long thinking time was needed only to leave in the middle of the hand. With it
            // cut to 0.02 the rest can be played within the time limit below.
            room(h).settings().speed = 0.02;
            QTRY_VERIFY(room(h).start_enabled());
            QVERIFY(h.click(QStringLiteral("training_start")));
            wait_graded(h);
            QVERIFY(page(h).playing());
            QVERIFY(page(h).paused());
            // The hand comes back paused, so no opponent can act before this comparison and the
            // event count must match exactly.
            QCOMPARE(page(h).game()->events().size(), events);
            QCOMPARE(page(h).case_profiles(), opponents);
            QCOMPARE(h.text(QStringLiteral("case_pause")), QStringLiteral("继续"));
            QVERIFY(press(h, QStringLiteral("case_pause")));
            QVERIFY(!page(h).paused());
        }
        // Played to the end: checking or calling whenever it is the user's turn.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // The whole block runs again at each poll, so it both plays the user's turns and
                // tests for the end. It acts only when it is the user's turn; at other polls it
                // just waits for the opponents.
                if (page(h).can_act())
                    page(h).submit(QStringLiteral("check_call"));
                return page(h).game()->phase() == Phase::Complete;
            }(),
            30000);
        QVERIFY(!page(h).branch_id().empty());
        const Json& branch = store(h).data["branches"][page(h).branch_id()];
        // The mode goes with the title checked in the review below, which says that the unknown
        // cards were dealt anew.
        QVERIFY(branch["mode"] == "sampled");
        QVERIFY(branch["record"]["bot_version"] == "opponent-5");
        QVERIFY(branch["record"]["opponents"].size() == page(h).case_profiles().size());
        QVERIFY(h.text(QStringLiteral("case_feedback"))
                    .startsWith(QStringLiteral("这手打完 · 净变化 ")));
        QVERIFY(!Harness::shown(h.item(QStringLiteral("case_pause"))));
        h.shot(QStringLiteral("training-branch-finished"));

        // The finished branch replays in the review beside its source hand; closing the review
        // comes back to the room.
        QVERIFY(press(h, QStringLiteral("case_replay")));
        QCOMPARE(h.top(), QStringLiteral("review"));
        QCOMPARE(h.shell->review().title(), QStringLiteral("重打分支 · 未知牌重采样"));
        QCOMPARE(h.text(QStringLiteral("review_close")), QStringLiteral("返回训练"));
        // The review holds both hands: it opens on the branch, and switching shows the source
        // hand.
        h.shell->review().switch_comparison();
        QCOMPARE(h.shell->review().title(), QStringLiteral("原牌局"));
        QVERIFY(h.click(QStringLiteral("review_close")));
        QCOMPARE(h.top(), QStringLiteral("training"));
    }

    void a_set_of_one_from_the_review_ends_with_its_summary()
    {
        QTemporaryDir dir;
        Harness h(path_of(dir), 11, Harness::Start::Home);
        const Json sample = Practice::fixtures()[1];
        const int point = Practice::points(History::replay(sample))[0].point;
        // The room is not opened from home first: opening a case brings it up by itself, on a set
        // of one question.
        room(h).open_case(sample, point);
        QCOMPARE(h.top(), QStringLiteral("training"));
        QVERIFY(h.text(QStringLiteral("case_prompt")).startsWith(QStringLiteral("● 1/1 · ")));
        answer(h);
        wait_graded(h);
        QCOMPARE(h.text(QStringLiteral("case_next")), QStringLiteral("完成本组"));
        QVERIFY(h.click(QStringLiteral("case_next")));
        // Finishing the set clears the saved session, so the hub offers a new set and not a
        // continuation.
        QVERIFY(store(h).data["session"].empty());
        QCOMPARE(room(h).page(), QStringLiteral("home"));
        QVERIFY(Harness::shown(h.item(QStringLiteral("training_summary"))));
        QCOMPARE(room(h).summary_cards().size(), 1);
        QTRY_VERIFY(room(h).start_enabled());
        QCOMPARE(h.text(QStringLiteral("training_start")), QStringLiteral("再来一组"));
    }

    void a_saved_set_that_fails_validation_says_so_and_keeps_the_profile()
    {
        QTemporaryDir dir;
        Harness h(path_of(dir), 11, Harness::Start::Home);
        Json broken = Practice::fixtures()[0];
        // Without its events the hand cannot be replayed to the decision the question asks about.
        broken["events"] = Json::array();
        store(h).data["session"]
            = { { "queue",
                    Json::array(
                        { { { "record", broken }, { "point", 1 }, { "topic", "翻前入池" } } }) },
                  { "cursor", 0 }, { "answer", Json::object() }, { "mode", 0 },
                  { "playing", false }, { "branch_id", "" } };
        // Copied before the room opens, so that a change made by opening or by the failed resume
        // would show in the last check.
        const Json kept = store(h).data["session"];
        open_room(h);
        QVERIFY(h.click(QStringLiteral("training_start")));
        QCOMPARE(h.text(QStringLiteral("training_status")),
            QString::fromUtf8(app::CaseController::RESUME_INVALID));
        QCOMPARE(room(h).page(), QStringLiteral("home"));
        // A set that cannot be resumed is left in the store as it was, neither deleted nor
        // repaired.
        QVERIFY(store(h).data["session"] == kept);
    }
};

// Supplies main(), which creates the application object and runs the slots. The moc file is
// included below because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TrainingRoomTest)
#include "training_room_test.moc"
