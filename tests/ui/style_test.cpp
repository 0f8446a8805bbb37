// The kit's style: size snapping, money text, colour rules, canvas sizes, and that QML's `UI`
// is the same object the C++ side configures.
#include <QQmlComponent>
#include <QTest>

#include "ui/style.h"
#include "ui_test_support.h"

using namespace tallowick::ui;

class StyleTest : public QObject {
    Q_OBJECT

private slots:
    void snapping_data()
    {
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("snapped");
        QTest::addColumn<int>("font");
        const int cases[][3] = { { 46, 44, 16 }, { 47, 50, 18 }, { 53, 50, 18 }, { 54, 58, 20 },
            { 63, 58, 20 }, { 64, 64, 20 }, { 80, 80, 20 }, { 10, 44, 16 } };
        for (const auto& c : cases)
            QTest::addRow("%d", c[0]) << c[0] << c[1] << c[2];
    }
    void snapping()
    {
        QFETCH(int, requested);
        QFETCH(int, snapped);
        QFETCH(int, font);
        QCOMPARE(snap_height(requested), snapped);
        QCOMPARE(button_font_size(snap_height(requested)), font);
    }

    void money_text_data()
    {
        QTest::addColumn<qint64>("chips");
        QTest::addColumn<bool>("use_bb");
        QTest::addColumn<QString>("text");
        QTest::newRow("10 chips") << qint64(10) << true << QStringLiteral("1 BB");
        QTest::newRow("15 chips") << qint64(15) << true << QStringLiteral("1.5 BB");
        QTest::newRow("zero") << qint64(0) << true << QStringLiteral("0 BB");
        QTest::newRow("250 chips") << qint64(250) << true << QStringLiteral("25 BB");
        QTest::newRow("255 chips") << qint64(255) << true << QStringLiteral("25.5 BB");
        QTest::newRow("chip mode, grouped") << qint64(1234) << false << QStringLiteral("1,234");
    }
    void money_text()
    {
        QFETCH(qint64, chips);
        QFETCH(bool, use_bb);
        QFETCH(QString, text);
        QCOMPARE(Style::instance()->money(chips, 10, use_bb), text);
    }

    void colours()
    {
        const Style& ui = *Style::instance();
        QCOMPARE(ui.ink_for(ui.ACTION_RAISE), ui.BACKGROUND);
        QCOMPARE(ui.ink_for(ui.GREEN), ui.TEXT);
        QCOMPARE(darkened(QColor(200, 100, 50), 0.5), QColor(100, 50, 25));
        QCOMPARE(lightened(QColor(0, 0, 0), 0.5).red(), 128);
        QCOMPARE(blended(QColor(0, 0, 0), QColor(200, 200, 200), 0.6), QColor(120, 120, 120));
    }

    void canvas_follows_text_size()
    {
        QCOMPARE(canvas_size(0), QSize(590, 1049));
        QCOMPARE(canvas_size(1), QSize(540, 960));
        QCOMPARE(canvas_size(2), QSize(510, 907));
        Style style(nullptr);
        style.set_text_size(7);
        QCOMPARE(style.canvas_width(), 510);
    }

    void qml_sees_the_same_style()
    {
        QQmlEngine engine;
        tallowick::test::prepare_engine(engine);
        QQmlComponent component(&engine);
        component.setData("import QtQml\nimport Tallowick\nQtObject { property bool m: UI.motion; "
                          "property string t: UI.money(255, 10, true) }",
            QUrl(QStringLiteral("qrc:/test/Probe.qml")));
        std::unique_ptr<QObject> probe(component.create());
        QVERIFY2(probe, qPrintable(component.errorString()));
        Style::instance()->set_motion(false);
        QCOMPARE(probe->property("m").toBool(), false);
        Style::instance()->set_motion(true);
        QCOMPARE(probe->property("m").toBool(), true);
        QCOMPARE(probe->property("t").toString(), QStringLiteral("25.5 BB"));
    }
};

QTEST_MAIN(StyleTest)
#include "style_test.moc"
