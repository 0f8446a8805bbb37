// The table view's model and geometry: statuses, outcome texts, badges, seat changes, motion
// requests and the bet-marker placement on plain rectangles.
#include <QSignalSpy>
#include <QTest>

#include "table/table.h"
#include "ui/outcome.h"
#include "ui/style.h"
#include "ui/table_layout.h"
#include "ui/table_model.h"

using namespace tallowick;
using namespace tallowick::ui;

namespace {

// Built with append: GCC 12 warns falsely about "P" + std::to_string(id).
std::string player(int id)
{
    return std::string("P").append(std::to_string(id));
}

Table named_table(std::vector<Chips> stacks, std::int64_t seed = 3)
{
    Table table(std::move(stacks), 5, 10, seed);
    for (int id = 1; id < table.seat_count(); ++id)
        table.set_seat_name(id, player(id));
    table.set_seat_name(0, "你");
    return table;
}

void call_down(Table& table)
{
    while (table.phase() != Phase::Complete) {
        const Legal legal = table.legal_actions(table.actor());
        table.act(table.actor(), legal.check ? "check" : "call");
    }
}

// A finished three-seat view whose result is written by hand.
View finished_view(std::vector<Pot> pots, std::map<int, Chips> payouts)
{
    View view;
    for (int id = 0; id < 3; ++id) {
        Seat seat;
        seat.id = id;
        seat.name = id == 0 ? std::string("你") : player(id);
        seat.in_hand = true;
        view.seats.push_back(seat);
    }
    view.phase = Phase::Complete;
    view.big_blind = 10;
    HandResult result;
    result.pots = std::move(pots);
    result.payouts = std::move(payouts);
    result.contributions = { 100, 100, 100 };
    view.result = result;
    return view;
}

Pot pot_won_by(std::vector<int> winners)
{
    Pot pot;
    pot.winners = std::move(winners);
    return pot;
}

} // namespace

class TableViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Style::instance()->set_motion(true); }

    void outcome_summaries_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("summary");
        QTest::newRow("single winner") << 0 << QStringLiteral("P1赢得底池");
        QTest::newRow("split single pot") << 1 << QStringLiteral("平分底池");
        QTest::newRow("split third pot") << 2 << QStringLiteral("平分边池 2");
        QTest::newRow("two pots") << 3 << QStringLiteral("主池 / 边池已分配");
    }
    void outcome_summaries()
    {
        QFETCH(int, kind);
        QFETCH(QString, summary);
        View view;
        switch (kind) {
        case 0:
            view = finished_view({ pot_won_by({ 1 }) }, { { 0, 0 }, { 1, 300 }, { 2, 0 } });
            break;
        case 1:
            view = finished_view({ pot_won_by({ 0, 1 }) }, { { 0, 150 }, { 1, 150 }, { 2, 0 } });
            break;
        case 2:
            view = finished_view({ pot_won_by({ 0 }), pot_won_by({ 1 }), pot_won_by({ 1, 2 }) },
                { { 0, 100 }, { 1, 150 }, { 2, 50 } });
            break;
        default:
            view = finished_view(
                { pot_won_by({ 0 }), pot_won_by({ 1 }) }, { { 0, 200 }, { 1, 100 }, { 2, 0 } });
        }
        QCOMPARE(QString::fromStdString(Outcome::summary(view)), summary);
    }

    void net_texts()
    {
        QCOMPARE(
            QString::fromStdString(Outcome::net_text(50, 10, false)), QStringLiteral("净赢 +50"));
        QCOMPARE(QString::fromStdString(Outcome::net_text(-15, 10, true)),
            QStringLiteral("净输 1.5 BB"));
        QCOMPARE(QString::fromStdString(Outcome::net_text(0, 10, true)),
            QStringLiteral("不输不赢 0 BB"));
    }

    void busted_seat_reads_out_with_and_without_pill()
    {
        Table table = named_table({ 1000, 0, 1000 });
        table.start_hand(0);
        TableModel model;
        model.update_table(table.view_for(0), false);
        SeatEntry* busted = model.seat_at(1);
        QCOMPARE(busted->status, QStringLiteral("已出局"));
        QVERIFY(busted->dimmed);
        QVERIFY(!busted->cards_visible);
        QVERIFY(!busted->pill);
        call_down(table);
        model.update_table(table.view_for(0), false);
        QCOMPARE(busted->status, QStringLiteral("已出局"));
        QVERIFY(busted->pill);
        QCOMPARE(busted->pill_color, QColor(0x1a, 0x26, 0x2b));
    }

    void statuses_during_play()
    {
        Table table = named_table({ 1000, 200, 1000, 1000 });
        table.start_hand(0);
        // Seat 1 (small blind) is first... act until seat 1 has gone all in.
        while (table.actor() != 1)
            table.act(table.actor(), "call");
        table.act(1, "all_in");
        TableModel model;
        model.update_table(table.view_for(0), false, true);
        QCOMPARE(model.seat_at(1)->status, QStringLiteral("全押"));
        const int actor = table.actor();
        QVERIFY(actor != 1);
        if (actor == 0) {
            QVERIFY(!model.seat_at(0)->status_visible);
        } else {
            QCOMPARE(model.seat_at(actor)->status, QStringLiteral("已暂停"));
            QCOMPARE(model.seat_at(actor)->pill_color, QColor(0x2a, 0x32, 0x36));
        }
        model.update_table(table.view_for(0), false, false);
        QCOMPARE(model.seat_at(actor)->status,
            actor == 0 ? QStringLiteral("轮到你") : QStringLiteral("思考中"));
        QVERIFY(model.seat_at(actor)->active);
        QCOMPARE(model.seat_at(actor)->border_color, Style::instance()->GOLD);
    }

    void heads_up_button_shows_dealer_and_small_blind()
    {
        Table table = named_table({ 1000, 1000 });
        table.start_hand(0);
        TableModel model;
        model.update_table(table.view_for(0), true);
        QVERIFY(model.seat_at(0)->dealer);
        QCOMPARE(model.seat_at(0)->blind_text, QStringLiteral("SB"));
        QCOMPARE(model.seat_at(1)->blind_text, QStringLiteral("BB"));
        QCOMPARE(model.street_text(), QStringLiteral("翻牌前"));
        QCOMPARE(model.seat_at(1)->panel_rect.size(), QSizeF(250, 130));
    }

    void showdown_status_names_the_hand_and_fades_once()
    {
        Table table = named_table({ 1000, 1000 }, 17);
        table.start_hand(0);
        TableModel model;
        model.update_table(table.view_for(0), false);
        call_down(table);
        const View done = table.view_for(0);
        QVERIFY(done.result && done.result->showdown);
        QSignalSpy fades(&model, &TableModel::result_fade_requested);
        model.update_table(done, false);
        model.update_table(done, false);
        QCOMPARE(fades.count(), 1);
        QCOMPARE(model.pot_caption(), QStringLiteral("已分配"));
        for (int seat = 0; seat < 2; ++seat) {
            const Chips net = Outcome::net(*done.result, seat);
            const QString expected = QString::fromStdString(done.result->ranks.at(seat).name)
                + QLatin1Char(' ') + (net > 0 ? QStringLiteral("+") : QString())
                + QString::number(net);
            QCOMPARE(model.seat_at(seat)->status, expected);
        }
        QVERIFY(!model.result_text().isEmpty());
    }

    void fewer_seats_remove_the_last_and_stop_motion()
    {
        Table six = named_table({ 1000, 1000, 1000, 1000, 1000, 1000 });
        six.start_hand(0);
        Table five = named_table({ 1000, 1000, 1000, 1000, 1000 });
        five.start_hand(0);
        TableModel model;
        model.update_table(six.view_for(0), true);
        QCOMPARE(model.count(), 6);
        QSignalSpy stops(&model, &TableModel::stop_motion);
        QSignalSpy seats(&model, &TableModel::seats_changed);
        model.update_table(five.view_for(0), true);
        QCOMPARE(model.count(), 5);
        QVERIFY(stops.count() >= 1);
        QCOMPARE(seats.count(), 1);
    }

    void deals_follow_the_button()
    {
        Table table = named_table({ 1000, 1000, 1000 });
        table.start_hand(1);
        TableModel model;
        QSignalSpy deals(&model, &TableModel::deal_requested);
        model.update_table(table.view_for(0), true);
        QCOMPARE(deals.count(), 1);
        const QVariantList list = deals.at(0).at(0).toList();
        QCOMPARE(list.size(), 6);
        QCOMPARE(list.at(0).toMap().value("seat").toInt(), 2); // first after the button
        QCOMPARE(list.at(3).toMap().value("card").toInt(), 1);
        QCOMPARE(list.at(5).toMap().value("delay").toDouble(), 0.25);

        QSignalSpy bets(&model, &TableModel::bets_requested);
        table.act(table.actor(), "raise", 30);
        model.update_table(table.view_for(0), true);
        QCOMPARE(bets.count(), 1);
    }

    void panels_stay_inside_the_view()
    {
        const QSizeF view(540, 880);
        for (int n = 2; n <= 6; ++n) {
            const auto panels = table_layout::seat_panels(view, n);
            QCOMPARE(int(panels.size()), n);
            for (const QRectF& p : panels)
                QVERIFY(QRectF(4, 4, 532, 872).contains(p));
        }
        const auto six = table_layout::seat_panels(view, 6);
        QCOMPARE(six[1].left(), 4.0); // pushed to the left edge
        QCOMPARE(six[4].right(), 536.0);
        QCOMPARE(six[0].center(), QPointF(270, 818));
    }

    void marker_off_the_board_moves_to_the_nearest_clear_place()
    {
        const QSizeF view(540, 600);
        const QRectF board(100, 250, 340, 70);
        const QRectF pot(150, 170, 240, 60);
        const std::vector<QRectF> panels { QRectF(150, 480, 240, 116) };
        const QRectF marker(200, 260, 104, 28); // on the board
        const QRectF moved
            = table_layout::repair_marker(marker, panels[0], view, board, pot, panels, {});
        QVERIFY(moved != marker);
        QVERIFY(table_layout::is_clear(moved, view, { board, pot, panels[0] }));
        // Just below the grown board is the nearest clear place at the same x.
        QCOMPARE(moved, QRectF(200, board.bottom() + 4, 104, 28));
    }

    void crowded_marker_stays_put()
    {
        const QSizeF view(200, 100);
        const QRectF everything(0, 0, 200, 100);
        const QRectF marker(50, 30, 104, 28);
        const QRectF kept = table_layout::repair_marker(
            marker, everything, view, everything, QRectF(), { everything }, {});
        QCOMPARE(kept, marker);
    }

    void first_placement_rules()
    {
        const QSizeF tall(540, 880);
        const QRectF own = table_layout::seat_panels(tall, 6)[0];
        const QRectF m0 = table_layout::first_marker_place(0, 6, own, tall, QRectF());
        QCOMPARE(m0, QRectF(270 - 52, own.top() - 30, 104, 28));
        const QSizeF short_view(540, 600);
        const QRectF left(4, 300, 128, 96);
        const QRectF beside = table_layout::first_marker_place(1, 6, left, short_view, QRectF());
        QCOMPARE(beside.topLeft(), QPointF(left.right() + 3, left.bottom() - 32));
        // A first place touching the pot's content moves above it.
        const QRectF pot_content(120, 380, 300, 40);
        const QRectF above = table_layout::first_marker_place(1, 6, left, short_view, pot_content);
        QCOMPARE(above.top(), pot_content.top() - 8 - 30);
    }
};

QTEST_MAIN(TableViewTest)
#include "table_view_test.moc"
