// The app's main window: title, the logical canvas scaled to the window for each text size,
// and a screenshot of what opens.
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTest>

#include "ui/style.h"
#include "ui_test_support.h"

// Loads Main.qml into a fresh engine for each text size, resizes the window to 405 by 720 and
// checks that the canvas keeps its logical size while its scale fits it to the window. The text
// size goes in through the shared Style singleton before the load, and the resulting scale is read
// back both from the canvas item and from Style.
class AppTest : public QObject {
    Q_OBJECT

private slots:
    void canvas_scales_to_the_window_data()
    {
        QTest::addColumn<int>("text_size");
        QTest::addColumn<QSize>("canvas");
        QTest::newRow("small") << 0 << QSize(590, 1049);
        QTest::newRow("standard") << 1 << QSize(540, 960);
        QTest::newRow("large") << 2 << QSize(510, 907);
    }
    void canvas_scales_to_the_window()
    {
        QFETCH(int, text_size);
        QFETCH(QSize, canvas);
        tallowick::ui::Style::instance()->set_motion(false);
        tallowick::ui::Style::instance()->set_text_size(text_size);
        QQmlApplicationEngine engine;
        tallowick::test::prepare_engine(engine);
        engine.setInitialProperties(
            { { QStringLiteral("title"), QStringLiteral("Tallowick · 德州扑克练习") } });
        engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Tallowick/Main.qml")));
        // Loading reports no result of its own, so a QML error shows up here as an empty list,
        // before first() is called on it.
        QCOMPARE(engine.rootObjects().size(), 1);
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        QVERIFY(window);
        QCOMPARE(window->title(), QStringLiteral("Tallowick · 德州扑克练习"));
        window->resize(405, 720);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto* item = window->findChild<QQuickItem*>(QStringLiteral("canvas"));
        QVERIFY(item);
        QCOMPARE(item->size().toSize(), canvas);
        // The tighter axis decides. Standard gives 405/540 = 720/960 = 0.75; large gives the
        // smaller of 0.7941 and 0.7938, so height wins.
        const double scale = std::min(405.0 / canvas.width(), 720.0 / canvas.height());
        QCOMPARE(item->scale(), scale);
        QCOMPARE(tallowick::ui::Style::instance()->render_scale(), scale);
        if (text_size == 1)
            qInfo().noquote() << tallowick::test::save_screen(
                tallowick::test::grab(*window), QStringLiteral("app-main"));
        tallowick::ui::Style::instance()->set_text_size(1);
    }
};

QTEST_MAIN(AppTest)
#include "app_test.moc"
