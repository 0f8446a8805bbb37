// The review screen as the user meets it: the list it opens on from home, a stored hand opened
// from its file and replayed with the transport, the street picker and the tools, the notes
// sheet with the training profile on disk, the back order, and the way back to the table or
// home.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "app_harness.h"
#include "cards/evaluator.h"
#include "records/hand_export.h"
#include "records/hand_history_import.h"
#include "records/opponent_profiles.h"
#include "screens/review/review_test_support.h"
#include "support/history_fixtures.h"

using tallowick::test::Harness;
using tallowick::test::open_hand;
using tallowick::test::path_of;
using tallowick::test::settle;
using namespace tallowick;

namespace {

// A click on `name` inside the item `root`, where the screen has several of that name.
bool click_in(Harness& h, const char* root, const char* name)
{
    QQuickItem* target = Harness::find(h.item(QLatin1String(root)), QLatin1String(name));
    if (!target || !Harness::shown(target) || !target->isEnabled())
        return false;
    test::click_centre(*h.window, *target);
    return true;
}

// Frame indexes of seat 0's decisions.
std::vector<int> hero_frames(const app::ReviewController& review)
{
    std::vector<int> indexes;
    for (std::size_t i = 0; i < review.frames().size(); ++i)
        if (review.frames()[i].decision && review.frames()[i].decision_seat == 0)
            indexes.push_back(static_cast<int>(i));
    return indexes;
}

std::string file_text(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

bool enabled(Harness& h, const char* name)
{
    QQuickItem* item = h.item(QLatin1String(name));
    return item && item->isEnabled();
}

} // namespace

class ReviewScreenTest : public QObject {
    Q_OBJECT

private slots:
    void home_opens_the_list_and_closing_returns_home()
    {
        QTemporaryDir dir;
        Harness h(path_of(dir), 11, Harness::Start::Home);
        QVERIFY(Harness::shown(h.item(QStringLiteral("home_history"))));
        QSignalSpy shown(&h.shell->review(), &app::ReviewController::history_shown);
        QVERIFY(h.click(QStringLiteral("home_history")));
        QCOMPARE(h.top(), QStringLiteral("review"));
        app::ReviewController& review = h.shell->review();
        QCOMPARE(review.mode(), QStringLiteral("list"));
        QCOMPARE(shown.count(), 1);
        QVERIFY(Harness::shown(h.item(QStringLiteral("historySlot"))));
        QVERIFY(Harness::shown(h.item(QStringLiteral("review_units"))));
        QVERIFY(!Harness::shown(h.item(QStringLiteral("review_back"))));
        QVERIFY(!Harness::shown(h.item(QStringLiteral("review_tools"))));
        QCOMPARE(h.text(QStringLiteral("review_title")), QStringLiteral("历史牌局"));
        QCOMPARE(h.text(QStringLiteral("review_close")), QStringLiteral("返回主界面"));
        QVERIFY(h.item(QStringLiteral("review_close"))->hasActiveFocus());

        // The unit switch sets the app's unit.
        settle(h);
        QVERIFY(click_in(h, "review_units", "unit_0"));
        QVERIFY(!h.prefs().prefs().use_bb);
        QVERIFY(!review.use_bb());

        QVERIFY(h.click(QStringLiteral("review_close")));
        QCOMPARE(h.top(), QStringLiteral("home"));
        QVERIFY(!review.is_open());
    }

    void a_damaged_file_leaves_the_list_with_its_reason()
    {
        QTemporaryDir dir;
        Harness h(path_of(dir), 11, Harness::Start::Home);
        QVERIFY(h.click(QStringLiteral("home_history")));
        Json changed = testing::turn_fold_hand();
        changed["events"][3]["paid"] = 7;
        const struct {
            const char* name;
            std::string text;
            QString status;
        } cases[] = {
            { "garbage.json", "{ not json", QStringLiteral("记录格式损坏") },
            { "changed.json", changed.dump(),
                QStringLiteral("无法打开这手牌：%1。可以选择其他记录继续练习。")
                    .arg(QString::fromStdString(History::replay(changed).error)) },
        };
        for (const auto& c : cases) {
            const std::filesystem::path file = path_of(dir) / c.name;
            std::ofstream(file) << c.text;
            h.shell->review().open_file(QString::fromStdString(file.string()));
            QCOMPARE(h.shell->review().mode(), QStringLiteral("list"));
            // The list's own status line says why.
            QCOMPARE(h.text(QStringLiteral("history_status")), c.status);
            QVERIFY(Harness::shown(h.item(QStringLiteral("history_status"))));
            QCOMPARE(h.top(), QStringLiteral("review"));
        }
        QVERIFY(!History::replay(changed).ok());
    }

    void the_replay_describes_every_frame_and_marks_the_hand_seen()
    {
        QTemporaryDir dir;
        Harness h(path_of(dir), 11, Harness::Start::Home);
        Json record = testing::turn_fold_hand();
        // The opponent played at the top level, aggressive, from the start of the hand.
        record["opponents"] = Profiles::to_json(std::vector<Profile>(8, Profile { 2, 2 }));
        app::ReviewController& review = open_hand(h, dir, record);
        QCOMPARE(review.mode(), QStringLiteral("replay"));
        QCOMPARE(h.text(QStringLiteral("review_title")), QStringLiteral("2 人桌 · 第 1 手 · 复盘"));
        QVERIFY(Harness::shown(h.item(QStringLiteral("review_back"))));
        QVERIFY(Harness::shown(h.item(QStringLiteral("review_tools"))));
        QVERIFY(!Harness::shown(h.item(QStringLiteral("review_units"))));
        QVERIFY(!enabled(h, "review_previous"));
        const std::string id = History::hand_id(record);
        QVERIFY(h.shell->training().store().mark(id)["seen"].get<bool>());

        const std::string me = review.frames().front().view.seats[0].name;
        const std::string other = review.frames().front().view.seats[1].name;
        const auto q = [](const std::string& text) { return QString::fromStdString(text); };
        const QStringList expected = {
            "发出两张底牌 · 对手底牌保持隐藏",
            q(me + " 下盲注 0.5 BB"),
            q(other + " 下盲注 1 BB"),
            q(me + "的决策点 · 操作发生前的信息"),
            q(me + " 跟注 0.5 BB"),
            q(other + "的决策点 · 操作发生前的信息"),
            q(other + " 过牌"),
            "发出翻牌公共牌",
            q(other + "的决策点 · 操作发生前的信息"),
            q(other + " 过牌"),
            q(me + "的决策点 · 操作发生前的信息"),
            q(me + " 过牌"),
            "发出转牌公共牌",
            q(other + "的决策点 · 操作发生前的信息"),
            q(other + " 加注到 2 BB"),
            q(me + "的决策点 · 操作发生前的信息"),
            q(me + " 弃牌"),
            q(other + " 收回未跟注筹码 2 BB"),
            "对手弃牌 · 直接结算",
        };
        QCOMPARE(review.frame_count(), static_cast<int>(expected.size()));
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(h.text(QStringLiteral("review_position")),
                QStringLiteral("%1 / %2 · %3").arg(i + 1).arg(expected.size()).arg(expected[i]));
            QCOMPARE(
                review.table()->seat_at(1)->hover_text.contains(QStringLiteral("进阶 · 偏激进")),
                true);
            if (i + 1 < expected.size())
                QVERIFY(h.click(QStringLiteral("review_next")));
        }
        QVERIFY(!enabled(h, "review_next"));
        // The last frame says how the hand ended for the user.
        QCOMPARE(h.text(QStringLiteral("review_settlement")),
            QStringLiteral("你 · 净输 1 BB · 本手结束"));
        QCOMPARE(review.table()->result_text().isEmpty(), false);

        // The opponent's cards were never shown.
        QVERIFY(click_in(h, "review_table", "seat_panel_1"));
        QCOMPARE(review.selected_seat(), 1);
        QVERIFY(review.analysis_selected());
        QVERIFY(Harness::shown(h.item(QStringLiteral("analysis_event"))));
        QVERIFY(h.text(QStringLiteral("analysis_event"))
                    .endsWith(QStringLiteral("\n底牌：当时未公开")));
    }

    void an_all_in_runs_out_the_board_to_a_showdown()
    {
        QTemporaryDir dir;
        Harness h(path_of(dir), 11, Harness::Start::Home);
        app::ReviewController& review = open_hand(h, dir, testing::all_in_hand());
        const View& first = review.frames().front().view;
        const QString me = QString::fromStdString(first.seats[0].name);
        const QString other = QString::fromStdString(first.seats[1].name);
        QStringList seen;
        for (int i = 0; i < review.frame_count(); ++i) {
            review.seek(i);
            seen << review.position_text().section(QStringLiteral(" · "), 1);
        }
        for (const QString& text : { me + " 加注到 100 BB · 全押", other + " 跟注 99 BB · 全押",
                 QStringLiteral("发出翻牌公共牌"), QStringLiteral("发出转牌公共牌"),
                 QStringLiteral("发出河牌公共牌"), QStringLiteral("摊牌结算") })
            QVERIFY2(seen.contains(text), qPrintable(text + " in " + seen.join(" | ")));
        // At the showdown the opponent's cards are known.
        settle(h);
        QVERIFY(click_in(h, "review_table", "seat_panel_1"));
        const std::vector<Card>& hole = review.frames().back().view.seats[1].hole;
        QCOMPARE(hole.size(), std::size_t(2));
        QVERIFY(review.event_line().endsWith(
            QStringLiteral("\n底牌：") + QString::fromStdString(cards_text(hole))));
    }

    void a_hand_without_a_decision_of_seat_0_offers_none()
    {
        QTemporaryDir dir;
        Harness h(path_of(dir), 11, Harness::Start::Home);
        app::ReviewController& review = open_hand(h, dir, testing::untouched_hand());
        QCOMPARE(review.mode(), QStringLiteral("replay"));
        QVERIFY(!enabled(h, "review_next_decision"));
        QVERIFY(h.click(QStringLiteral("review_tools")));
        settle(h);
        QCOMPARE(h.top(), QStringLiteral("review"));
        QVERIFY(Harness::shown(h.item(QStringLiteral("review_tools_sheet"))));
        QCOMPARE(review.decision_items(), QStringList { QStringLiteral("关键决策") });
        QVERIFY(!h.item(QStringLiteral("tools_point_1")));
        QVERIFY(!Harness::shown(h.item(QStringLiteral("tools_compare"))));
        QVERIFY(h.text(QStringLiteral("tools_id")).startsWith(QStringLiteral("牌局 ID TW-")));
        h.navigator().back();
        QVERIFY(!review.tools_open());
        for (int i = 0; i < review.frame_count(); ++i) {
            review.seek(i);
            QVERIFY2(!review.practice_enabled(), qPrintable(review.position_text()));
        }
    }

    void next_decision_wraps_and_the_tools_jump_to_a_decision()
    {
        QTemporaryDir dir;
        Harness h(path_of(dir), 11, Harness::Start::Home);
        app::ReviewController& review = open_hand(h, dir, testing::turn_fold_hand());
        const std::vector<int> mine = hero_frames(review);
        QCOMPARE(mine.size(), std::size_t(3));
        for (const int frame : { mine[0], mine[1], mine[2], mine[0] }) {
            QVERIFY(h.click(QStringLiteral("review_next_decision")));
            QCOMPARE(review.index(), frame);
            QVERIFY(review.is_hero_decision());
        }

        // The tools list the decisions by street and topic and practise the current one.
        QVERIFY(h.click(QStringLiteral("review_tools")));
        settle(h);
        QCOMPARE(review.decision_items(),
            (QStringList {
                "关键决策", "翻牌前 · 翻前入池", "翻牌 · 主动下注", "转牌 · 面对下注" }));
        QSignalSpy practice(&review, &app::ReviewController::practice_requested);
        QVERIFY(h.click(QStringLiteral("tools_practice")));
        QCOMPARE(practice.count(), 1);
        QCOMPARE(practice[0][1].value<DecisionPoint>().frame, mine[0]);
        QVERIFY(!review.tools_open());
        // The question opens over the replay; leaving the training shows the replay again at
        // the same frame.
        QCOMPARE(h.top(), QStringLiteral("training"));
        for (int i = 0; i < 3 && h.top() == QStringLiteral("training"); ++i) {
            h.key(Qt::Key_Escape);
            settle(h);
        }
        QCOMPARE(h.top(), QStringLiteral("review"));
        QCOMPARE(review.index(), mine[0]);
        QVERIFY(h.click(QStringLiteral("review_tools")));
        settle(h);
        QVERIFY(h.click(QStringLiteral("tools_point_3")));
        QCOMPARE(review.index(), mine[2]);
        QVERIFY(review.analysis_selected());
        QVERIFY(Harness::shown(h.item(QStringLiteral("analysisSlot"))));
        QVERIFY(!Harness::shown(h.item(QStringLiteral("review_coach"))));
        QVERIFY(review.context_visible());
        QCOMPARE(review.context_cards().size(), 7);
        QCOMPARE(review.context_cards()[6].toInt(), -2);
    }

    void autoplay_restarts_from_the_end_and_stops_on_each_decision()
    {
        QTemporaryDir dir;
        Harness h(path_of(dir), 11, Harness::Start::Home);
        app::ReviewController& review = open_hand(h, dir, testing::turn_fold_hand());
        QCOMPARE(review.play_interval(), 900);
        review.set_play_interval(15);
        review.seek(review.frame_count() - 1);
        QVERIFY(h.click(QStringLiteral("review_play")));
        QCOMPARE(h.text(QStringLiteral("review_play")), QStringLiteral("暂停"));
        QCOMPARE(review.index(), 0);
        std::vector<int> stops = hero_frames(review);
        stops.push_back(review.frame_count() - 1);
        for (const int stop : stops) {
            QTRY_VERIFY(!review.playing());
            QCOMPARE(review.index(), stop);
            QCOMPARE(h.text(QStringLiteral("review_play")), QStringLiteral("播放"));
            if (stop + 1 < review.frame_count())
                QVERIFY(h.click(QStringLiteral("review_play")));
        }
        // The slider followed without seeking on its own.
        QCOMPARE(h.item(QStringLiteral("review_slider"))->property("value").toInt(), stops.back());
    }

    void a_street_the_hand_never_reached_cannot_be_chosen()
    {
        QTemporaryDir dir;
        Harness h(path_of(dir), 11, Harness::Start::Home);
        app::ReviewController& review = open_hand(h, dir, testing::turn_fold_hand());
        QVERIFY(h.click(QStringLiteral("review_street_2")));
        QCOMPARE(review.frames()[static_cast<std::size_t>(review.index())].view.phase, Phase::Turn);
        QCOMPARE(
            review.frames()[static_cast<std::size_t>(review.index()) - 1].view.phase, Phase::Flop);
        const int at = review.index();
        QVERIFY(!enabled(h, "review_street_3"));
        QVERIFY(!h.click(QStringLiteral("review_street_3")));
        review.choose_street(3);
        QCOMPARE(review.index(), at);
        QCOMPARE(review.street_index(), 2);
        QVERIFY(h.item(QStringLiteral("review_street_2"))->property("chosen").toBool());
        QVERIFY(enabled(h, "review_street_4"));
    }

    void notes_keep_2000_characters_and_refuse_more()
    {
        QTemporaryDir dir;
        Harness h(path_of(dir), 11, Harness::Start::Home);
        const Json record = testing::turn_fold_hand();
        app::ReviewController& review = open_hand(h, dir, record);
        app::NotesController& notes = *review.notes();
        QSignalSpy saved(&notes, &app::NotesController::saved);
        QVERIFY(h.click(QStringLiteral("review_tools")));
        settle(h);
        QVERIFY(h.click(QStringLiteral("tools_mark")));
        settle(h);
        QVERIFY(Harness::shown(h.item(QStringLiteral("review_notes_sheet"))));
        const std::string id = History::hand_id(record);
        QCOMPARE(h.text(QStringLiteral("notes_status")), QString::fromStdString("ID " + id));

        QVERIFY(h.click(QStringLiteral("notes_star")));
        QVERIFY(h.click(QStringLiteral("notes_tag_4")));
        QVERIFY(h.click(QStringLiteral("notes_tag_1")));
        QQuickItem* field = h.item(QStringLiteral("notes_field"));
        field->setProperty("text", QString(2001, QChar(0x72b9)));
        QVERIFY(h.click(QStringLiteral("notes_save")));
        QCOMPARE(h.text(QStringLiteral("notes_status")),
            QStringLiteral("备注最多 2000 字，请缩短后保存。"));
        QVERIFY(notes.is_open());
        QCOMPARE(saved.count(), 0);
        QVERIFY(!h.shell->training().store().mark(id)["star"].get<bool>());

        field->setProperty("text", QString(2000, QChar(0x72b9)));
        QVERIFY(h.click(QStringLiteral("notes_save")));
        QCOMPARE(saved.count(), 1);
        QVERIFY(!notes.is_open());
        QVERIFY(!Harness::shown(h.item(QStringLiteral("review_notes_sheet"))));
        // What the profile file says after the save.
        const TrainingStore stored(TrainingStore::profile_path(path_of(dir)));
        const Json mark = stored.mark(id);
        QVERIFY(mark["star"].get<bool>());
        QVERIFY(!mark["pending"].get<bool>());
        QVERIFY(mark["seen"].get<bool>());
        QVERIFY2(mark["tags"] == Json::array({ "加注尺度", "河牌判断" }), mark.dump().c_str());
        QCOMPARE(QString::fromStdString(mark["note"].get<std::string>()).size(), 2000);
    }

    void a_failed_save_keeps_the_notes_open_with_the_store_message()
    {
        QTemporaryDir dir;
        Harness h(path_of(dir), 11, Harness::Start::Home);
        app::ReviewController& review = open_hand(h, dir, testing::turn_fold_hand());
        // The training folder turns into a file: nothing can be written there any more.
        const std::filesystem::path folder = path_of(dir) / "training";
        std::filesystem::remove_all(folder);
        std::ofstream(folder) << "x";
        QVERIFY(h.click(QStringLiteral("review_tools")));
        settle(h);
        QVERIFY(h.click(QStringLiteral("tools_mark")));
        settle(h);
        QVERIFY(h.click(QStringLiteral("notes_pending")));
        QSignalSpy saved(review.notes(), &app::NotesController::saved);
        QVERIFY(h.click(QStringLiteral("notes_save")));
        QCOMPARE(saved.count(), 0);
        QVERIFY(review.notes()->is_open());
        QCOMPARE(h.text(QStringLiteral("notes_status")),
            QString::fromStdString(h.shell->training().store().error()));
        QCOMPARE(h.text(QStringLiteral("notes_status")),
            QString::fromUtf8(TrainingStore::SAVE_FAILED.data()));
    }

    void back_closes_tools_then_notes_then_analysis_then_the_screen()
    {
        QTemporaryDir dir;
        Harness h(path_of(dir), 11, Harness::Start::Home);
        app::ReviewController& review = open_hand(h, dir, testing::turn_fold_hand());
        QVERIFY(h.click(QStringLiteral("review_coach")));
        QVERIFY(review.analysis_selected());
        QVERIFY(h.click(QStringLiteral("review_tools")));
        settle(h);
        h.key(Qt::Key_Escape);
        QVERIFY(!review.tools_open());
        QVERIFY(!Harness::shown(h.item(QStringLiteral("review_tools_sheet"))));
        QVERIFY(h.click(QStringLiteral("review_tools")));
        settle(h);
        QVERIFY(h.click(QStringLiteral("tools_mark")));
        settle(h);
        QVERIFY(review.notes()->is_open() && !review.tools_open());
        h.key(Qt::Key_Escape);
        QVERIFY(!review.notes()->is_open());
        QVERIFY(!Harness::shown(h.item(QStringLiteral("review_notes_sheet"))));
        QVERIFY(review.analysis_selected());
        h.key(Qt::Key_Escape);
        QVERIFY(!review.analysis_selected() && review.is_open());
        QVERIFY(Harness::shown(h.item(QStringLiteral("review_coach"))));
        h.key(Qt::Key_Escape);
        QVERIFY(!review.is_open());
        QCOMPARE(h.top(), QStringLiteral("home"));
    }

    void the_table_reviews_its_finished_hand_and_closing_returns_to_it()
    {
        QTemporaryDir dir;
        Harness h(path_of(dir));
        h.lobby().select_count(2);
        QVERIFY(h.click(QStringLiteral("lobby_start")));
        QVERIFY(!Harness::shown(h.item(QStringLiteral("review_button"))));
        for (int step = 0; step < 100 && h.game().phase() != Phase::Complete; ++step) {
            if (h.my_turn())
                QVERIFY(h.click(QStringLiteral("check_call_button")));
            else
                h.run_computers(1);
        }
        QCOMPARE(h.game().phase(), Phase::Complete);
        QVERIFY(h.click(QStringLiteral("review_button")));
        app::ReviewController& review = h.shell->review();
        QCOMPARE(h.top(), QStringLiteral("review"));
        QCOMPARE(review.mode(), QStringLiteral("replay"));
        QCOMPARE(review.index(), hero_frames(review).front());
        QCOMPARE(h.text(QStringLiteral("review_close")), QStringLiteral("返回牌桌"));
        QCOMPARE(review.frames().back().view.events.size(), h.game().view_for(0).events.size());
        QVERIFY(h.click(QStringLiteral("review_close")));
        QCOMPARE(h.top(), QString());
        QVERIFY(!h.home().is_open());
        QVERIFY(h.click(QStringLiteral("next_button")));
        QCOMPARE(h.game().hand_number(), 2);
    }

    void a_live_decision_shows_one_frame_and_asks_for_its_analysis()
    {
        QTemporaryDir dir;
        Harness h(path_of(dir));
        h.lobby().select_count(2);
        QVERIFY(h.click(QStringLiteral("lobby_start")));
        h.run_computers();
        QVERIFY(h.my_turn());
        app::ReviewController& review = h.shell->review();
        QSignalSpy analyze(&review, &app::ReviewController::analyze_requested);
        review.open_live(h.game().view_for(0), true);
        settle(h);
        QCOMPARE(review.mode(), QStringLiteral("live"));
        QCOMPARE(review.frame_count(), 1);
        QCOMPARE(analyze.count(), 1);
        QVERIFY(review.analysis_selected());
        QCOMPARE(h.text(QStringLiteral("review_title")), QStringLiteral("当前决策 · 练习提示"));
        for (const char* name :
            { "review_position", "review_slider", "review_previous", "review_next_decision",
                "review_street_0", "review_back", "review_tools", "review_units" })
            QVERIFY2(!Harness::shown(h.item(QLatin1String(name))), name);
        QVERIFY(review.context_visible());
        QCOMPARE(review.context_cards()[0].toInt(), h.game().view_for(0).seats[0].hole[0]);
        QVERIFY(!review.practice_enabled());
    }

    void the_tools_export_the_hand_being_replayed()
    {
        QTemporaryDir dir, out;
        Harness h(path_of(dir), 11, Harness::Start::Home);
        app::ReviewController& review = open_hand(h, dir, testing::turn_fold_hand());
        app::HandTransfer& transfer = *h.shell->history().transfer();
        QVERIFY(h.click(QStringLiteral("review_tools")));
        settle(h);
        QVERIFY(h.click(QStringLiteral("tools_export")));
        QVERIFY(!review.tools_open());
        settle(h);
        QVERIFY(Harness::shown(h.item(QStringLiteral("transfer_sheet"))));
        QVERIFY(h.click(QStringLiteral("transfer_choose")));
        transfer.chooser()->set_folder(out.path());
        settle(h);
        QVERIFY(h.click(QStringLiteral("file_choose")));
        QTRY_VERIFY(!transfer.busy());
        settle(h);
        QCOMPARE(
            h.text(QStringLiteral("transfer_status")), QStringLiteral("已导出 1 手，0 手无法读取"));
        const std::vector<ImportedHand> hands = HandHistoryImport::read(
            file_text(HandExport::target_file(path_of(out), ExportFormat::Text)));
        QCOMPARE(hands.size(), std::size_t(1));
        QVERIFY2(hands[0].ok(), hands[0].error.c_str());
        QVERIFY(Harness::shown(h.item(QStringLiteral("transfer_status_panel"))));
        h.shot(QStringLiteral("review-export-summary"));
        // Back takes the summary away first; the replay stays.
        h.key(Qt::Key_Escape);
        QVERIFY(!Harness::shown(h.item(QStringLiteral("transfer_status_panel"))));
        QCOMPARE(review.mode(), QStringLiteral("replay"));
    }

    void an_imported_hand_becomes_a_card_that_opens_in_the_replay()
    {
        QTemporaryDir dir, out;
        QVERIFY(HandExport::write(
            std::vector<Json> { testing::turn_fold_hand() }, ExportFormat::Text, path_of(out))
                    .ok());
        Harness h(path_of(dir), 11, Harness::Start::Home);
        app::HistoryBrowser& history = h.shell->history();
        app::HandTransfer& transfer = *history.transfer();
        QVERIFY(h.click(QStringLiteral("home_history")));
        QTRY_VERIFY(!history.scanning() && !history.checking());
        settle(h);
        QVERIFY(h.click(QStringLiteral("history_import")));
        transfer.chooser()->set_folder(out.path());
        settle(h);
        const int entry
            = transfer.chooser()->entries().indexOf(QStringLiteral("tallowick-hands.txt"));
        QVERIFY(h.click(QStringLiteral("file_entry_%1").arg(entry)));
        QTRY_VERIFY(!transfer.busy() && !history.scanning() && !history.checking());
        QCOMPARE(
            h.text(QStringLiteral("transfer_status")), QStringLiteral("已导入 1 手，0 手被拒绝"));
        QCOMPARE(history.cards().size(), 1);
        settle(h);
        QVERIFY(h.click(QStringLiteral("history_card_0")));
        app::ReviewController& review = h.shell->review();
        QCOMPARE(review.mode(), QStringLiteral("replay"));
        QVERIFY(review.frame_count() > 1);
    }

    void screenshots()
    {
        QTemporaryDir dir;
        Harness h(path_of(dir), 11, Harness::Start::Home);
        Json record = testing::turn_fold_hand();
        record["opponents"] = Profiles::to_json(std::vector<Profile>(8, Profile { 1, 0 }));
        app::ReviewController& review = open_hand(h, dir, record);
        const auto both = [&](const QString& name) {
            h.window->resize(540, 960);
            h.shot(name);
            // The canvas keeps its width on a wide window, so the wide layout is asked for.
            h.window->resize(1280, 800);
            review.set_portrait(false);
            settle(h);
            h.shot(name + QStringLiteral("-wide"));
            review.set_portrait(true);
            h.window->resize(540, 960);
            QTRY_COMPARE(h.canvas->scale(), 1.0);
            settle(h);
        };
        review.seek(hero_frames(review)[1]);
        both(QStringLiteral("review-decision"));
        review.seek(review.frame_count() - 1);
        both(QStringLiteral("review-final"));
        QVERIFY(h.click(QStringLiteral("review_tools")));
        settle(h);
        both(QStringLiteral("review-tools"));
        QVERIFY(h.click(QStringLiteral("tools_mark")));
        settle(h);
        QVERIFY(h.click(QStringLiteral("notes_tag_0")));
        h.item(QStringLiteral("notes_field"))
            ->setProperty("text", QStringLiteral("转牌被加注时弃牌是否太快？"));
        both(QStringLiteral("review-notes"));
    }
};

QTEST_MAIN(ReviewScreenTest)
#include "review_screen_test.moc"
