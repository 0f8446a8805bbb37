// Renders the table view and every kit widget offscreen and saves the frames under
// <build>/screens/ so that a person can look at them. The checks here are only that each scene
// builds and renders something; the eye does the rest.
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

#include "records/opponent_profiles.h"
#include "table/player_names.h"
#include "table/table.h"
#include "ui/style.h"
#include "ui/table_model.h"
#include "ui/table_motion.h"
#include "ui_test_support.h"

using namespace tallowick;

namespace {

// Seats other than 0 take their name from the seat id and their style from id % 3, so seats 1 to 5
// use 1, 2, 0, 1, 2. Seat 0 is the one whose view the tests draw. The seed has a fixed default, so
// each run starts from the same input.
Table make_table(std::vector<Chips> stacks, std::uint64_t seed = 11)
{
    Table table(std::move(stacks), 5, 10, static_cast<std::int64_t>(seed));
    for (int id = 1; id < table.seat_count(); ++id) {
        table.set_seat_name(id, PlayerNames::for_seat(id));
        table.set_seat_style(id, Profiles::label({ 1, id % 3 }));
    }
    table.set_seat_name(0, "你");
    return table;
}

// Plays calls and checks until the phase changes or seat 0 is to act.
void call_around(Table& table, Phase until)
{
    // Only the phase ends the loop; seat 0 is played like the others. Testing for Complete as well
    // stops it when the hand ends before the wanted phase, and passing Complete plays the hand
    // out.
    while (table.phase() != until && table.phase() != Phase::Complete) {
        const int actor = table.actor();
        const Legal legal = table.legal_actions(actor);
        table.act(actor, legal.check ? "check" : "call");
    }
}

} // namespace

// The table tests build a Table, play it to a chosen phase and hand seat 0's view to shoot_table,
// which draws and saves it. All scenes share one engine and the Style singleton, with motion
// switched off up front; the one test that needs motion turns it on and then off again.
class GalleryTest : public QObject {
    Q_OBJECT

private:
    // A member, so it outlives the scenes, which are locals of the functions that build them.
    QQmlEngine engine_;

    // Draws one view at rest, with effects off, and saves the frame under the given name. A failed
    // QVERIFY in here returns only from this helper: the test is marked as failed, but the caller
    // carries on.
    void shoot_table(const View& view, const QString& name, bool use_bb = true, bool paused = false,
        QSize size = QSize(540, 960))
    {
        // The alias is what lets C++ reach the model: a QML id is not visible through property(),
        // an alias on the root is.
        auto scene = test::make_scene(engine_,
            QStringLiteral(
                "import QtQuick\nimport Tallowick\nItem {\n"
                " property alias model: table_model\n"
                " TableModel { id: table_model; effects: false }\n"
                " Rectangle { anchors.fill: parent; color: UI.BACKGROUND }\n"
                " TableView { anchors.fill: parent; anchors.topMargin: 80; model: table_model }\n"
                "}\n"),
            size);
        QVERIFY(scene.root);
        // The conversion yields null if the property is absent or holds another type, hence the
        // check that follows.
        auto* model = scene.root->property("model").value<ui::TableModel*>();
        QVERIFY(model);
        model->update_table(view, use_bb, paused);
        const QImage image = test::grab(*scene.window);
        QVERIFY(!image.isNull());
        qInfo().noquote() << test::save_screen(image, name);
    }

private slots:
    // Qt Test runs this once before the first test, so the engine is ready before any scene is
    // built.
    void initTestCase()
    {
        test::prepare_engine(engine_);
        ui::Style::instance()->set_motion(false);
    }

    void table_preflop_data()
    {
        QTest::addColumn<int>("seats");
        for (int n = 2; n <= 6; ++n)
            QTest::addRow("%d", n) << n;
    }
    void table_preflop()
    {
        QFETCH(int, seats);
        Table table = make_table(std::vector<Chips>(static_cast<std::size_t>(seats), 1000));
        table.start_hand(0);
        shoot_table(table.view_for(0), QStringLiteral("table-%1-preflop").arg(seats));
    }

    // Borrows the rows for 2 to 6 seats, so both tests cover the same table sizes.
    void table_bets_data() { table_preflop_data(); }
    void table_bets()
    {
        QFETCH(int, seats);
        Table table = make_table(std::vector<Chips>(static_cast<std::size_t>(seats), 1000));
        table.start_hand(0);
        call_around(table, Phase::Flop);
        // Every seat but the last calls a bet on the flop, so several markers show.
        table.act(table.actor(), "raise", 40);
        // Stops when the turn reaches seat 0, leaving its decision open in the picture. The phase
        // test keeps the loop from calling on into the next street if the betting closes first.
        while (table.actor() != 0 && table.phase() == Phase::Flop)
            table.act(table.actor(), "call");
        shoot_table(table.view_for(0), QStringLiteral("table-%1-bets").arg(seats), false);
        // A short view (the training case) puts markers beside the panels and repairs overlaps.
        shoot_table(table.view_for(0), QStringLiteral("table-%1-bets-short").arg(seats), false,
            false, QSize(540, 640));
    }

    void table_showdown_side_pot()
    {
        Table table = make_table({ 1000, 300, 600, 1000, 150, 1000 }, 5);
        table.start_hand(0);
        // Seat 3 goes all in the first time it may raise and the others call, or check when there
        // is nothing to call. The unequal stacks then make the side pots: with every stack in, the
        // levels 150, 300, 600 and 1000 give pots of 900, 750, 1200 and 1200, which add up to the
        // 4050 chips dealt out.
        while (table.phase() == Phase::Preflop) {
            const int actor = table.actor();
            const Legal legal = table.legal_actions(actor);
            if (legal.raise && actor == 3)
                table.act(actor, "all_in");
            else
                table.act(actor, legal.call ? "call" : "check");
        }
        call_around(table, Phase::Complete);
        shoot_table(table.view_for(0), QStringLiteral("table-6-showdown"));
    }

    // The fourteen listed cards are all that three seats use: six hole cards, a burn and the flop
    // 8, 22, 36, then burn 15 and turn 50, then burn 28 and river 12. Changing the number of seats
    // would shift every later position.
    void table_split()
    {
        // Broadway on the board plays for everyone: deals go seat 1, 2, 0 twice, then a burn
        // before each street.
        const std::vector<Card> deck = { 0, 13, 26, 14, 27, 41, 1, 8, 22, 36, 15, 50, 28, 12 };
        Table table = make_table({ 1000, 1000, 1000 }, 3);
        std::vector<Card> full = deck;
        // Appends the other 38 cards in ascending order, giving a full deck of 52 without
        // duplicates while the chosen cards stay in front.
        for (Card c = 0; c < 52; ++c)
            if (std::find(full.begin(), full.end(), c) == full.end())
                full.push_back(c);
        table.start_hand(0, full);
        call_around(table, Phase::Complete);
        shoot_table(table.view_for(0), QStringLiteral("table-3-showdown"));
    }

    // Seat 2 starts with no chips. Stopping at the turn shows its panel in the middle of a hand,
    // and the last argument also draws the table as paused.
    void table_busted_seat()
    {
        Table table = make_table({ 1000, 1000, 0, 1000 }, 9);
        table.start_hand(0);
        call_around(table, Phase::Turn);
        shoot_table(table.view_for(0), QStringLiteral("table-4-busted"), true, true);
    }

    // Not a pass/fail check: prints the median cost of one update_table and of one rendered
    // frame of a busy six-seat table, for comparing changes.
    void table_frame_cost()
    {
        Table table = make_table(std::vector<Chips>(6, 1000));
        table.start_hand(0);
        call_around(table, Phase::Flop);
        // Built once, outside the loop, so loading the QML is not part of either figure.
        auto scene = test::make_scene(engine_,
            QStringLiteral("import QtQuick\nimport Tallowick\nItem {\n"
                           " property alias model: table_model\n"
                           " TableModel { id: table_model; effects: false }\n"
                           " TableView { anchors.fill: parent; model: table_model }\n"
                           "}\n"),
            QSize(540, 960));
        QVERIFY(scene.root);
        auto* model = scene.root->property("model").value<ui::TableModel*>();
        std::vector<qint64> updates;
        std::vector<qint64> frames;
        QElapsedTimer clock;
        for (int i = 0; i < 25; ++i) {
            // Taken before the clock starts, so the update figure covers the model's work and not
            // the making of the view.
            const View view = table.view_for(0);
            clock.start();
            // The table itself does not change between rounds; flipping use_bb is what makes each
            // update differ from the one before.
            model->update_table(view, i % 2 == 0);
            updates.push_back(clock.nsecsElapsed());
            clock.start();
            const QImage frame = test::grab(*scene.window);
            frames.push_back(clock.nsecsElapsed());
            QVERIFY(!frame.isNull());
        }
        // Takes its vector by value, so sorting leaves the samples in order. With 25 of them index
        // 12 is the true middle, and dividing by 1e6 turns nanoseconds into milliseconds. A slow
        // first frame hardly moves a median.
        const auto median = [](std::vector<qint64> v) {
            std::sort(v.begin(), v.end());
            return static_cast<double>(v[v.size() / 2]) / 1e6;
        };
        qInfo("six seats: update_table %.3f ms, frame %.3f ms (medians of 25, software renderer)",
            median(updates), median(frames));
    }

    // With effects on, a new hand deals two cards to every seat through the motion layer, a
    // bet flies chips, and clearing leaves nothing hidden.
    void motion_is_wired_to_the_view()
    {
        // Must come before the first update, since initTestCase left motion off. The model below
        // also leaves out the "effects: false" of the other scenes.
        ui::Style::instance()->set_motion(true);
        auto scene = test::make_scene(engine_,
            QStringLiteral("import QtQuick\nimport Tallowick\nItem {\n"
                           " property alias model: table_model\n"
                           " TableModel { id: table_model }\n"
                           " TableView { anchors.fill: parent; model: table_model }\n"
                           "}\n"),
            QSize(540, 960));
        QVERIFY(scene.root);
        auto* model = scene.root->property("model").value<ui::TableModel*>();
        auto* motion = scene.root->findChild<ui::TableMotion*>(QStringLiteral("motion"));
        QVERIFY(motion);
        Table table = make_table(std::vector<Chips>(4, 1000));
        table.start_hand(0);
        model->update_table(table.view_for(0), true);
        // Four seats with two cards each make 8 flights, and none has landed yet.
        QCOMPARE(motion->flight_count(), 8);
        QCOMPARE(motion->pending_count(), 8);
        // Moves the motion layer on by hand, so the saved frame catches cards in the air. The
        // further 1.0 below is enough to land them all.
        motion->advance(0.1);
        qInfo().noquote() << test::save_screen(
            test::grab(*scene.window), QStringLiteral("table-4-dealing"));
        motion->advance(1.0);
        QCOMPARE(motion->flight_count(), 0);
        table.act(table.actor(), "raise", 30);
        model->update_table(table.view_for(0), true);
        // The deal has finished, so the one flight counted here belongs to the raise.
        QCOMPARE(motion->flight_count(), 1);
        QCoreApplication::processEvents(); // the actor outline is set after the update
        QVERIFY(motion->actor() != nullptr);
        motion->advance(0.1);
        qInfo().noquote() << test::save_screen(
            test::grab(*scene.window), QStringLiteral("table-4-bet-flight"));
        // Switched off while the bet is still in the air, to check that this drops the flight at
        // once.
        model->set_effects(false);
        QCOMPARE(motion->flight_count(), 0);

        // Pressing a seat panel names the seat.
        QSignalSpy selected(model, &ui::TableModel::seat_selected);
        const QRectF panel = model->seat_at(2)->panel_rect;
        // The view fills the window without a margin, so the centre of the panel serves directly
        // as a window position.
        QTest::mouseClick(scene.window.get(), Qt::LeftButton, {}, panel.center().toPoint());
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.at(0).at(0).toInt(), 2);
        // Style is shared by the whole run, so the tests that follow need motion off again.
        ui::Style::instance()->set_motion(false);
    }

    void kit_widgets_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("kit") << QStringLiteral("KitGallery");
        QTest::newRow("cards") << QStringLiteral("CardGallery");
        QTest::newRow("sheet") << QStringLiteral("SheetGallery");
        QTest::newRow("confirm") << QStringLiteral("ConfirmGallery");
    }
    void kit_widgets()
    {
        QFETCH(QString, file);
        // Read from the source tree at run time, so the row's file name must match a QML file
        // beside this test.
        QFile source(QStringLiteral(TALLOWICK_SOURCE_DIR "/tests/ui/%1.qml").arg(file));
        QVERIFY(source.open(QIODevice::ReadOnly));
        auto scene
            = test::make_scene(engine_, QString::fromUtf8(source.readAll()), QSize(540, 960));
        QVERIFY(scene.root);
        qInfo().noquote() << test::save_screen(
            test::grab(*scene.window), QStringLiteral("kit-") + file);
    }
};

QTEST_MAIN(GalleryTest)
#include "gallery_test.moc"
