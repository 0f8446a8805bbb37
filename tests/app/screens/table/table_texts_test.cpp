// The words of the table screen for the spots that decide them: what the check/call, all-in and
// raise buttons say, when the next-hand button refills the table, the explanation and the
// latest opponent action on the turn label.
#include <QTest>

#include "app/screens/table/table_texts.h"
#include "table/table.h"

using namespace tallowick;
using namespace tallowick::app;

namespace {

// A heads-up table with seat 0 on the button (the small blind, first to act before the flop).
Table heads_up(Chips mine, Chips theirs = 1000)
{
    Table table({ mine, theirs }, 5, 10, 3);
    table.set_seat_name(1, "阿岚");
    table.start_hand(0);
    return table;
}

} // namespace

class TableTextsTest : public QObject {
    Q_OBJECT

private slots:
    void buttons_say_what_pressing_them_does_data()
    {
        QTest::addColumn<qint64>("stack");
        QTest::addColumn<bool>("to_flop");
        QTest::addColumn<QString>("check_call");
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("all_in");
        QTest::newRow("deep, facing the blind") << qint64(1000) << false << "跟注\n5"
                                                << "加注\n最少到 20"
                                                << "全押 995";
        QTest::newRow("no bet yet after the flop") << qint64(1000) << true << "过牌"
                                                   << "下注\n最少 10"
                                                   << "全押 990";
        QTest::newRow("too short for a full raise") << qint64(17) << false << "跟注\n5"
                                                    << "全押\n17"
                                                    << "全押 12";
        QTest::newRow("calling puts it all in") << qint64(8) << false << "跟注全押\n3"
                                                << "加注"
                                                << "全押 3";
    }
    void buttons_say_what_pressing_them_does()
    {
        QFETCH(qint64, stack);
        QFETCH(bool, to_flop);
        QFETCH(QString, check_call);
        QFETCH(QString, opener);
        QFETCH(QString, all_in);
        Table table = heads_up(stack);
        if (to_flop) {
            QVERIFY(table.act(0, "call").empty());
            QVERIFY(table.act(1, "check").empty());
            QVERIFY(table.act(1, "check").empty());
        }
        QCOMPARE(table.actor(), 0);
        const Controls c = controls_for(table.view_for(0), false, false, false, false);
        QVERIFY(c.active && c.fold_enabled && c.check_call_enabled);
        QCOMPARE(QString::fromStdString(c.check_call_text), check_call);
        QCOMPARE(QString::fromStdString(c.opener_text), opener);
        QCOMPARE(QString::fromStdString(c.all_in_text), all_in);
        QVERIFY(c.actions_visible && !c.next_visible);
    }

    void the_turn_label_counts_the_hands_waiting_to_be_stored()
    {
        QCOMPARE(QString::fromStdString(unsaved_hands_text(2)),
            QStringLiteral("\n2 手牌局等待保存 · 存储空间恢复后自动补存"));
    }

    void nothing_is_pressable_while_blocked()
    {
        const Table table = heads_up(1000);
        const View view = table.view_for(0);
        // Paused, or a modal other than the bet sheet on top.
        for (const auto& [paused, modal, bet_on_top] :
            { std::tuple { true, false, false }, std::tuple { false, true, false } }) {
            const Controls c = controls_for(view, paused, modal, bet_on_top, true);
            QVERIFY(!c.active && !c.fold_enabled && !c.raise_enabled && !c.all_in_enabled);
        }
        // The bet sheet is the one modal under which the actions stay enabled.
        const Controls sheet = controls_for(view, false, true, true, true);
        QVERIFY(sheet.raise_enabled && sheet.all_in_enabled && !sheet.coach_enabled);
    }

    void a_finished_hand_offers_the_next_or_a_refill()
    {
        Table table = heads_up(1000);
        QVERIFY(table.act(0, "fold").empty());
        Controls c = controls_for(table.view_for(0), false, false, false, true);
        QVERIFY(c.next_visible && c.next_enabled && !c.actions_visible);
        QCOMPARE(QString::fromStdString(c.next_text), QStringLiteral("下一手 · 保留筹码"));
        QVERIFY(!controls_for(table.view_for(0), true, false, false, true).next_enabled);
        QCOMPARE(QString::fromStdString(explanation_text(table.view_for(0), true, true)),
            QStringLiteral("只剩一位玩家未弃牌，无需摊牌即可赢得底池。无人跟注的多余投入已退回。"));

        // Both all in for the same amount: whoever loses is out, and either way the table ends.
        Table busted = heads_up(10, 10);
        QVERIFY(busted.act(0, "call").empty());
        const View end = busted.view_for(0);
        QCOMPARE(end.phase, Phase::Complete);
        QCOMPARE(end.result->pots.front().winners.size(), std::size_t { 1 });
        QVERIFY(needs_refill(end));
        QCOMPARE(QString::fromStdString(controls_for(end, false, false, false, true).next_text),
            QStringLiteral("补码重开本桌"));
    }

    void the_turn_label_names_the_latest_opponent_action_of_the_street()
    {
        Table table = heads_up(1000);
        QCOMPARE(QString::fromStdString(last_opponent_action(table.view_for(0), false)), QString());
        QVERIFY(table.act(0, "raise", 30).empty());
        QVERIFY(table.act(1, "raise", 90).empty());
        QCOMPARE(QString::fromStdString(last_opponent_action(table.view_for(0), false)),
            QStringLiteral("阿岚 加注到 90，"));
        QCOMPARE(QString::fromStdString(last_opponent_action(table.view_for(0), true)),
            QStringLiteral("阿岚 加注到 9 BB，"));
        QVERIFY(table.act(0, "call").empty());
        // A new street starts the search afresh; the other seat acts first after the flop.
        QCOMPARE(QString::fromStdString(last_opponent_action(table.view_for(1), false)), QString());
        QVERIFY(table.act(1, "check").empty());
        QCOMPARE(QString::fromStdString(last_opponent_action(table.view_for(0), false)),
            QStringLiteral("阿岚 过牌，"));
        QCOMPARE(QString::fromStdString(explanation_text(table.view_for(0), true, false)).left(7),
            QStringLiteral("可以免费过牌。"));
    }

    void the_log_starts_with_the_hand_identifier()
    {
        Table table = heads_up(1000);
        const QString log = QString::fromStdString(log_text(table.view_for(0), "abc123", false));
        QVERIFY(log.startsWith(QStringLiteral("牌局 ID  abc123\n\n第 1 手 · 你 为庄家")));
        QVERIFY(log.contains(QStringLiteral("阿岚 下盲注 10")));
    }
};

QTEST_APPLESS_MAIN(TableTextsTest)
#include "table_texts_test.moc"
