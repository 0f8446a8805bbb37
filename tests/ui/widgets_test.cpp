// The painted table widgets: cards, money displays, avatars, badges and the motion layer.
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include "ui/card_view.h"
#include "ui/money_display.h"
#include "ui/seat_avatar.h"
#include "ui/style.h"
#include "ui/table_motion.h"
#include "ui_test_support.h"

using namespace tallowick::ui;

class WidgetsTest : public QObject {
    Q_OBJECT

private:
    QQmlEngine engine_;

private slots:
    void initTestCase() { tallowick::test::prepare_engine(engine_); }

    void card_inks()
    {
        // Cards 13..51: hearts 13.., diamonds 26.., clubs 39..
        QCOMPARE(CardView::ink(0, false), QColor(0x20, 0x34, 0x47));
        QCOMPARE(CardView::ink(13, false), QColor(0xb6, 0x3e, 0x50));
        QCOMPARE(CardView::ink(26, false), QColor(0xb6, 0x3e, 0x50));
        QCOMPARE(CardView::ink(39, false), QColor(0x20, 0x34, 0x47));
        QCOMPARE(CardView::ink(26, true), QColor(0x20, 0x62, 0xa3));
        QCOMPARE(CardView::ink(39, true), QColor(0x16, 0x70, 0x4d));
        QCOMPARE(CardView::ink(-1, true), Style::instance()->GOLD);
        QCOMPARE(CardView::rank_text(8), QStringLiteral("10"));
        QCOMPARE(CardView::suit_text(51), QStringLiteral("♣"));
    }

    void card_layout_switches_at_46_px()
    {
        CardView card;
        card.setSize(QSizeF(44, 60));
        QVERIFY(card.small());
        card.setSize(QSizeF(46, 64));
        QVERIFY(!card.small());
    }

    void reveal_runs_only_for_a_new_face_on_screen()
    {
        auto scene = tallowick::test::make_scene(engine_,
            QStringLiteral("import QtQuick\nimport Tallowick\nItem { CardView { objectName: 'c'; "
                           "width: 52; height: 74 } }\n"),
            QSize(100, 100));
        auto* card = scene.root->findChild<CardView*>(QStringLiteral("c"));
        QVERIFY(card);
        Style::instance()->set_motion(true);
        card->set_card(-1);
        QCOMPARE(card->reveal(), 1.0); // face down never animates
        card->set_card(12);
        QVERIFY(card->reveal() < 1.0); // a new face rises into place
        card->set_card(12);
        QCOMPARE(card->reveal(), 1.0); // the same id cuts it short and does not restart
        card->set_card(-2);
        QCOMPARE(card->reveal(), 1.0);
        card->set_card(20, false, false);
        QCOMPARE(card->reveal(), 1.0);
        card->set_motion(false);
        card->set_card(30);
        QCOMPARE(card->reveal(), 1.0);
    }

    void grouped_numbers_data()
    {
        QTest::addColumn<qint64>("chips");
        QTest::addColumn<bool>("use_bb");
        QTest::addColumn<QString>("number");
        QTest::newRow("999") << qint64(999) << false << QStringLiteral("999");
        QTest::newRow("1000") << qint64(1000) << false << QStringLiteral("1,000");
        QTest::newRow("million") << qint64(1000000) << false << QStringLiteral("1,000,000");
        QTest::newRow("100 BB") << qint64(1000) << true << QStringLiteral("100");
        QTest::newRow("100.5 BB") << qint64(1005) << true << QStringLiteral("100.5");
        QTest::newRow("1,000.5 BB") << qint64(10005) << true << QStringLiteral("1,000.5");
    }
    void grouped_numbers()
    {
        QFETCH(qint64, chips);
        QFETCH(bool, use_bb);
        QFETCH(QString, number);
        QCOMPARE(MoneyDisplay::grouped_number(chips, 10, use_bb), number);
    }

    void money_display_roles()
    {
        MoneyDisplay money;
        money.configure(QStringLiteral("stack"), 21);
        money.setSize(QSizeF(54, 44));
        money.set_amount(1000, 10, false);
        QCOMPARE(money.unit_text(), QStringLiteral("筹码"));
        QCOMPARE(money.hover_text(), QStringLiteral("剩余筹码 1,000"));
        money.set_amount(123456789, 10, false);
        QVERIFY(money.fitted_size() < 21);
        QCOMPARE(money.fitted_size(), 12); // never below 12, even when it cannot fit

        money.configure(QStringLiteral("pot"), 30);
        money.setSize(QSizeF(248, 60));
        money.set_caption(QStringLiteral("已分配"));
        money.set_amount(250, 10, true);
        QCOMPARE(money.unit_text(), QStringLiteral("BB"));
        QCOMPARE(money.hover_text(), QStringLiteral("已分配 25 BB"));
        QCOMPARE(money.implicitHeight(), 60.0);
        QVERIFY(money.content_rect().width() < 248);
        QCOMPARE(money.content_rect().top(), 20.0);

        money.configure(QStringLiteral("wager"), 19);
        QCOMPARE(money.implicitHeight(), 28.0);
        QCOMPARE(money.hover_text(), QStringLiteral("本轮投入 25 BB"));
    }

    void avatars_follow_the_seat_slot()
    {
        QCOMPARE(SeatAvatar::slug(1), QStringLiteral("xiaoxia"));
        QCOMPARE(SeatAvatar::slug(8), QStringLiteral("xingye"));
        QCOMPARE(SeatAvatar::slug(9), QStringLiteral("xiaoxia"));
        QCOMPARE(SeatAvatar::accent_of(9), QColor(0xf2, 0x8c, 0x6b));
        SeatAvatar avatar;
        QSignalSpy changed(&avatar, &SeatAvatar::changed);
        avatar.setup(3, QStringLiteral("米洛"));
        QCOMPARE(avatar.initial(), QStringLiteral("米"));
        avatar.setup(3, QStringLiteral("星星"));
        QCOMPARE(avatar.initial(), QStringLiteral("星"));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(avatar.accent(), QColor(0xa0, 0x8b, 0xd8)); // still slot 2's accent
        QVERIFY(avatar.has_portrait()); // the slot's picture ships with the app
    }

    void badge_font_sizes()
    {
        SeatBadge badge;
        badge.setSize(QSizeF(26, 26));
        badge.set_text(QStringLiteral("D"));
        QCOMPARE(badge.font_size(), 12); // radius 11 × 1.12
        badge.set_text(QStringLiteral("BB"));
        QCOMPARE(badge.font_size(), 10); // radius 11 × 0.8, at least 10
    }

    void deal_flights_hide_targets_until_they_land()
    {
        QQuickItem root;
        root.setSize(QSizeF(540, 960));
        TableMotion motion(&root);
        motion.setSize(root.size());
        QQuickItem origin(&root);
        origin.setSize(QSizeF(100, 80));
        std::vector<std::unique_ptr<CardView>> targets;
        for (int k = 0; k < 12; ++k) {
            targets.push_back(std::make_unique<CardView>(&root));
            targets.back()->setPosition(QPointF(20 * k, 500));
            targets.back()->setSize(QSizeF(26, 38));
            motion.deal(&origin, targets.back().get(), 0.05 * k);
        }
        QCOMPARE(motion.pending_count(), 12);
        QVERIFY(motion.running());
        for (const auto& t : targets)
            QVERIFY(t->waiting());
        motion.advance(0.18); // the first lands exactly at its duration
        QVERIFY(!targets[0]->waiting());
        QVERIFY(targets[1]->waiting());
        motion.advance(0.049);
        QVERIFY(targets[1]->waiting());
        motion.advance(0.002);
        QVERIFY(!targets[1]->waiting());
        QVERIFY(targets[11]->waiting());
        QVERIFY(!motion.flying_cards().empty());

        motion.clear();
        QCOMPARE(motion.flight_count(), 0);
        QVERIFY(motion.flying_cards().empty());
        for (const auto& t : targets)
            QVERIFY(!t->waiting());
        QVERIFY(!motion.running());
    }

    void segmented_picker_selection()
    {
        auto scene = tallowick::test::make_scene(engine_,
            QStringLiteral("import QtQuick\nimport Tallowick\nItem { SegmentedPicker { "
                           "objectName: 'picker'; width: 300 } }\n"),
            QSize(320, 60));
        QObject* picker = scene.root->findChild<QObject*>(QStringLiteral("picker"));
        QVERIFY(picker);
        QSignalSpy selected(picker, SIGNAL(item_selected(int)));
        for (const char* text : { "小", "标准", "大" })
            QMetaObject::invokeMethod(picker, "add_item", Q_ARG(QVariant, QString::fromUtf8(text)));
        QCOMPARE(picker->property("current").toInt(), 0); // the first item, silently
        QMetaObject::invokeMethod(picker, "select", Q_ARG(QVariant, 7));
        QCOMPARE(picker->property("current").toInt(), 2); // clamped
        QCOMPARE(selected.count(), 0);
        QVariant text;
        QMetaObject::invokeMethod(
            picker, "get_item_text", Q_RETURN_ARG(QVariant, text), Q_ARG(QVariant, 1));
        QCOMPARE(text.toString(), QStringLiteral("标准"));

        // A tap on another item selects it and tells; a tap on the chosen one says nothing.
        tallowick::test::grab(*scene.window); // lets the row place its new buttons
        QTest::mouseClick(scene.window.get(), Qt::LeftButton, {}, QPoint(50, 24));
        QCOMPARE(picker->property("current").toInt(), 0);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.at(0).at(0).toInt(), 0);
        QTest::mouseClick(scene.window.get(), Qt::LeftButton, {}, QPoint(60, 30), 600);
        QCOMPARE(selected.count(), 1);
    }

    void paused_actor_is_steady_and_idle()
    {
        QQuickItem root;
        TableMotion motion(&root);
        QQuickItem panel(&root);
        motion.set_actor(&panel, true);
        QCOMPARE(motion.actor_opacity(), 0.6);
        QVERIFY(!motion.running());
        motion.set_actor(&panel, false);
        QVERIFY(motion.running());
        QCOMPARE(motion.actor_opacity(), 0.35); // breath restarts at phase 0
        motion.advance(0.6);
        QCOMPARE(motion.actor_opacity(), 1.0);
        motion.set_actor(nullptr, false);
        QVERIFY(!motion.running());
    }
};

QTEST_MAIN(WidgetsTest)
#include "widgets_test.moc"
