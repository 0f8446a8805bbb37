// Moving between home, the table, its sheets, the lobby and the quit question: the back action,
// the system back button, focus kept inside the top layer, the lobby's pickers and its question
// before a table is replaced, and the canvas that follows the text size.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <utility>

#include "app_harness.h"
#include "records/preferences.h"
#include "records/session.h"

using tallowick::test::Harness;
using namespace tallowick;

namespace {

std::filesystem::path path_of(const QTemporaryDir& dir)
{
    return dir.path().toStdString();
}

} // namespace

// The tests act as a user would, with keys and clicks through the Harness, and then read top(),
// the name of the uppermost layer. An empty name means the bare table. Without a start argument
// the Harness opens on the lobby; Start::Home opens it on home.
class NavigatorTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this slot with the test of the same name by its "_data" ending and runs that
    // test once for each row.
    void the_canvas_follows_the_text_size_data()
    {
        QTest::addColumn<int>("text_size");
        QTest::addColumn<QSize>("canvas");
        // All three sizes keep a shape of about 9:16. A smaller canvas is stretched more to fill
        // the same window, so large text has the smallest canvas.
        QTest::newRow("small") << 0 << QSize(590, 1049);
        QTest::newRow("standard") << 1 << QSize(540, 960);
        QTest::newRow("large") << 2 << QSize(510, 907);
    }
    void the_canvas_follows_the_text_size()
    {
        QFETCH(int, text_size);
        QFETCH(QSize, canvas);
        QTemporaryDir dir;
        Json values = Preferences().values();
        values["text_size"] = text_size;
        // The result is true on failure, hence the negation. The file must be in place before the
        // Harness starts, as the canvas size is checked without any further change of settings.
        QVERIFY(!Preferences::save_values(values, path_of(dir) / Preferences::FILE_NAME));
        Harness h(path_of(dir));
        QVERIFY(h.canvas);
        QCOMPARE(h.canvas->size().toSize(), canvas);
        // The smaller ratio wins, so the whole canvas fits. Standard gives 405/540 = 720/960 =
        // 0.75; large gives 405/510 = 0.7941 and 720/907 = 0.7938, so the height decides.
        h.window->resize(405, 720);
        QTRY_COMPARE(h.canvas->scale(), std::min(405.0 / canvas.width(), 720.0 / canvas.height()));
    }

    void back_walks_down_the_layers()
    {
        QTemporaryDir dir;
        Harness h(path_of(dir), 11, Harness::Start::Home);
        // Back on home asks to quit; back on the question cancels it.
        QCOMPARE(h.top(), QStringLiteral("home"));
        h.key(Qt::Key_Escape);
        QCOMPARE(h.top(), QStringLiteral("confirm"));
        QCOMPARE(h.navigator().confirm_heading(), QStringLiteral("退出 Tallowick？"));
        QCOMPARE(h.navigator().confirm_message(),
            QStringLiteral("当前牌桌与已完成的记录会保留在本机。"));
        QCOMPARE(h.navigator().confirm_action(), QStringLiteral("退出"));
        // The question opens with cancel focused, not the button that quits.
        QVERIFY(h.item(QStringLiteral("confirm_cancel"))->hasActiveFocus());
        h.shot(QStringLiteral("home-quit-question"));
        h.window->resize(1280, 800);
        h.shot(QStringLiteral("home-quit-question-desktop"));
        // Back to the standard canvas size after the wide picture, for the rest of the walk.
        h.window->resize(540, 960);
        h.key(Qt::Key_Escape);
        QCOMPARE(h.top(), QStringLiteral("home"));

        // The lobby over home goes back home.
        QVERIFY(h.click(QStringLiteral("home_primary")));
        QCOMPARE(h.top(), QStringLiteral("lobby"));
        // The return text depends on where the user stands: it names the lobby here, then home,
        // then the table in the checks below.
        QCOMPARE(h.navigator().return_text(), QStringLiteral("返回选桌"));
        h.key(Qt::Key_Escape);
        QCOMPARE(h.top(), QStringLiteral("home"));
        QCOMPARE(h.navigator().return_text(), QStringLiteral("返回主界面"));

        QVERIFY(h.click(QStringLiteral("home_primary")));
        QVERIFY(h.click(QStringLiteral("lobby_start")));
        QCOMPARE(h.top(), QString());
        QCOMPARE(h.navigator().return_text(), QStringLiteral("返回牌桌"));
        // The lobby from the table's menu returns to the table.
        QVERIFY(h.click(QStringLiteral("more_button")));
        // This lobby lies over the table and not over home, so its back button must lead elsewhere
        // than it did above.
        QVERIFY(h.click(QStringLiteral("menu_new_table")));
        QCOMPARE(h.top(), QStringLiteral("lobby"));
        QCOMPARE(h.text(QStringLiteral("lobby_back")), QStringLiteral("‹ 返回牌桌"));
        QVERIFY(
            h.text(QStringLiteral("lobby_summary")).contains(QStringLiteral("现有牌桌将被替换")));
        QVERIFY(h.click(QStringLiteral("lobby_back")));
        QCOMPARE(h.top(), QString());

        // Two system back events 200 ms apart close one layer; the next one, from the bare
        // table, goes home.
        QVERIFY(h.click(QStringLiteral("more_button")));
        QCOMPARE(h.top(), QStringLiteral("menu"));
        QVERIFY(h.click(QStringLiteral("menu_action_log")));
        QCOMPARE(h.top(), QStringLiteral("info"));
        QVERIFY(h.info_sheet().text().contains(QStringLiteral("牌局 ID  ")));
        h.shot(QStringLiteral("sheet-action-log"));
        // The argument is a time in milliseconds. The event at 10000 closes the sheet and the one
        // at 10200 is refused as too close. The one at 10400 counts, although it is again only 200
        // after the refused one: the gap is measured from the last event that was accepted.
        QVERIFY(h.navigator().system_back(10000));
        QVERIFY(!h.navigator().system_back(10200));
        QCOMPARE(h.top(), QString());
        QVERIFY(h.navigator().system_back(10400));
        QCOMPARE(h.top(), QStringLiteral("home"));
        QCOMPARE(h.text(QStringLiteral("home_primary")), QStringLiteral("继续对局  →"));
    }

    void back_folds_an_expanded_coach_before_anything_below_the_lobby()
    {
        QTemporaryDir dir;
        Harness h(path_of(dir));
        bool expanded = true;
        // Stands in for the coach: the first call returns true and clears the flag, which uses up
        // that back action. Later calls return false, so back goes on to the next step.
        h.navigator().set_coach_collapse([&expanded] { return std::exchange(expanded, false); });
        // A layer above the lobby's place takes back as usual.
        QVERIFY(h.click(QStringLiteral("lobby_start")));
        QVERIFY(h.click(QStringLiteral("more_button")));
        h.key(Qt::Key_Escape);
        QCOMPARE(h.top(), QString());
        // Still true, so closing the menu did not ask the coach at all.
        QVERIFY(expanded);
        // On the bare table the coach folds first, then back goes home.
        h.key(Qt::Key_Escape);
        QCOMPARE(h.top(), QString());
        QVERIFY(!expanded);
        h.key(Qt::Key_Escape);
        QCOMPARE(h.top(), QStringLiteral("home"));
    }

    void focus_stays_inside_the_top_layer()
    {
        QTemporaryDir dir;
        Harness h(path_of(dir), 11, Harness::Start::Home);
        QVERIFY(h.item(QStringLiteral("home_primary"))->hasActiveFocus());
        // The table's controls under home cannot take focus.
        QVERIFY(!h.item(QStringLiteral("check_call_button"))->activeFocusOnTab());
        QVERIFY(!h.item(QStringLiteral("lobby_start"))->activeFocusOnTab());
        // Tab must move within home however often it is pressed, not slip to the table or lobby
        // beneath.
        for (int press = 0; press < 8; ++press) {
            h.key(Qt::Key_Tab);
            QQuickItem* focused = h.window->activeFocusItem();
            bool inside = false;
            // Climbs from the focused item through its parents looking for home. With nothing
            // focused the loop does not run and inside stays false, so losing the focus fails as
            // well.
            for (QQuickItem* item = focused; item; item = item->parentItem())
                inside = inside || item == h.item(QStringLiteral("home"));
            QVERIFY2(inside, qPrintable(focused ? focused->objectName() : QStringLiteral("none")));
        }
        QVERIFY(h.click(QStringLiteral("home_primary")));
        QVERIFY(h.item(QStringLiteral("lobby_start"))->hasActiveFocus());
        // Home is now the covered layer, so its button has left the tab order in turn.
        QVERIFY(!h.item(QStringLiteral("home_primary"))->activeFocusOnTab());
    }

    void the_lobby_asks_before_replacing_a_table_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("asks");
        QTest::newRow("nothing") << QStringLiteral("nothing") << false;
        QTest::newRow("a live table") << QStringLiteral("live") << true;
        QTest::newRow("a table file") << QStringLiteral("file") << true;
    }
    void the_lobby_asks_before_replacing_a_table()
    {
        QFETCH(QString, before);
        QFETCH(bool, asks);
        QTemporaryDir dir;
        if (before == QLatin1String("file")) {
            // This first program lives only in this block, so it has ended before the second one
            // opens the same folder. The wait is needed because the table file is written on
            // another thread.
            Harness first(path_of(dir));
            QVERIFY(first.click(QStringLiteral("lobby_start")));
            QTRY_VERIFY(std::filesystem::exists(path_of(dir) / Session::FILE_NAME));
        }
        Harness h(path_of(dir));
        // Starts a table, goes back to home and opens the lobby from there, with the table still
        // held by the session.
        if (before == QLatin1String("live")) {
            QVERIFY(h.click(QStringLiteral("lobby_start")));
            h.key(Qt::Key_Escape);
            QVERIFY(h.click(QStringLiteral("home_new")));
        }
        QCOMPARE(h.top(), QStringLiteral("lobby"));
        QCOMPARE(
            h.text(QStringLiteral("lobby_summary")).contains(QStringLiteral("现有牌桌将被替换")),
            asks);
        // Kept only to compare addresses: the same pointer while the question is open shows that
        // nothing is replaced before the user accepts. It is not followed, as the table may be
        // gone afterwards.
        const Table* old = h.session().game();
        QVERIFY(h.click(QStringLiteral("lobby_start")));
        if (asks) {
            QCOMPARE(h.top(), QStringLiteral("confirm"));
            QCOMPARE(h.navigator().confirm_action(), QStringLiteral("重置并入座"));
            QCOMPARE(h.session().game(), old);
            QVERIFY(h.click(QStringLiteral("confirm_accept")));
        }
        QCOMPARE(h.top(), QString());
        QVERIFY(h.session().game());
        QCOMPARE(h.game().hand_number(), 1);
    }

    void accepting_the_quit_question_saves_and_quits()
    {
        QTemporaryDir dir;
        Harness h(path_of(dir));
        QVERIFY(h.click(QStringLiteral("lobby_start")));
        h.key(Qt::Key_Escape);
        QCOMPARE(h.top(), QStringLiteral("home"));
        // The shell asks to quit through a signal, so the test can count the request and go on.
        // The spy has to be connected before the question is accepted.
        QSignalSpy quit(h.shell.get(), &app::AppShell::quit_requested);
        h.key(Qt::Key_Escape);
        QVERIFY(h.click(QStringLiteral("confirm_accept")));
        QCOMPARE(quit.count(), 1);
        // Checked without waiting: the table file must be complete once quitting has been
        // requested, as no later moment is left to write it.
        QVERIFY(std::filesystem::exists(path_of(dir) / Session::FILE_NAME));
    }

    void the_focus_ring_follows_the_keyboard()
    {
        QTemporaryDir dir;
        Harness h(path_of(dir));
        auto* style = ui::Style::instance();
        // The style is one shared instance, so an earlier test may have left the ring showing; it
        // is cleared first.
        style->show_focus(false);
        h.key(Qt::Key_Tab);
        QVERIFY(style->focus_visible());
        h.shot(QStringLiteral("lobby-keyboard-focus"));
        QVERIFY(h.click(QStringLiteral("lobby_start")));
        // A click hides the ring again.
        QVERIFY(!style->focus_visible());
    }

    void the_lobby_follows_its_pickers()
    {
        QTemporaryDir dir;
        {
            Harness h(path_of(dir));
            QQuickItem* grid = h.item(QStringLiteral("opponent_grid"));
            // A table of n has n - 1 opponents, each with a cell. At 6 the grid holds 6 children:
            // 5 cells and the repeater. The wait gives the cells time to be rebuilt. The loop
            // leaves the count at 6, which the rest of the test uses.
            for (int count = 2; count <= 6; ++count) {
                h.lobby().select_count(count);
                QTRY_COMPARE(grid->childItems().size() - 1, count - 1); // one item is the repeater
                QCOMPARE(h.text(QStringLiteral("lobby_start")),
                    QStringLiteral("开始 %1 人桌").arg(count));
            }
            h.lobby().select_depth(0);
            QCOMPARE(h.text(QStringLiteral("lobby_summary")),
                QStringLiteral("6 人桌 · 每人 15 BB · 盲注 5 / 10 · 对手 标准 × 5\n虚拟筹码 · "
                               "无前注 · 无抽水"));
            h.shot(QStringLiteral("lobby-six-seats"));
            QVERIFY(h.click(QStringLiteral("lobby_start")));
            QCOMPARE(h.game().seat_count(), 6);
            // 15 BB at a big blind of 10 is 150 chips. The street bet is added because the seat
            // may already have put chips in: after a bet of 10 it holds 140.
            QCOMPARE(h.game().seat(3).stack + h.game().seat(3).street_bet, 150);
            // The count and depth are remembered for the next start.
            QVERIFY(h.session().game());
        }
        // A next start, once the first program has ended.
        Harness again(path_of(dir));
        // Both choices come from the folder alone, as this Harness picks nothing itself.
        QCOMPARE(again.lobby().count(), 6);
        QCOMPARE(again.lobby().depth_index(), 0);
    }

    void closing_the_window_saves_and_quits()
    {
        QTemporaryDir dir;
        Harness h(path_of(dir));
        QVERIFY(h.click(QStringLiteral("lobby_start")));
        // Unit 0 is stored as "bb" = false, so the file read below shows whether this change
        // survived the closing.
        h.prefs().set_unit(0);
        QSignalSpy quit(h.shell.get(), &app::AppShell::quit_requested);
        // Closing the window quits at once: unlike back on home, no question has to be accepted
        // first.
        h.window->close();
        QCOMPARE(quit.count(), 1);
        const Json values = Preferences::load_values(path_of(dir) / Preferences::FILE_NAME);
        QCOMPARE(values["bb"].get<bool>(), false);
        QVERIFY(std::filesystem::exists(path_of(dir) / Session::FILE_NAME));
    }
};

QTEST_MAIN(NavigatorTest)
#include "navigator_test.moc"
