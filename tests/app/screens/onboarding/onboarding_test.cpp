// The introduction of a first run: its three pages, the ways out of it on each page, the marker
// that keeps it from showing again, and the existing users who never see it.
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "app_harness.h"
#include "records/preferences.h"
#include "support/history_fixtures.h"

using tallowick::test::Harness;
using namespace tallowick;

namespace {

std::filesystem::path path_of(const QTemporaryDir& dir)
{
    return dir.path().toStdString();
}

bool marked(const std::filesystem::path& data)
{
    return std::filesystem::exists(data / app::OnboardingController::MARKER);
}

} // namespace

class OnboardingTest : public QObject {
    Q_OBJECT

private slots:
    void a_fresh_installation_walks_through_three_pages()
    {
        QTemporaryDir dir;
        const auto data = path_of(dir);
        {
            Harness h(data, 11, Harness::Start::FirstRun);
            QCOMPARE(h.top(), QStringLiteral("onboarding"));
            QVERIFY(h.item(QStringLiteral("onboarding_next"))->hasActiveFocus());
            const QString dots[] = { QStringLiteral("●  ○  ○"), QStringLiteral("○  ●  ○"),
                QStringLiteral("○  ○  ●") };
            for (int page = 0; page < 3; ++page) {
                QCOMPARE(h.onboarding().page(), page);
                QCOMPARE(h.text(QStringLiteral("onboarding_dots")), dots[page]);
                QVERIFY(Harness::shown(h.item(QStringLiteral("onboarding_page_%1").arg(page + 1))));
                const bool last = page == 2;
                QCOMPARE(h.text(QStringLiteral("onboarding_next")),
                    last ? QStringLiteral("开始使用") : QStringLiteral("下一步"));
                QCOMPARE(Harness::shown(h.item(QStringLiteral("onboarding_skip"))), !last);
                h.shot(QStringLiteral("onboarding-%1").arg(page + 1));
                h.window->resize(1280, 800);
                h.shot(QStringLiteral("onboarding-%1-desktop").arg(page + 1));
                h.window->resize(540, 960);
                QVERIFY(!marked(data));
                QVERIFY(h.click(QStringLiteral("onboarding_next")));
            }
            QCOMPARE(h.top(), QStringLiteral("home"));
            QVERIFY(h.item(QStringLiteral("home_primary"))->hasActiveFocus());
            QVERIFY(marked(data));
        }
        // Shown once per installation.
        Harness again(data, 11, Harness::Start::FirstRun);
        QCOMPARE(again.top(), QStringLiteral("home"));
    }

    void every_page_closes_by_skip_or_back_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("way");
        for (int page = 0; page < 3; ++page) {
            if (page < 2)
                QTest::addRow("skip on page %d", page + 1) << page << QStringLiteral("skip");
            QTest::addRow("escape on page %d", page + 1) << page << QStringLiteral("escape");
            QTest::addRow("system back on page %d", page + 1) << page << QStringLiteral("system");
        }
    }
    void every_page_closes_by_skip_or_back()
    {
        QFETCH(int, page);
        QFETCH(QString, way);
        QTemporaryDir dir;
        Harness h(path_of(dir), 11, Harness::Start::FirstRun);
        for (int step = 0; step < page; ++step)
            QVERIFY(h.click(QStringLiteral("onboarding_next")));
        if (way == QLatin1String("skip"))
            QVERIFY(h.click(QStringLiteral("onboarding_skip")));
        else if (way == QLatin1String("escape"))
            h.key(Qt::Key_Escape);
        else
            QVERIFY(h.navigator().system_back());
        QCOMPARE(h.top(), QStringLiteral("home"));
        QVERIFY(!h.onboarding().is_open());
        QVERIFY(marked(path_of(dir)));
    }

    void existing_users_never_see_it_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("history") << QStringLiteral("hands");
        QTest::newRow("preferences") << QStringLiteral("preferences");
    }
    void existing_users_never_see_it()
    {
        QFETCH(QString, file);
        QTemporaryDir dir;
        const auto data = path_of(dir);
        if (file == QLatin1String("hands"))
            testing::store_hand(data / History::DIRECTORY, 1,
                testing::finished_hand(true, "2026-03-13 10:00:00"));
        else
            QVERIFY(!Preferences::save_values(
                Preferences().values(), data / Preferences::FILE_NAME));
        QVERIFY(!marked(data));
        Harness h(data, 11, Harness::Start::FirstRun);
        QCOMPARE(h.top(), QStringLiteral("home"));
        QVERIFY(marked(data));
    }

    void a_marker_that_cannot_be_written_shows_it_again()
    {
        QTemporaryDir dir;
        std::ofstream(path_of(dir) / "blocked") << "x";
        const auto data = path_of(dir) / "blocked" / "data";
        {
            Harness h(data, 11, Harness::Start::FirstRun);
            QCOMPARE(h.top(), QStringLiteral("onboarding"));
            QVERIFY(h.click(QStringLiteral("onboarding_skip")));
            QCOMPARE(h.top(), QStringLiteral("home"));
        }
        Harness again(data, 11, Harness::Start::FirstRun);
        QCOMPARE(again.top(), QStringLiteral("onboarding"));
    }
};

QTEST_MAIN(OnboardingTest)
#include "onboarding_test.moc"
