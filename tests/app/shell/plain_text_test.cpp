// Names are text, never markup: every label that shows a seat name (the lobby's cells, the seat
// panels, the turn label, the hover tip) renders it as plain text, so a name such as
// "<h1>大</h1>" shows its brackets instead of a heading.
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include "app_harness.h"
#include "records/preferences.h"

using tallowick::test::Harness;
using namespace tallowick;

namespace {

std::filesystem::path path_of(const QTemporaryDir& dir)
{
    return dir.path().toStdString();
}

// The shown text items whose text holds `mark`, and how many of them render markup.
std::pair<int, QStringList> labels_with(QQuickItem* root, const QString& mark)
{
    std::pair<int, QStringList> found;
    const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (item->inherits("QQuickText") && Harness::shown(item)
            && item->property("text").toString().contains(mark)) {
            ++found.first;
            // Text.PlainText is 0; AutoText, StyledText and RichText interpret tags.
            if (item->property("textFormat").toInt() != 0)
                found.second << item->property("text").toString();
        }
        for (QQuickItem* child : item->childItems())
            walk(child);
    };
    walk(root);
    return found;
}

} // namespace

class PlainTextTest : public QObject {
    Q_OBJECT

private slots:
    void seat_names_are_never_markup()
    {
        QTemporaryDir dir;
        Json values = Preferences().values();
        values["seat_names"] = Json::array(
            { "<h1>大</h1>", "<a href=x>链<", "米洛", "青禾", "诺亚", "橙子", "阿澈", "星野" });
        QVERIFY(!Preferences::save_values(values, path_of(dir) / Preferences::FILE_NAME));
        Harness h(path_of(dir));
        QVERIFY(h.canvas);
        h.lobby().select_count(3);
        QTRY_VERIFY(labels_with(h.canvas, QStringLiteral("<h1>")).first >= 1);
        QCOMPARE(labels_with(h.canvas, QStringLiteral("<h1>")).second, QStringList());
        QCOMPARE(labels_with(h.canvas, QStringLiteral("<a href")).second, QStringList());

        QVERIFY(h.click(QStringLiteral("lobby_start")));
        QVERIFY(h.session().game());
        // Until the hand ends: the seat panels, and the turn label whenever a named seat acts.
        for (int step = 0; step < 200 && h.game().phase() != Phase::Complete; ++step) {
            QVERIFY(labels_with(h.canvas, QStringLiteral("<h1>")).first >= 1);
            QCOMPARE(labels_with(h.canvas, QStringLiteral("<h1>")).second, QStringList());
            QCOMPARE(labels_with(h.canvas, QStringLiteral("<a href")).second, QStringList());
            if (h.my_turn())
                QVERIFY(h.click(QStringLiteral("check_call_button")));
            else if (!h.timer->fire())
                break;
        }
        QCOMPARE(labels_with(h.canvas, QStringLiteral("<h1>")).second, QStringList());
        h.shot(QStringLiteral("names-as-text"));
    }
};

QTEST_MAIN(PlainTextTest)
#include "plain_text_test.moc"
