// The platform wrapper (clipboard, safe area, on-screen keyboard) and the shared tooltip: its
// hover and long-press rules, where the bubble goes, and a rendered tooltip on the canvas.
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include "ui/platform.h"
#include "ui/table_model.h"
#include "ui/tips.h"
#include "ui_test_support.h"

using namespace tallowick::ui;

class PlatformTest : public QObject {
    Q_OBJECT

private:
    QQmlEngine engine_;

private slots:
    void initTestCase() { tallowick::test::prepare_engine(engine_); }

    void safe_insets_data()
    {
        QTest::addColumn<QRectF>("geometry");
        QTest::addColumn<QRectF>("available");
        QTest::addColumn<QMarginsF>("insets");
        // A phone with a 24 px status bar and a 48 px navigation bar.
        QTest::newRow("phone") << QRectF(0, 0, 412, 915) << QRectF(0, 24, 412, 843)
                               << QMarginsF(0, 24, 0, 48);
        // A landscape phone with the notch on the left.
        QTest::newRow("notch left")
            << QRectF(0, 0, 915, 412) << QRectF(32, 0, 883, 412) << QMarginsF(32, 0, 0, 0);
        // A second monitor placed right of the first, with a task bar at its bottom.
        QTest::newRow("offset screen")
            << QRectF(1920, 0, 1280, 1024) << QRectF(1920, 0, 1280, 984) << QMarginsF(0, 0, 0, 40);
        QTest::newRow("all free") << QRectF(0, 0, 540, 960) << QRectF(0, 0, 540, 960)
                                  << QMarginsF();
        QTest::newRow("available outside")
            << QRectF(0, 0, 540, 960) << QRectF(-10, -10, 560, 980) << QMarginsF();
        QTest::newRow("no screen") << QRectF() << QRectF() << QMarginsF();
    }
    void safe_insets()
    {
        QFETCH(QRectF, geometry);
        QFETCH(QRectF, available);
        QFETCH(QMarginsF, insets);
        QCOMPARE(tallowick::ui::safe_insets(geometry, available), insets);
    }

    void copies_to_the_system_clipboard()
    {
        Platform platform;
        QSignalSpy spy(&platform, &Platform::clipboard_changed);
        platform.copy(QStringLiteral("版本 1.0 · 诊断摘要"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("版本 1.0 · 诊断摘要"));
        QCOMPARE(platform.clipboard_text(), QStringLiteral("版本 1.0 · 诊断摘要"));
        QVERIFY(spy.count() >= 1);
    }

    void reads_the_screen_and_keyboard()
    {
        Platform platform;
        QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        QCOMPARE(platform.insets(),
            tallowick::ui::safe_insets(screen->geometry(), screen->availableGeometry()));
        QVERIFY(!Platform::mobile());
        // Offscreen there is no on-screen keyboard.
        QCOMPARE(platform.keyboard_height(), 0.0);
        QVERIFY(!platform.keyboard_visible());
        platform.hide_keyboard();
    }

    void platform_from_qml()
    {
        auto scene = tallowick::test::make_scene(engine_,
            QStringLiteral(
                "import QtQuick\nimport Tallowick\nItem {\n"
                " function copy(t) { Platform.copy(t); return Platform.clipboard_text }\n"
                " property real inset: Platform.mobile ? Platform.safe_top : "
                "Platform.keyboard_height\n"
                "}\n"),
            QSize(100, 100));
        QVERIFY(scene.root);
        QVariant result;
        QMetaObject::invokeMethod(scene.root, "copy", Q_RETURN_ARG(QVariant, result),
            Q_ARG(QVariant, QStringLiteral("已复制")));
        QCOMPARE(result.toString(), QStringLiteral("已复制"));
        QCOMPARE(scene.root->property("inset").toDouble(), 0.0);
    }

    void tip_position_data()
    {
        QTest::addColumn<QRectF>("target");
        QTest::addColumn<QPointF>("spot");
        // The bubble is 200 x 40 throughout.
        QTest::newRow("centred above") << QRectF(220, 400, 100, 48) << QPointF(170, 352);
        QTest::newRow("no room above: below") << QRectF(220, 20, 100, 48) << QPointF(170, 76);
        QTest::newRow("left edge") << QRectF(0, 400, 60, 48) << QPointF(8, 352);
        QTest::newRow("right edge") << QRectF(500, 400, 40, 48) << QPointF(332, 352);
        QTest::newRow("bottom corner") << QRectF(480, 900, 60, 60) << QPointF(332, 852);
    }
    void tip_position()
    {
        QFETCH(QRectF, target);
        QFETCH(QPointF, spot);
        QCOMPARE(tallowick::ui::tip_position(target, QSizeF(200, 40), QSizeF(540, 960)), spot);
    }

    void a_bubble_wider_than_the_area_keeps_its_left_margin()
    {
        QCOMPARE(
            tallowick::ui::tip_position(QRectF(10, 400, 20, 20), QSizeF(600, 40), QSizeF(540, 960)),
            QPointF(8, 352));
    }

    void hover_waits_then_shows_and_leave_hides()
    {
        Tips tips;
        QQuickItem a, b;
        QSignalSpy spy(&tips, &Tips::changed);
        tips.hover(&a, QStringLiteral("弃牌（快捷键 F）"));
        QVERIFY(!tips.shown());
        QTRY_VERIFY(tips.shown());
        QCOMPARE(tips.target(), &a);
        QCOMPARE(tips.text(), QStringLiteral("弃牌（快捷键 F）"));
        // Leaving another widget leaves this text alone; leaving this one hides it.
        tips.leave(&b);
        QVERIFY(tips.shown());
        tips.leave(&a);
        QVERIFY(!tips.shown());
        QVERIFY(spy.count() >= 2);
    }

    void passing_over_a_widget_shows_nothing()
    {
        Tips tips;
        QQuickItem a, b;
        tips.hover(&a, QStringLiteral("上一步"));
        tips.leave(&a);
        tips.hover(&b, QStringLiteral("下一步"));
        QTRY_VERIFY(tips.shown());
        QCOMPARE(tips.target(), &b);
        // A press on the widget hides its text; an empty text is never shown.
        tips.leave(&b);
        tips.hover(&a, QString());
        QTest::qWait(Tips::HOVER_DELAY_MS + 100);
        QVERIFY(!tips.shown());
    }

    void a_pressed_widget_stays_quiet_until_another_is_hovered()
    {
        Tips tips;
        QQuickItem a, b;
        tips.hover(&a, QStringLiteral("过牌或跟注（空格）"));
        tips.press(&a);
        // The button went disabled and came back under the resting pointer.
        tips.leave(&a);
        tips.hover(&a, QStringLiteral("过牌或跟注（空格）"));
        QTest::qWait(Tips::HOVER_DELAY_MS + 100);
        QVERIFY(!tips.shown());
        tips.hover(&b, QStringLiteral("弃牌（快捷键 F）"));
        tips.leave(&b);
        tips.hover(&a, QStringLiteral("过牌或跟注（空格）"));
        QTRY_VERIFY(tips.shown());
        QCOMPARE(tips.target(), &a);
    }

    void long_press_shows_at_once_and_lingers_after_release()
    {
        Tips tips;
        QQuickItem a, b;
        tips.hold(&a, QStringLiteral("减少 1 BB"));
        QVERIFY(tips.shown());
        // The finger leaving the widget and hover elsewhere do not take the text away.
        tips.leave(&a);
        tips.hover(&b, QStringLiteral("增加 1 BB"));
        QVERIFY(tips.shown());
        QCOMPARE(tips.target(), &a);
        tips.release(&a);
        QVERIFY(tips.shown());
        QTRY_VERIFY_WITH_TIMEOUT(!tips.shown(), Tips::LINGER_MS + 2000);
        // Afterwards hover works again.
        tips.hover(&b, QStringLiteral("增加 1 BB"));
        QTRY_VERIFY(tips.shown());
    }

    void a_deleted_target_hides_the_tip()
    {
        Tips tips;
        auto* item = new QQuickItem;
        tips.hold(item, QStringLiteral("全押"));
        QVERIFY(tips.shown());
        delete item;
        QVERIFY(!tips.shown());
        QCOMPARE(tips.target(), nullptr);
    }

    void renders_a_tooltip_on_the_canvas()
    {
        auto scene = tallowick::test::make_scene(engine_,
            QStringLiteral(
                "import QtQuick\nimport Tallowick\nItem {\n"
                " function show() { Tips.hold(fold, fold.tooltip); Tips.hold(seat, seat.tip) }\n"
                " function show_fold() { Tips.hold(fold, fold.tooltip) }\n"
                " Rectangle { anchors.fill: parent; color: UI.BACKGROUND }\n"
                " Row { x: 16; y: 880; spacing: 8\n"
                "  OutlineButton { id: fold; objectName: \"fold\"; text: \"弃牌\"; width: 120;"
                " tooltip: \"弃牌（快捷键 F）\" }\n"
                "  KitButton { text: \"过牌\"; width: 120 }\n"
                "  IconButton { glyph: \"more\"; text: \"更多\" } }\n"
                " Rectangle { id: seat; x: 380; y: 40; width: 150; height: 90; radius: 12;"
                " color: UI.PANEL\n"
                "  readonly property string tip: \"小夏 · 紧凶\\n剩余筹码 1,000 · 本轮投入 20\" }\n"
                " TipLayer {}\n"
                "}\n"),
            QSize(540, 960));
        QVERIFY(scene.root);
        auto* bubble = scene.root->findChild<QQuickItem*>(QStringLiteral("tip_bubble"));
        QVERIFY(bubble);
        QVERIFY(!bubble->isVisible());

        QMetaObject::invokeMethod(scene.root, "show");
        QVERIFY(bubble->isVisible());
        // The seat sits at the top: its two-line bubble goes below it and stays inside the
        // canvas on the right.
        QCOMPARE(bubble->y(), 40.0 + 90.0 + 8.0);
        QVERIFY(bubble->x() + bubble->width() <= 540 - 8);
        QVERIFY(bubble->height() > 50);
        QImage image = tallowick::test::grab(*scene.window);
        QVERIFY(!image.isNull());
        qInfo().noquote() << tallowick::test::save_screen(image, QStringLiteral("tooltip_seat"));

        QMetaObject::invokeMethod(scene.root, "show_fold");
        QCOMPARE(bubble->y() + bubble->height(), 880.0 - 8.0);
        image = tallowick::test::grab(*scene.window);
        qInfo().noquote() << tallowick::test::save_screen(image, QStringLiteral("tooltip_button"));
    }

    void long_press_on_a_seat_shows_its_hover_text_without_selecting_it()
    {
        auto scene = tallowick::test::make_scene(engine_,
            QStringLiteral(
                "import QtQuick\nimport Tallowick\nItem {\n"
                " property alias model: table_model\n"
                " property alias view: table_view\n"
                " TableModel { id: table_model; effects: false }\n"
                " Rectangle { anchors.fill: parent; color: UI.BACKGROUND }\n"
                " TableView { id: table_view; anchors.fill: parent; model: table_model }\n"
                " TipLayer {}\n"
                "}\n"),
            QSize(540, 960));
        QVERIFY(scene.root);
        auto* model = scene.root->property("model").value<TableModel*>();
        QVERIFY(model);
        model->show_demo(6);
        auto* view = scene.root->property("view").value<QQuickItem*>();
        QVERIFY(view);
        QSignalSpy selected(view, SIGNAL(seat_selected(int)));
        QObject* seat = model->seat_at(3);
        const QString hover = seat->property("hover_text").toString();
        QVERIFY(hover.contains(QStringLiteral("剩余筹码")));
        const QRectF panel = seat->property("panel_rect").toRectF();
        const QPoint spot = view->mapToScene(panel.center()).toPoint();

        auto* bubble = scene.root->findChild<QQuickItem*>(QStringLiteral("tip_bubble"));
        auto* text = scene.root->findChild<QQuickItem*>(QStringLiteral("tip_text"));
        QVERIFY(bubble && text);
        tallowick::test::grab(*scene.window);
        static QPointingDevice* touch = QTest::createTouchDevice();
        QTest::touchEvent(scene.window.get(), touch).press(0, spot);
        QTRY_VERIFY(bubble->isVisible());
        QCOMPARE(text->property("text").toString(), hover);
        QTest::touchEvent(scene.window.get(), touch).release(0, spot);
        QVERIFY(bubble->isVisible());
        const QImage image = tallowick::test::grab(*scene.window);
        qInfo().noquote() << tallowick::test::save_screen(image, QStringLiteral("tooltip_table"));
        QCOMPARE(selected.count(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!bubble->isVisible(), Tips::LINGER_MS + 2000);

        // A short tap still selects the seat and shows nothing.
        QTest::touchEvent(scene.window.get(), touch).press(0, spot);
        QTest::touchEvent(scene.window.get(), touch).release(0, spot);
        QTRY_COMPARE(selected.count(), 1);
        QVERIFY(!bubble->isVisible());
    }

    void long_press_on_a_button_does_not_click_it()
    {
        auto scene = tallowick::test::make_scene(engine_,
            QStringLiteral("import QtQuick\nimport Tallowick\nItem {\n"
                           " property int clicks: 0\n"
                           " KitButton { x: 100; y: 400; width: 120; text: \"弃牌\";"
                           " tooltip: \"弃牌（快捷键 F）\"; onClicked: parent.clicks += 1 }\n"
                           " TipLayer {}\n"
                           "}\n"),
            QSize(540, 960));
        QVERIFY(scene.root);
        auto* bubble = scene.root->findChild<QQuickItem*>(QStringLiteral("tip_bubble"));
        QVERIFY(bubble);
        tallowick::test::grab(*scene.window);
        static QPointingDevice* touch = QTest::createTouchDevice();
        const QPoint spot(160, 420);
        QTest::touchEvent(scene.window.get(), touch).press(0, spot);
        QTRY_VERIFY(bubble->isVisible());
        QTest::touchEvent(scene.window.get(), touch).release(0, spot);
        QCOMPARE(scene.root->property("clicks").toInt(), 0);
        QTest::touchEvent(scene.window.get(), touch).press(0, spot);
        QTest::touchEvent(scene.window.get(), touch).release(0, spot);
        QTRY_COMPARE(scene.root->property("clicks").toInt(), 1);
        QVERIFY(!bubble->isVisible());
    }

    void hovering_a_button_shows_its_tooltip()
    {
        auto scene = tallowick::test::make_scene(engine_,
            QStringLiteral("import QtQuick\nimport Tallowick\nItem {\n"
                           " KitButton { objectName: \"raise\"; x: 100; y: 400; width: 120;"
                           " text: \"加注\"; tooltip: \"提交上方选定的本轮总额\" }\n"
                           " TipLayer {}\n"
                           "}\n"),
            QSize(540, 960));
        QVERIFY(scene.root);
        auto* bubble = scene.root->findChild<QQuickItem*>(QStringLiteral("tip_bubble"));
        QVERIFY(bubble);
        QTest::mouseMove(scene.window.get(), QPoint(10, 10));
        QTest::mouseMove(scene.window.get(), QPoint(160, 420));
        QTRY_VERIFY(bubble->isVisible());
        QCOMPARE(bubble->property("visible").toBool(), true);
        QTest::mouseMove(scene.window.get(), QPoint(10, 10));
        QTRY_VERIFY(!bubble->isVisible());
    }
};

QTEST_MAIN(PlatformTest)
#include "platform_test.moc"
