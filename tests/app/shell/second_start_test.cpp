// One program per data folder: a second shell on a folder that another holds reads and writes
// nothing there and says the folder is in use; the first can be called to the front.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <map>

#include "app/shell/second_start.h"
#include "app_harness.h"

using tallowick::test::Harness;
using namespace tallowick;

namespace {

std::filesystem::path path_of(const QTemporaryDir& dir)
{
    return dir.path().toStdString();
}

// Every file under the folder with its size and time of change.
std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> snapshot(
    const std::filesystem::path& folder)
{
    std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        files[entry.path().string()]
            = { entry.is_regular_file() ? entry.file_size() : 0, entry.last_write_time() };
    return files;
}

} // namespace

class SecondStartTest : public QObject {
    Q_OBJECT

private slots:
    void a_second_shell_on_the_folder_touches_nothing()
    {
        QTemporaryDir dir;
        {
            Harness first(path_of(dir), 11, Harness::Start::Home);
            QVERIFY(first.window);
            QVERIFY(!first.shell->folder_in_use());
            // The first has made the folder its own (the lock, the introduction's marker).
            const auto before = snapshot(path_of(dir));
            QVERIFY(before.size() >= 2);
            {
                app::AppShell::Options options;
                options.data_dir = path_of(dir);
                app::AppShell second(std::move(options));
                QVERIFY(second.folder_in_use());
                QVERIFY(!second.onboarding().is_open());
            }
            QCOMPARE(snapshot(path_of(dir)), before);
        }
        // Once the first has ended the folder is free again.
        app::AppShell::Options options;
        options.data_dir = path_of(dir);
        app::AppShell after(std::move(options));
        QVERIFY(!after.folder_in_use());
    }

    void the_first_program_is_called_to_the_front()
    {
        QTemporaryDir dir;
        QTemporaryDir other;
        app::InstanceBeacon beacon(path_of(dir));
        QVERIFY(beacon.listening());
        QSignalSpy called(&beacon, &app::InstanceBeacon::called);
        QVERIFY(app::InstanceBeacon::call(path_of(dir)));
        QTRY_COMPARE(called.count(), 1);
        QVERIFY(!app::InstanceBeacon::call(path_of(other), 200));
        // A name left by a program that ended without closing it is taken over.
        app::InstanceBeacon again(path_of(dir));
        QVERIFY(again.listening());
    }

    void the_second_start_says_the_folder_is_in_use()
    {
        for (const bool forward : { true, false })
            QVERIFY(app::folder_in_use_text(forward).startsWith(
                QStringLiteral("数据目录正被另一个 Tallowick 使用")));
        QVERIFY(app::folder_in_use_text(true).contains(QStringLiteral("切换到前台")));
    }
};

QTEST_MAIN(SecondStartTest)
#include "second_start_test.moc"
