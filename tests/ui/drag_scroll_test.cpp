// The drag-to-scroll container: the state machine on its own, then the real item with mouse
// events so that a drag never counts as a tap on a button inside it.
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include "ui/drag_scroll.h"
#include "ui/touch_scroll.h"
#include "ui_test_support.h"

using tallowick::ui::DragScroll;

class DragScrollTest : public QObject {
    Q_OBJECT

private slots:
    void dead_zone_data()
    {
        QTest::addColumn<double>("distance");
        QTest::addColumn<bool>("drags");
        QTest::newRow("11 px is a tap") << 11.0 << false;
        QTest::newRow("12 px drags") << 12.0 << true;
    }
    void dead_zone()
    {
        QFETCH(double, distance);
        QFETCH(bool, drags);
        DragScroll s;
        s.set_max_offset(1000);
        s.press(300, 0.0);
        QCOMPARE(s.move(300 - distance, 0.01), drags);
        QCOMPARE(s.dragging(), drags);
        QCOMPARE(s.can_activate(0.02), !drags);
    }

    void drag_scrolls_by_the_pointer_movement_and_clamps()
    {
        DragScroll s;
        s.set_max_offset(100);
        s.press(300, 0.0);
        s.move(280, 0.01); // starts the drag, no jump
        QCOMPARE(s.offset(), 0.0);
        s.move(250, 0.02);
        QCOMPARE(s.offset(), 30.0);
        s.move(100, 0.03);
        QCOMPARE(s.offset(), 100.0);
        s.move(400, 0.04);
        QCOMPARE(s.offset(), 0.0);
    }

    void fling_is_clamped_and_decays()
    {
        DragScroll s;
        s.set_max_offset(100000);
        s.reset(50000);
        s.press(500, 0.0);
        s.move(480, 0.001);
        s.move(380, 0.002); // 100 px in 1 ms: far above the clamp
        QCOMPARE(s.velocity(), DragScroll::MAX_FLING);
        s.release(0.003);
        QVERIFY(s.flinging());
        QVERIFY(s.tick(0.5));
        QCOMPARE(s.velocity(), DragScroll::MAX_FLING - DragScroll::DECAY * 0.5);
        // 2200 px/s decays to nothing in 2200 / 2800 s.
        while (s.tick(0.01)) { }
        QCOMPARE(s.velocity(), 0.0);
    }

    void wheel_stops_the_fling()
    {
        DragScroll s;
        s.set_max_offset(10000);
        s.reset(5000);
        s.press(500, 0.0);
        s.move(480, 0.01);
        s.move(460, 0.02);
        s.release(0.03);
        QVERIFY(s.flinging());
        s.wheel();
        QVERIFY(!s.flinging());
        QVERIFY(!s.tick(0.016));
    }

    void taps_are_refused_for_80_ms_after_a_drag()
    {
        DragScroll s;
        s.set_max_offset(1000);
        s.press(300, 0.0);
        s.move(280, 0.01);
        QVERIFY(!s.can_activate(0.01));
        s.release(1.0);
        QVERIFY(!s.can_activate(1.079));
        QVERIFY(s.can_activate(1.08));
    }

    void reset_stops_and_jumps()
    {
        DragScroll s;
        s.set_max_offset(500);
        s.press(300, 0.0);
        s.move(250, 0.01);
        s.reset(700);
        QVERIFY(!s.tracking());
        QVERIFY(!s.dragging());
        QCOMPARE(s.offset(), 500.0);
    }

    void item_keeps_a_drag_from_pressing_buttons()
    {
        QQmlEngine engine;
        tallowick::test::prepare_engine(engine);
        auto scene = tallowick::test::make_scene(engine,
            QStringLiteral("import QtQuick\nimport Tallowick\nItem {\n"
                           " property int taps: 0\n"
                           " TouchScroll { objectName: 'scroll'; width: 300; height: 400\n"
                           "  Column { Repeater { model: 20\n"
                           "   KitButton { width: 280; text: 'x'; scroller: parent.parent.parent;\n"
                           "    onClicked: taps++ } } } } }\n"),
            QSize(300, 400));
        QVERIFY(scene.root);
        auto* scroll = scene.root->findChild<tallowick::ui::TouchScroll*>(QStringLiteral("scroll"));
        QVERIFY(scroll);
        QVERIFY(scroll->content_height() > 400);
        QQuickWindow* w = scene.window.get();

        // Buttons are 50 px high; every press lands on a button's middle, and no two presses
        // land on the same spot (they would read as a double click).
        const auto press = [w](QPoint at) {
            QTest::mouseMove(w, at);
            QTest::mousePress(w, Qt::LeftButton, {}, at);
        };
        press(QPoint(250, 125));
        QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(250, 125));
        QCOMPARE(scene.root->property("taps").toInt(), 1);
        // A tap that moves 11 px still presses the button under it.
        press(QPoint(40, 230));
        QTest::mouseMove(w, QPoint(40, 219));
        QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(40, 219));
        QCOMPARE(scene.root->property("taps").toInt(), 2);
        QCOMPARE(scroll->offset(), 0.0);

        // A drag scrolls and the button it started on does not fire.
        press(QPoint(100, 330));
        for (int y = 318; y >= 230; y -= 8)
            QTest::mouseMove(w, QPoint(100, y), 16);
        QVERIFY(scroll->dragging());
        QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(100, 230));
        QCOMPARE(scene.root->property("taps").toInt(), 2);
        QVERIFY(scroll->offset() > 50);
        QVERIFY(!scroll->can_activate());

        scroll->reset_scroll(0);
        QCOMPARE(scroll->offset(), 0.0);
    }
};

QTEST_MAIN(DragScrollTest)
#include "drag_scroll_test.moc"
