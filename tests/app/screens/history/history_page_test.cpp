// The history list as the user meets it, hosted in a small window of its own: the page's real
// QML offscreen, real clicks and keys, real files in a temporary folder and the real cache.
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "app/screens/history/history_browser.h"
#include "app/shell/modal_stack.h"
#include "records/hand_export.h"
#include "records/hand_history_import.h"
#include "support/history_fixtures.h"
#include "support/storage_fixtures.h"
#include "training/training_store.h"
#include "ui/results_graph.h"
#include "ui/style.h"
#include "ui/touch_scroll.h"
#include "ui_test_support.h"

using namespace tallowick;
namespace fixtures = tallowick::testing;
using tallowick::app::HistoryBrowser;

namespace {

// A host with the page filling its window, as the review screen holds it in its list state.
struct Host {
    QTemporaryDir dir;
    std::filesystem::path hands = std::filesystem::path(dir.path().toStdString()) / "hands";
    TrainingStore store;
    HistoryBrowser browser { [this] { return hands; }, [this] { return &store; } };
    QQmlEngine engine;
    test::Scene scene;

    Host()
    {
        ui::Style::instance()->set_motion(false);
        test::prepare_engine(engine);
        engine.rootContext()->setContextProperty(QStringLiteral("browser"), &browser);
        scene = test::make_scene(engine,
            QStringLiteral("import QtQuick\nimport Tallowick\nimport Tallowick.App\n"
                           "Rectangle { color: UI.BACKGROUND\n"
                           "  HistoryPage { anchors.fill: parent; anchors.margins: 16;"
                           " controller: browser } }"),
            QSize(540, 960));
    }
    ~Host() { browser.wait(); }

    // `won` hands of seat 0 after `lost` ones, each a distinct deal.
    void store_hands(int count, int first = 1)
    {
        for (int number = first; number < first + count; ++number)
            fixtures::store_hand(hands, number,
                fixtures::finished_hand(number % 2 == 0, "2026-03-13 10:00:00", number));
    }
    void show()
    {
        browser.show_history();
        QTRY_VERIFY(!browser.scanning() && !browser.checking());
    }
    QQuickItem* item(const QString& name) const
    {
        return app::ModalStack::find_item(scene.window->contentItem(), name);
    }
    static bool shown(const QQuickItem* item)
    {
        for (; item; item = item->parentItem())
            if (!item->isVisible())
                return false;
        return true;
    }
    bool click(const QString& name)
    {
        QQuickItem* target = item(name);
        if (!target || !shown(target) || !target->isEnabled())
            return false;
        tallowick::test::click_centre(*scene.window, *target);
        return true;
    }
    // Picks an option of the filter sheet's picker `group` with a click.
    bool choose(int group, int option)
    {
        QQuickItem* picker = item(QStringLiteral("history_filter_%1").arg(group));
        QQuickItem* segment = picker
            ? app::ModalStack::find_item(picker, QStringLiteral("segment_%1").arg(option))
            : nullptr;
        if (!segment || !shown(segment))
            return false;
        tallowick::test::click_centre(*scene.window, *segment);
        return true;
    }
    // Real key presses, one a character, as fast as the event loop takes them.
    void type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(scene.window.get(), *c);
    }
    // A real finger tap at a point of an item.
    void touch(QQuickItem* target, QPointF at)
    {
        static QPointingDevice* finger = QTest::createTouchDevice();
        const QPoint point = target->mapToScene(at).toPoint();
        QTest::touchEvent(scene.window.get(), finger).press(0, point);
        QTest::touchEvent(scene.window.get(), finger).release(0, point);
    }
    QString text(const QString& name) const { return item(name)->property("text").toString(); }
    void resize(QSize size)
    {
        scene.window->resize(size);
        scene.root->setSize(size);
    }
    void shot(const QString& name) { test::save_screen(test::grab(*scene.window), name); }
    int cards() const { return browser.cards().size(); }

    app::HandTransfer& transfer() { return *browser.transfer(); }
    // A click on `name` inside the item `root`, where the page has several of that name.
    bool click_in(const QString& root, const QString& name)
    {
        QQuickItem* target = app::ModalStack::find_item(item(root), name);
        if (!target || !shown(target) || !target->isEnabled())
            return false;
        tallowick::test::click_centre(*scene.window, *target);
        return true;
    }
    // "导出", the format, "选择文件夹并导出", and the in-canvas dialog's "选择此文件夹" once
    // it shows `folder` (the user walks there with its entries). `before_choosing` runs with
    // the dialog open.
    bool export_to(const std::filesystem::path& folder, int format,
        const std::function<void()>& before_choosing = {})
    {
        if (!click(QStringLiteral("history_export"))
            || !click_in(
                QStringLiteral("transfer_format"), QStringLiteral("segment_%1").arg(format))
            || !click(QStringLiteral("transfer_choose")))
            return false;
        transfer().chooser()->set_folder(QString::fromStdString(folder.string()));
        if (before_choosing)
            before_choosing();
        return click(QStringLiteral("file_choose"))
            && QTest::qWaitFor([this] { return !transfer().busy(); });
    }
    // "导入牌局" and the file `name` among the dialog's entries of `folder`.
    bool import_from(const std::filesystem::path& folder, const QString& name)
    {
        if (!click(QStringLiteral("history_import")))
            return false;
        transfer().chooser()->set_folder(QString::fromStdString(folder.string()));
        const int entry = transfer().chooser()->entries().indexOf(name);
        return entry >= 0 && click(QStringLiteral("file_entry_%1").arg(entry))
            && QTest::qWaitFor([this] {
                   return !transfer().busy() && !browser.scanning() && !browser.checking();
               });
    }
};

std::string file_text(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

} // namespace

class HistoryPageTest : public QObject {
    Q_OBJECT

private slots:
    void with_no_history_files_the_illustration_shows()
    {
        Host host;
        host.show();
        QCOMPARE(host.text(QStringLiteral("history_status")),
            QString::fromUtf8(HistoryBrowser::NO_FILES));
        QVERIFY(Host::shown(host.item(QStringLiteral("history_empty"))));
        QVERIFY(!Host::shown(host.item(QStringLiteral("history_stats"))));
        QVERIFY(!host.item(QStringLiteral("history_previous"))->isEnabled());
        QVERIFY(!host.item(QStringLiteral("history_next"))->isEnabled());
        QCOMPARE(host.text(QStringLiteral("history_filter")), QStringLiteral("筛选"));
    }

    void twenty_five_matches_fill_one_page_and_twenty_six_two()
    {
        Host host;
        host.store_hands(25);
        host.show();
        QCOMPARE(host.cards(), 25);
        QCOMPARE(host.text(QStringLiteral("history_status")),
            QStringLiteral("找到 25 / 25 手 · 第 1 / 1 页"));
        QVERIFY(!host.item(QStringLiteral("history_next"))->isEnabled());
        QVERIFY(!Host::shown(host.item(QStringLiteral("history_empty"))));
        // Newest first: the last stored hand leads.
        QVERIFY(host.browser.entry_path(0).filename().string().ends_with("-0025.json"));

        host.store_hands(1, 26);
        host.show();
        QCOMPARE(host.text(QStringLiteral("history_status")),
            QStringLiteral("找到 26 / 26 手 · 第 1 / 2 页"));
        QVERIFY(host.click(QStringLiteral("history_next")));
        QCOMPARE(host.cards(), 1);
        QCOMPARE(host.text(QStringLiteral("history_status")),
            QStringLiteral("找到 26 / 26 手 · 第 2 / 2 页"));
        QVERIFY(!host.item(QStringLiteral("history_next"))->isEnabled());
        QVERIFY(host.click(QStringLiteral("history_previous")));
        QCOMPARE(host.cards(), 25);
        // Statistics over all 26 matches: 13 won (+1 BB, voluntary, raised) and 13 lost.
        const QVariantList stats = host.browser.stats();
        QCOMPARE(stats.size(), 4);
        QCOMPARE(stats[0].toMap()[QStringLiteral("value")].toString(), QStringLiteral("26"));
        QCOMPARE(stats[1].toMap()[QStringLiteral("value")].toString(), QStringLiteral("+6.5"));
        QCOMPARE(stats[2].toMap()[QStringLiteral("value")].toString(), QStringLiteral("50%"));
        QCOMPARE(stats[3].toMap()[QStringLiteral("value")].toString(), QStringLiteral("50%"));
    }

    void narrowing_the_marks_on_the_last_page_moves_to_the_last_remaining_page()
    {
        Host host;
        host.store_hands(60);
        for (const std::string& name : History::files(host.hands))
            host.store.set_mark(History::hand_id(History::read_record(host.hands / name).record),
                Json { { "star", true } });
        host.show();
        QVERIFY(host.click(QStringLiteral("history_filter")));
        QVERIFY(host.choose(HistoryBrowser::Saved, 1));
        QCOMPARE(
            host.text(QStringLiteral("history_active_filters")), QStringLiteral("已筛选：已收藏"));
        QCOMPARE(host.text(QStringLiteral("history_filter")), QStringLiteral("筛选 · 1"));
        QVERIFY(host.click(QStringLiteral("history_filter_done")));
        QVERIFY(host.click(QStringLiteral("history_next")));
        QVERIFY(host.click(QStringLiteral("history_next")));
        QCOMPARE(host.browser.page(), 2);
        QCOMPARE(host.cards(), 10);
        // The notes sheet takes the star off twenty hands; the host filters again.
        const std::vector<std::string> names = History::files(host.hands);
        for (std::size_t i = 0; i < 20; ++i)
            host.store.set_mark(
                History::hand_id(History::read_record(host.hands / names[i]).record),
                Json { { "star", false } });
        host.browser.refilter();
        QCOMPARE(host.browser.page(), 1);
        QCOMPARE(host.text(QStringLiteral("history_status")),
            QStringLiteral("找到 40 / 60 手 · 第 2 / 2 页"));
        QCOMPARE(host.cards(), 15);
        QVERIFY(host.click(QStringLiteral("history_clear_filters")));
        QVERIFY(!Host::shown(host.item(QStringLiteral("history_active_row"))));
        QCOMPARE(host.browser.page(), 0);
    }

    void typing_quickly_filters_once_after_the_pause()
    {
        Host host;
        host.store_hands(3);
        host.show();
        QSignalSpy refills(&host.browser, &HistoryBrowser::list_changed);
        QVERIFY(host.click(QStringLiteral("history_search")));
        host.type("0002");
        QCOMPARE(refills.count(), 0);
        QTRY_COMPARE(refills.count(), 1);
        QTest::qWait(HistoryBrowser::SEARCH_DEBOUNCE_MS * 2);
        QCOMPARE(refills.count(), 1);
        QCOMPARE(host.cards(), 1);
        QCOMPARE(host.text(QStringLiteral("history_status")),
            QStringLiteral("找到 1 / 3 手 · 第 1 / 1 页"));
        // Enter filters at once; a query without a match says so.
        host.type("x");
        QTest::keyClick(host.scene.window.get(), Qt::Key_Return);
        QCOMPARE(host.text(QStringLiteral("history_status")),
            QString::fromUtf8(HistoryBrowser::NO_MATCH));
        QVERIFY(!host.item(QStringLiteral("history_next"))->isEnabled());
        QVERIFY(host.click(QStringLiteral("history_search_clear")));
        QCOMPARE(host.cards(), 3);
    }

    void a_filter_chosen_during_the_scan_applies_when_it_ends()
    {
        Host host;
        host.store_hands(100);
        host.browser.show_history();
        // The worker's rows reach the page through the event loop only, so the scan is still
        // on here however fast the worker is.
        QVERIFY(host.browser.scanning());
        QVERIFY(!host.item(QStringLiteral("history_next"))->isEnabled());
        host.browser.choose(HistoryBrowser::Result, 1);
        QCOMPARE(host.cards(), 0);
        QTRY_VERIFY(!host.browser.scanning() && !host.browser.checking());
        QCOMPARE(host.text(QStringLiteral("history_status")),
            QStringLiteral("找到 50 / 100 手 · 第 1 / 2 页"));
        QCOMPARE(
            host.text(QStringLiteral("history_active_filters")), QStringLiteral("已筛选：净赢"));
        // The next visit reads the cache the scan left.
        QTRY_VERIFY(HandIndex::open(host.hands).is_done());

        // The sheet as a player opens it, over a visit that starts from nothing again.
        std::filesystem::remove(host.hands / std::string(HandIndex::FILE_NAME));
        host.browser.show_history();
        QVERIFY(host.click(QStringLiteral("history_filter")));
        QVERIFY(Host::shown(host.item(QStringLiteral("history_filter_sheet"))));
        host.shot(QStringLiteral("history-filter-sheet"));
        QVERIFY(host.choose(HistoryBrowser::Result, 2));
        QTRY_VERIFY(!host.browser.scanning() && !host.browser.checking());
        QCOMPARE(host.text(QStringLiteral("history_status")),
            QStringLiteral("找到 50 / 100 手 · 第 1 / 2 页"));
        QCOMPARE(
            host.text(QStringLiteral("history_active_filters")), QStringLiteral("已筛选：净输"));
    }

    void a_visit_shows_the_cached_list_at_once_and_corrects_a_file_changed_in_place()
    {
        Host host;
        host.store_hands(3);
        host.show();
        host.browser.wait();
        // Hands won are the even ones; behind the cache's back the first becomes a win.
        fixtures::write_bytes(host.hands / History::file_name("1700000000-1", 1),
            fixtures::finished_hand(true, "2026-03-13 10:00:00", 1).dump(2));
        host.browser.choose(HistoryBrowser::Result, 1);
        QCOMPARE(host.cards(), 1);
        std::vector<int> lists;
        QObject::connect(
            &host.browser, &HistoryBrowser::list_changed, [&] { lists.push_back(host.cards()); });
        host.show();
        // Emptied for the visit, the cache's one win, then the folder's two.
        QCOMPARE(lists, (std::vector<int> { 0, 1, 2 }));
        QCOMPARE(host.text(QStringLiteral("history_status")),
            QStringLiteral("找到 2 / 3 手 · 第 1 / 1 页"));
        // Nothing changed since: the rows shown are the folder's, and the list stays.
        host.browser.wait();
        lists.clear();
        host.show();
        QCOMPARE(lists, (std::vector<int> { 0, 2 }));
        // The rows are selected on the worker for the filters the visit began with; filters
        // changed before they arrive are applied all the same.
        host.browser.show_history();
        host.browser.choose(HistoryBrowser::Result, 2);
        QTRY_VERIFY(!host.browser.scanning() && !host.browser.checking());
        QCOMPARE(host.text(QStringLiteral("history_status")),
            QStringLiteral("找到 1 / 3 手 · 第 1 / 1 页"));
    }

    void a_hand_added_since_the_cache_was_written_is_in_the_first_list_shown()
    {
        Host host;
        host.store_hands(3);
        host.show();
        host.browser.wait();
        std::filesystem::remove(host.hands / History::file_name("1700000000-1", 1));
        host.store_hands(1, 4);
        // The cache says hand 2, a win, was a loss: only what changed is read again, so the
        // unchanged file keeps the cached row.
        const std::filesystem::path cache = host.hands / std::string(HandIndex::FILE_NAME);
        Json index = Json::parse(file_text(cache));
        for (Json& entry : index["entries"])
            if (entry[0] == History::file_name("1700000000-1", 2))
                entry[5] = -entry[5].get<std::int64_t>();
        fixtures::write_bytes(cache, index.dump());
        std::vector<std::string> first;
        QObject::connect(&host.browser, &HistoryBrowser::list_changed, [&] {
            if (first.empty())
                for (int row = 0; row < host.cards(); ++row)
                    first.push_back(host.browser.entry_path(row).filename().string());
        });
        host.show();
        const std::vector<std::string> expected { History::file_name("1700000000-1", 4),
            History::file_name("1700000000-1", 3), History::file_name("1700000000-1", 2) };
        QCOMPARE(first, expected);
        QTRY_VERIFY(!host.browser.scanning() && !host.browser.checking());
        host.browser.choose(HistoryBrowser::Result, 2);
        QCOMPARE(host.text(QStringLiteral("history_status")),
            QStringLiteral("找到 2 / 3 手 · 第 1 / 1 页"));
    }

    void a_refill_brings_the_card_list_back_to_where_it_was()
    {
        Host host;
        host.store_hands(25);
        host.show();
        auto* scroll = host.scene.root->findChild<ui::TouchScroll*>();
        QVERIFY(scroll);
        QTRY_VERIFY(scroll->content_height() > 1000);
        scroll->reset_scroll(400);
        QCOMPARE(scroll->offset(), 400.0);
        QSignalSpy opens(&host.browser, &HistoryBrowser::open_requested);
        QVERIFY(host.click(QStringLiteral("history_card_8")));
        QCOMPARE(opens.count(), 1);
        QCOMPARE(host.browser.list_offset(), 400.0);
        // Switching units refills the page: the new cards start at the top, and two frames
        // later the list is back at the pressed card's offset.
        scroll->reset_scroll(0);
        host.browser.set_units(true);
        QTRY_COMPARE(scroll->offset(), 400.0);
        QVERIFY(host.browser.cards()[8].toMap()[QStringLiteral("net")].toString().endsWith(
            QStringLiteral("BB")));
        // Paging starts the next page at the top.
        host.store_hands(1, 26);
        host.show();
        QVERIFY(host.click(QStringLiteral("history_next")));
        QTest::qWait(100);
        QCOMPARE(scroll->offset(), 0.0);
    }

    void a_damaged_file_gets_its_row_and_marks_show_after_refilter()
    {
        Host host;
        host.store_hands(2);
        fixtures::write_bytes(host.hands / History::file_name("1700000000-1", 3), "{ not json");
        host.show();
        QCOMPARE(
            host.browser.labels().value(0), QStringLiteral("1700000000-1-0003.json  · 无法读取"));
        QCOMPARE(host.browser.cards()[0].toMap()[QStringLiteral("caption")].toString(),
            QStringLiteral("无法读取"));
        QVERIFY(!host.browser.entry(0)->ok());
        QSignalSpy opens(&host.browser, &HistoryBrowser::open_requested);
        QVERIFY(host.click(QStringLiteral("history_card_0")));
        QCOMPARE(opens.count(), 1);
        QCOMPARE(opens[0][0].toInt(), 0);

        const Json record = History::read_record(host.browser.entry_path(1)).record;
        host.store.set_mark(
            History::hand_id(record), Json { { "star", true }, { "pending", true } });
        host.browser.refilter();
        QVERIFY(host.browser.cards()[1].toMap()[QStringLiteral("caption")].toString().contains(
            QStringLiteral("★ 收藏 · 待复习")));
        QVERIFY(host.browser.labels().value(1).endsWith(QStringLiteral(" · ★ 收藏 待复习")));
        host.shot(QStringLiteral("history-cards"));

        host.browser.set_portrait(false);
        host.resize(QSize(1280, 800));
        QVERIFY(Host::shown(host.item(QStringLiteral("history_list"))));
        QVERIFY(!Host::shown(host.item(QStringLiteral("history_cards"))));
        QVERIFY(host.browser.labels().value(1).contains(QStringLiteral("    ·    净变化 ")));
        QVERIFY(host.click(QStringLiteral("history_line_1")));
        QVERIFY(host.click(QStringLiteral("history_open")));
        QCOMPARE(opens.count(), 2);
        QCOMPARE(opens[1][0].toInt(), 1);
        host.shot(QStringLiteral("history-wide"));
    }

    // Thirty hands, every third one all in before the flop, and a damaged file: the graph runs
    // oldest first over the readable ones, its two lines part at the all-ins, a touched point
    // reads out and a second touch asks for that hand's file.
    void the_results_page_graphs_the_matches_and_opens_a_touched_hand()
    {
        Host host;
        for (int number = 1; number <= 30; ++number) {
            Json record = number % 3 == 0
                ? fixtures::all_in_hand(number)
                : fixtures::finished_hand(number % 2 == 0, "2026-03-13 10:00:00", number);
            record["id"] = History::hand_id(record);
            record["saved_at"] = "2026-03-13 10:00:00";
            fixtures::store_hand(host.hands, number, record);
        }
        fixtures::write_bytes(host.hands / History::file_name("1700000000-1", 31), "{ not json");
        host.show();
        app::HistoryResults& results = *host.browser.results();
        QVERIFY(host.click(QStringLiteral("history_results")));
        QVERIFY(results.shown());
        QCOMPARE(host.text(QStringLiteral("results_status")),
            QString::fromUtf8(app::HistoryResults::BUSY_TEXT));
        QTRY_VERIFY(!results.busy());
        QCOMPARE(
            host.text(QStringLiteral("results_status")), QStringLiteral("30 手 · 1 手无法读取"));

        auto* graph = qobject_cast<ui::ResultsGraph*>(host.item(QStringLiteral("results_graph")));
        QVERIFY(graph && Host::shown(graph));
        QCOMPARE(graph->count(), 30);
        const auto points = graph->series().value<ui::ResultsSeries>();
        QVERIFY(std::abs(points->back().net_bb - points->back().adjusted_bb) > 1.0);
        QCOMPARE(points->front().record, 0u);
        QVERIFY(Host::shown(host.item(QStringLiteral("results_row_0"))));
        QCOMPARE(host.browser.results()->positions().size(),
            static_cast<qsizetype>(results.figures().positions.size()));
        QVERIFY(!host.item(QStringLiteral("results_open"))->isEnabled());
        host.shot(QStringLiteral("results-graph"));

        host.touch(graph, graph->position(10, 0));
        QCOMPARE(graph->picked(), 10);
        QVERIFY(
            host.text(QStringLiteral("results_reading")).startsWith(QStringLiteral("第 11 手")));
        host.shot(QStringLiteral("results-touched"));

        QSignalSpy opens(&results, &app::HistoryResults::open_requested);
        host.touch(graph, graph->position(10, 0));
        QCOMPARE(opens.count(), 1);
        QVERIFY(host.click(QStringLiteral("results_open")));
        QCOMPARE(opens.count(), 2);
        for (const QList<QVariant>& open : opens)
            QVERIFY(open[0].toString().endsWith(QStringLiteral("1700000000-1-0011.json")));

        QVERIFY(host.click(QStringLiteral("results_close")));
        QVERIFY(!results.shown());
        QVERIFY(Host::shown(host.item(QStringLiteral("history_cards"))));

        // Leaving while the figures are computed drops them; coming back computes them again.
        QVERIFY(host.click(QStringLiteral("history_results")));
        QVERIFY(results.busy());
        QVERIFY(host.click(QStringLiteral("results_close")));
        QVERIFY(host.click(QStringLiteral("history_results")));
        QTRY_VERIFY(!results.busy());
        QCOMPARE(
            host.text(QStringLiteral("results_status")), QStringLiteral("30 手 · 1 手无法读取"));
    }

    void an_export_writes_every_match_of_the_filters_in_either_format()
    {
        Host host;
        host.store_hands(30);
        host.show();
        QVERIFY(host.click(QStringLiteral("history_filter")));
        QVERIFY(host.choose(HistoryBrowser::Result, 1));
        QVERIFY(host.click(QStringLiteral("history_filter_done")));
        QCOMPARE(host.browser.match_count(), 15);
        QTemporaryDir out;
        const std::filesystem::path folder = out.path().toStdString();
        for (const int format : { 0, 1 }) {
            QVERIFY(host.export_to(folder, format, [&] {
                if (format == 0)
                    host.shot(QStringLiteral("history-export-folder"));
            }));
            QCOMPARE(host.text(QStringLiteral("transfer_status")),
                QStringLiteral("已导出 15 手，0 手无法读取"));
            QVERIFY(Host::shown(host.item(QStringLiteral("transfer_status_row"))));
        }
        host.shot(QStringLiteral("history-export-summary"));
        // Every page's matches are in the file, and the text reads back hand for hand.
        const std::vector<ImportedHand> hands = HandHistoryImport::read(
            file_text(HandExport::target_file(folder, ExportFormat::Text)));
        QCOMPARE(hands.size(), std::size_t(15));
        for (const ImportedHand& hand : hands)
            QVERIFY2(hand.ok(), hand.error.c_str());
        const std::string ohh
            = file_text(HandExport::target_file(folder, ExportFormat::OpenHandHistory));
        std::size_t documents = 0;
        for (std::size_t at = ohh.find("\"ohh\""); at != std::string::npos;
             at = ohh.find("\"ohh\"", at + 1))
            ++documents;
        QCOMPARE(documents, std::size_t(15));
        QVERIFY(host.click(QStringLiteral("transfer_dismiss")));
        QVERIFY(!Host::shown(host.item(QStringLiteral("transfer_status_row"))));
    }

    void the_export_sheet_shows_the_format_choice()
    {
        Host host;
        host.store_hands(3);
        host.show();
        QVERIFY(host.click(QStringLiteral("history_export")));
        QVERIFY(Host::shown(host.item(QStringLiteral("transfer_sheet"))));
        QCOMPARE(host.transfer().format(), 0);
        host.shot(QStringLiteral("history-export-sheet"));
        QVERIFY(host.click(QStringLiteral("transfer_cancel")));
        QVERIFY(!host.transfer().sheet_open());
        QVERIFY(!host.transfer().chooser()->is_open());
    }

    void an_export_into_a_folder_that_cannot_be_written_shows_why_and_leaves_nothing()
    {
        Host host;
        host.store_hands(4);
        host.show();
        QTemporaryDir out;
        const std::filesystem::path parent = out.path().toStdString();
        const std::filesystem::path gone = parent / "card";
        const std::filesystem::path locked = parent / "locked";
        std::filesystem::create_directories(gone);
        std::filesystem::create_directories(locked);
        // A folder taken away while the dialog shows it, like a removed card.
        QVERIFY(host.export_to(gone, 0, [&] { std::filesystem::remove_all(gone); }));
        QVERIFY(host.text(QStringLiteral("transfer_status"))
                    .startsWith(QString::fromUtf8(HandExport::WRITE_FAILED.data())));
        QVERIFY(!std::filesystem::exists(gone));
        // A folder without write permission (the superuser writes there regardless).
        if (::geteuid() != 0) {
            std::filesystem::permissions(
                locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
            QVERIFY(host.export_to(locked, 0));
            QVERIFY(host.text(QStringLiteral("transfer_status"))
                        .startsWith(QString::fromUtf8(HandExport::WRITE_FAILED.data())));
            std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
            QVERIFY(std::filesystem::is_empty(locked));
        }
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(parent))
            left.push_back(entry.path().filename().string());
        QCOMPARE(left, std::vector<std::string> { "locked" });
    }

    void an_import_without_a_history_folder_says_why()
    {
        HistoryBrowser browser { [] { return std::filesystem::path(); }, [] { return nullptr; } };
        browser.transfer()->start_import();
        QVERIFY(!browser.transfer()->chooser()->is_open());
        QCOMPARE(
            browser.transfer()->status(), QString::fromUtf8(app::HandTransfer::NO_HISTORY.data()));
    }

    void an_exported_file_imports_into_another_history_as_cards_that_open()
    {
        QTemporaryDir out;
        // "#" and "%" in a folder name are part of the path, not a URL's fragment or escape.
        const std::filesystem::path folder
            = std::filesystem::path(out.path().toStdString()) / "牌谱 #1 100%";
        std::filesystem::create_directories(folder);
        {
            Host source;
            source.store_hands(6);
            source.show();
            QVERIFY(source.export_to(folder, 0));
        }
        Host host;
        host.show();
        QVERIFY(host.import_from(folder, QStringLiteral("tallowick-hands.txt")));
        QCOMPARE(host.text(QStringLiteral("transfer_status")),
            QStringLiteral("已导入 6 手，0 手被拒绝"));
        QCOMPARE(host.cards(), 6);
        QSignalSpy opened(&host.browser, &HistoryBrowser::open_requested);
        QVERIFY(host.click(QStringLiteral("history_card_0")));
        QCOMPARE(opened.count(), 1);
        const LoadedRecord* entry = host.browser.entry(0);
        QVERIFY(entry && entry->ok());
        QVERIFY(History::replay(entry->record).ok());
        // The same file again stores nothing new.
        QVERIFY(host.import_from(folder, QStringLiteral("tallowick-hands.txt")));
        QCOMPARE(History::files(host.hands).size(), std::size_t(6));
    }

    void an_import_counts_a_refused_hand_and_gives_its_reason()
    {
        Host source;
        source.store_hands(3);
        QTemporaryDir out;
        const std::filesystem::path folder = out.path().toStdString();
        std::vector<std::filesystem::path> files;
        for (const std::string& name : History::files(source.hands))
            files.push_back(source.hands / name);
        QVERIFY(HandExport::write(files, ExportFormat::Text, folder).ok());
        std::string text = file_text(HandExport::target_file(folder, ExportFormat::Text));
        text.replace(text.find("| Rake 0"), 8, "| Rake 5");
        const std::string number = HandHistoryImport::read(text).front().game_number;
        fixtures::write_bytes(folder / "raked.txt", text);

        Host host;
        host.show();
        QVERIFY(host.import_from(folder, QStringLiteral("raked.txt")));
        QCOMPARE(host.text(QStringLiteral("transfer_status")),
            QStringLiteral("已导入 2 手，1 手被拒绝（#%1：含抽水，暂不支持）")
                .arg(QString::fromStdString(number)));
        QCOMPARE(host.cards(), 2);
    }
};

QTEST_MAIN(HistoryPageTest)
#include "history_page_test.moc"
