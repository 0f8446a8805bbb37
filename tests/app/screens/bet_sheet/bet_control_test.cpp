// The bet control on views of real heads-up hands with blinds 5/10: which decision a selection
// belongs to, every way of choosing an amount, and what the amount controls show.
#include <QTest>
#include <cmath>

#include "app/screens/bet_sheet/bet_control.h"
#include "table/table.h"

using tallowick::Chips;
using tallowick::Phase;
using tallowick::Table;
using tallowick::View;
using tallowick::app::BetControl;

namespace {

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

// A heads-up table with a fixed shuffle, its first hand dealt with `button` on the button. The
// button posts the small blind and acts first before the flop, last after it.
Table dealt(Chips stack0, Chips stack1, int button)
{
    Table table({ stack0, stack1 }, 5, 10, 7);
    table.start_hand(button);
    return table;
}

// The spots the tests play to, each with seat 0 to act:
// "preflop": seat 0 on the button facing the big blind (pot 15, to call 5, 20..1000);
// "flop": first to act on the flop after a limped pot (pot 20, no bet, 10..990);
// "flop bet": facing a bet of 20 on that flop (pot 40, to call 20, 40..990);
// "short": on the button with 30 chips (20..30); "all-in only": with 15 chips (15 only).
Table spot(const QString& name)
{
    if (name == "short")
        return dealt(30, 1000, 0);
    if (name == "all-in only")
        return dealt(15, 1000, 0);
    if (name == "preflop")
        return dealt(1000, 1000, 0);
    Table table = dealt(1000, 1000, 1);
    table.act(1, "call");
    table.act(0, "check");
    if (name == "flop bet") {
        table.act(0, "check");
        table.act(1, "raise", 20);
    }
    return table;
}

#define ACT(table, ...) QCOMPARE(q((table).act(__VA_ARGS__)), QString())

} // namespace

class BetControlTest : public QObject {
    Q_OBJECT

private slots:
    void decision_key_names_hand_phase_bet_and_stack()
    {
        QCOMPARE(q(BetControl::decision_key_of(spot("preflop").view_for(0))),
            QStringLiteral("1:preflop:10:995"));
        QCOMPARE(q(BetControl::decision_key_of(spot("flop bet").view_for(0))),
            QStringLiteral("1:flop:20:990"));
    }

    void selection_belongs_to_one_decision()
    {
        Table table = dealt(1000, 1000, 1);
        BetControl bet;
        QCOMPARE(bet.selected_raise(), Chips(20));
        ACT(table, 1, "raise", 30);
        bet.sync(table.view_for(0));
        QCOMPARE(bet.selected_raise(), Chips(50));
        QCOMPARE(q(bet.decision_key()), QStringLiteral("1:preflop:30:990"));

        bet.set_target(100);
        bet.sync(table.view_for(0));
        QCOMPARE(bet.selected_raise(), Chips(100));
        bet.set_use_bb(true);
        bet.sync(table.view_for(0));
        QCOMPARE(bet.selected_raise(), Chips(100));
        QCOMPARE(q(bet.state().field_text), QStringLiteral("10.0 BB"));
        bet.set_use_bb(false);

        ACT(table, 0, "call");
        bet.sync(table.view_for(0));
        QCOMPARE(bet.selected_raise(), Chips(10)); // a new street

        bet.set_target(70);
        ACT(table, 0, "check");
        bet.sync(table.view_for(0));
        QVERIFY(!bet.state().available);
        ACT(table, 1, "raise", 25);
        bet.sync(table.view_for(0));
        QCOMPARE(bet.selected_raise(), Chips(50)); // the opponent's bet set a new minimum

        bet.set_target(80);
        bet.clear_key();
        bet.sync(table.view_for(0));
        QCOMPARE(bet.selected_raise(), Chips(50));
    }

    void typed_amount_data()
    {
        QTest::addColumn<bool>("use_bb");
        QTest::addColumn<double>("typed");
        QTest::addColumn<Chips>("selected");
        QTest::addColumn<bool>("adjusted");
        QTest::newRow("3 big blinds") << true << 3.0 << Chips(30) << false;
        QTest::newRow("2.5 big blinds") << true << 2.5 << Chips(25) << false;
        QTest::newRow("chips are the total") << false << 30.0 << Chips(30) << false;
        QTest::newRow("3 chips lift to the minimum") << false << 3.0 << Chips(20) << true;
        QTest::newRow("1 big blind lifts to the minimum") << true << 1.0 << Chips(20) << true;
        QTest::newRow("above the stack") << false << 5000.0 << Chips(1000) << true;
        QTest::newRow("far above the stack") << true << 1e300 << Chips(1000) << true;
        QTest::newRow("not a number") << true << std::nan("") << Chips(20) << false;
    }
    void typed_amount()
    {
        QFETCH(bool, use_bb);
        QFETCH(double, typed);
        QFETCH(Chips, selected);
        QFETCH(bool, adjusted);
        BetControl bet;
        bet.set_use_bb(use_bb);
        bet.sync(spot("preflop").view_for(0));
        bet.amount_changed(typed);
        QCOMPARE(bet.selected_raise(), selected);
        QCOMPARE(bet.state().field_value, double(selected) / (use_bb ? 10.0 : 1.0));
        QCOMPARE(bet.state().slider_value, selected);
        QCOMPARE(q(bet.state().note).endsWith(BetControl::ADJUSTED), adjusted);
    }

    // Each keystroke: a typed value inside the range is selected as shown; any other leaves the
    // button disabled with the range in the note, the slider at the nearest legal total.
    void typing_previews_data()
    {
        QTest::addColumn<QString>("spot");
        QTest::addColumn<bool>("use_bb");
        QTest::addColumn<double>("typed");
        QTest::addColumn<bool>("submittable");
        QTest::addColumn<QString>("raise_text");
        QTest::addColumn<Chips>("slider");
        QTest::addColumn<QString>("note");
        QTest::newRow("6 on the way to 60") << "preflop" << false << 6.0 << false << "加注到 6"
                                            << Chips(20) << "请输入 20 筹码到 1,000 筹码之间的金额";
        QTest::newRow("60") << "preflop" << false << 60.0 << true << "加注到 60" << Chips(60)
                            << "本次再投入 55 筹码";
        QTest::newRow("6 big blinds") << "preflop" << true << 6.0 << true << "加注到 6 BB"
                                      << Chips(60) << "本次再投入 5.5 BB";
        QTest::newRow("above the stack") << "preflop" << false << 2000.0 << false << "加注到 2,000"
                                         << Chips(1000) << "请输入 20 筹码到 1,000 筹码之间的金额";
        QTest::newRow("first bet") << "flop" << false << 30.0 << true << "下注 30" << Chips(30)
                                   << "本次再投入 30 筹码 · 约底池的 150%";
        QTest::newRow("not a number") << "flop" << false << std::nan("") << false << "下注"
                                      << Chips(10) << "请输入 10 筹码到 990 筹码之间的金额";
        QTest::newRow("only all in") << "all-in only" << false << 14.0 << false << "加注到 14"
                                     << Chips(15) << "本次只能全押到 15 筹码";
    }
    void typing_previews()
    {
        QFETCH(QString, spot);
        QFETCH(bool, use_bb);
        QFETCH(double, typed);
        QFETCH(bool, submittable);
        QFETCH(QString, raise_text);
        QFETCH(Chips, slider);
        QFETCH(QString, note);
        BetControl bet;
        bet.set_use_bb(use_bb);
        bet.sync(::spot(spot).view_for(0));
        bet.preview(std::isnan(typed) ? std::nullopt : std::optional<double>(typed));
        QCOMPARE(bet.state().submittable, submittable);
        QCOMPARE(q(bet.state().raise_text), raise_text);
        QCOMPARE(bet.state().slider_value, slider);
        QCOMPARE(q(bet.state().note), note);
        if (submittable)
            QCOMPARE(bet.state().slider_value, bet.selected_raise());
    }

    // The slider moves in whole big blinds, and reaches the minimum and the all-in total at its
    // ends even when they are not whole big blinds.
    void slider_steps_data()
    {
        QTest::addColumn<QString>("spot");
        QTest::addColumn<Chips>("position");
        QTest::addColumn<Chips>("selected");
        QTest::newRow("rounds to 40") << "preflop" << Chips(37) << Chips(40);
        QTest::newRow("rounds down to 40") << "preflop" << Chips(44) << Chips(40);
        QTest::newRow("start") << "preflop" << Chips(20) << Chips(20);
        QTest::newRow("all in") << "flop" << Chips(990) << Chips(990);
        QTest::newRow("near all in") << "flop" << Chips(987) << Chips(990);
        QTest::newRow("short stack end") << "short" << Chips(29) << Chips(30);
        QTest::newRow("short stack minimum") << "short" << Chips(22) << Chips(20);
    }
    void slider_steps()
    {
        QFETCH(QString, spot);
        QFETCH(Chips, position);
        QFETCH(Chips, selected);
        BetControl bet;
        bet.sync(::spot(spot).view_for(0));
        bet.slide(position);
        QCOMPARE(bet.selected_raise(), selected);
        QVERIFY(!q(bet.state().note).endsWith(BetControl::ADJUSTED));
    }

    void a_quick_size_stays_chosen_until_the_amount_changes()
    {
        BetControl bet;
        bet.set_use_bb(true);
        bet.sync(spot("preflop").view_for(0));
        QCOMPARE(bet.state().quick_selected, -1);
        bet.quick(2);
        QCOMPARE(bet.state().quick_selected, 2);
        bet.sync(spot("preflop").view_for(0));
        QCOMPARE(bet.state().quick_selected, 2);
        bet.set_target(30);
        QCOMPARE(bet.state().quick_selected, 2);
        bet.adjust_bb(+1);
        QCOMPARE(bet.state().quick_selected, -1);
        bet.quick(0);
        QCOMPARE(bet.state().quick_selected, 0);
        bet.preview(3.0);
        QCOMPARE(bet.state().quick_selected, -1);
    }

    void quick_sizes_data()
    {
        QTest::addColumn<QString>("spot");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("label");
        QTest::addColumn<Chips>("selected");
        QTest::addColumn<QString>("note");
        QTest::newRow("minimum") << "preflop" << 0 << "最小" << Chips(20) << "本次再投入 15 筹码";
        QTest::newRow("2.5 BB") << "preflop" << 1 << "2.5 BB" << Chips(25) << "本次再投入 20 筹码";
        QTest::newRow("3 BB") << "preflop" << 2 << "3 BB" << Chips(30) << "本次再投入 25 筹码";
        QTest::newRow("4 BB") << "preflop" << 3 << "4 BB" << Chips(40) << "本次再投入 35 筹码";
        QTest::newRow("4 BB above the stack")
            << "short" << 3 << "4 BB" << Chips(30) << "本次再投入 25 筹码 · 已调整至合法范围";
        QTest::newRow("third pot below the minimum")
            << "flop" << 0 << "⅓ 池" << Chips(10)
            << "本次再投入 10 筹码 · 约底池的 50% · 已调整至合法范围";
        QTest::newRow("half pot") << "flop" << 1 << "½ 池" << Chips(10)
                                  << "本次再投入 10 筹码 · 约底池的 50%";
        QTest::newRow("two thirds pot")
            << "flop" << 2 << "⅔ 池" << Chips(13) << "本次再投入 13 筹码 · 约底池的 65%";
        QTest::newRow("pot") << "flop" << 3 << "满池" << Chips(20)
                             << "本次再投入 20 筹码 · 约底池的 100%";
        QTest::newRow("third pot facing a bet")
            << "flop bet" << 0 << "⅓ 池" << Chips(40) << "本次再投入 40 筹码 · 约底池的 33%";
        QTest::newRow("two thirds pot facing a bet")
            << "flop bet" << 2 << "⅔ 池" << Chips(60) << "本次再投入 60 筹码 · 约底池的 67%";
        QTest::newRow("pot facing a bet")
            << "flop bet" << 3 << "满池" << Chips(80) << "本次再投入 80 筹码 · 约底池的 100%";
    }
    void quick_sizes()
    {
        QFETCH(QString, spot);
        QFETCH(int, index);
        QFETCH(QString, label);
        QFETCH(Chips, selected);
        QFETCH(QString, note);
        const View view = ::spot(spot).view_for(0);
        QCOMPARE(q(BetControl::quick_sizes(view.phase).at(std::size_t(index)).label), label);
        BetControl bet;
        bet.sync(view);
        bet.set_target(500);
        for (int press = 0; press < 2; ++press) {
            bet.quick(index);
            QCOMPARE(bet.selected_raise(), selected);
            QCOMPARE(q(bet.state().note), note);
        }
    }

    void quick_sizes_follow_the_street()
    {
        for (Phase phase : { Phase::Flop, Phase::Turn, Phase::River })
            QCOMPARE(BetControl::quick_sizes(phase).front().kind, BetControl::Quick::Pot);
        QCOMPARE(BetControl::quick_sizes(Phase::Preflop).front().kind, BetControl::Quick::Minimum);
        BetControl bet;
        bet.sync(spot("preflop").view_for(0));
        bet.quick(4);
        bet.quick(-1);
        QCOMPARE(bet.selected_raise(), Chips(20));
        QCOMPARE(q(bet.state().note), QStringLiteral("本次再投入 15 筹码"));
    }

    void steps_of_one_big_blind()
    {
        BetControl bet;
        bet.sync(spot("preflop").view_for(0));
        bet.adjust_bb(+1);
        bet.adjust_bb(+1);
        QCOMPARE(bet.selected_raise(), Chips(40));
        bet.adjust_bb(-1);
        bet.adjust_bb(-1);
        QCOMPARE(bet.selected_raise(), Chips(20));
        QVERIFY(!q(bet.state().note).endsWith(BetControl::ADJUSTED));
        bet.adjust_bb(-1);
        QCOMPARE(bet.selected_raise(), Chips(20));
        QVERIFY(q(bet.state().note).endsWith(BetControl::ADJUSTED));
    }

    void amount_controls_data()
    {
        QTest::addColumn<QString>("spot");
        QTest::addColumn<bool>("use_bb");
        QTest::addColumn<QString>("raise_text");
        QTest::addColumn<QString>("field_text");
        QTest::addColumn<QString>("note");
        QTest::addColumn<double>("field_min");
        QTest::addColumn<double>("field_max");
        QTest::addColumn<double>("field_step");
        QTest::addColumn<Chips>("slider_min");
        QTest::addColumn<Chips>("slider_max");
        QTest::newRow("raise in chips")
            << "preflop" << false << "加注到 20"
            << "20"
            << "本次再投入 15 筹码" << 20.0 << 1000.0 << 1.0 << Chips(20) << Chips(1000);
        QTest::newRow("raise in big blinds")
            << "preflop" << true << "加注到 2 BB"
            << "2.0 BB"
            << "本次再投入 1.5 BB" << 2.0 << 100.0 << 0.1 << Chips(20) << Chips(1000);
        QTest::newRow("bet in chips") << "flop" << false << "下注 10"
                                      << "10"
                                      << "本次再投入 10 筹码 · 约底池的 50%" << 10.0 << 990.0 << 1.0
                                      << Chips(10) << Chips(990);
        QTest::newRow("bet in big blinds")
            << "flop" << true << "下注 1 BB"
            << "1.0 BB"
            << "本次再投入 1 BB · 约底池的 50%" << 1.0 << 99.0 << 0.1 << Chips(10) << Chips(990);
        QTest::newRow("raise facing a bet") << "flop bet" << false << "加注到 40"
                                            << "40"
                                            << "本次再投入 40 筹码 · 约底池的 33%" << 40.0 << 990.0
                                            << 1.0 << Chips(40) << Chips(990);
        QTest::newRow("all-in only in chips") << "all-in only" << false << "加注到 15"
                                              << "15"
                                              << "筹码不足最小加注，仅可全押到 15 筹码" << 15.0
                                              << 15.0 << 1.0 << Chips(15) << Chips(15);
        QTest::newRow("all-in only in big blinds")
            << "all-in only" << true << "加注到 1.5 BB"
            << "1.5 BB"
            << "筹码不足最小加注，仅可全押到 1.5 BB" << 1.5 << 1.5 << 0.1 << Chips(15) << Chips(15);
    }
    void amount_controls()
    {
        QFETCH(QString, spot);
        QFETCH(bool, use_bb);
        QFETCH(QString, raise_text);
        QFETCH(QString, field_text);
        QFETCH(QString, note);
        QFETCH(double, field_min);
        QFETCH(double, field_max);
        QFETCH(double, field_step);
        QFETCH(Chips, slider_min);
        QFETCH(Chips, slider_max);
        BetControl bet;
        bet.sync(::spot(spot).view_for(0));
        bet.set_use_bb(use_bb);
        const auto& s = bet.state();
        QVERIFY(s.available);
        QVERIFY(s.editable);
        QCOMPARE(q(s.raise_text), raise_text);
        QCOMPARE(q(s.field_text), field_text);
        QCOMPARE(q(s.note), note);
        QCOMPARE(s.field_min, field_min);
        QCOMPARE(s.field_max, field_max);
        QCOMPARE(s.field_step, field_step);
        QCOMPARE(s.field_value, field_min);
        QCOMPARE(s.slider_min, slider_min);
        QCOMPARE(s.slider_max, slider_max);
        QCOMPARE(s.slider_value, slider_min);
        QCOMPARE(q(s.suffix), use_bb ? QStringLiteral("BB") : QString());
        QCOMPARE(s.decimal_keyboard, use_bb);
    }

    void all_in_only_keeps_its_note_on_the_slider()
    {
        BetControl bet;
        bet.sync(spot("all-in only").view_for(0));
        bet.set_target(15);
        QCOMPARE(q(bet.state().note), QStringLiteral("筹码不足最小加注，仅可全押到 15 筹码"));
        bet.set_target(200);
        QCOMPARE(bet.selected_raise(), Chips(15));
        QCOMPARE(q(bet.state().note),
            QStringLiteral("筹码不足最小加注，仅可全押到 15 筹码 · 已调整至合法范围"));
    }

    void raising_not_legal_chooses_nothing()
    {
        Table table = dealt(1000, 50, 1);
        ACT(table, 1, "all_in");
        BetControl bet;
        bet.sync(table.view_for(0));
        QCOMPARE(bet.selected_raise(), Chips(0));
        const auto& s = bet.state();
        QVERIFY(s.available);
        QVERIFY(!s.editable);
        QCOMPARE(q(s.raise_text), QStringLiteral("不可加注"));
        QCOMPARE(q(s.note), QStringLiteral("当前不可加注；请跟注、过牌或弃牌。"));
        bet.quick(0);
        bet.quick_bb(3);
        bet.quick_pot(1);
        bet.adjust_bb(1);
        bet.set_target(300);
        bet.amount_changed(300);
        QCOMPARE(bet.selected_raise(), Chips(0));
        QCOMPARE(q(bet.state().note), QStringLiteral("当前不可加注；请跟注、过牌或弃牌。"));
    }

    void without_the_turn_nothing_changes()
    {
        Table table = spot("preflop");
        BetControl bet;
        bet.sync(table.view_for(0));
        bet.set_target(60);
        ACT(table, 0, "call");
        bet.sync(table.view_for(0)); // the big blind is to act
        for (int pass = 0; pass < 2; ++pass) {
            QVERIFY(!bet.state().available);
            QVERIFY(!bet.state().editable);
            QCOMPARE(q(bet.state().note), QString::fromUtf8(BetControl::WAITING));
            bet.quick(1);
            bet.adjust_bb(1);
            bet.set_target(300);
            bet.amount_changed(300);
            bet.set_use_bb(true);
            QCOMPARE(bet.selected_raise(), Chips(60));
            bet.set_use_bb(false);
            bet.clear();
        }
    }
};

QTEST_APPLESS_MAIN(BetControlTest)
#include "bet_control_test.moc"
