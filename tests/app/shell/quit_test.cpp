// Quitting through the real window and the real event loop: a close request of the window (even
// three in a row), the quit question accepted, or a termination signal each save the
// preferences once and end the loop with status 0 at once.
#include <QGuiApplication>
#include <QTimer>
#include <csignal>
#include <functional>

#include "app/shell/start_up.h"
#include "app_harness.h"
#include "base/atomic_file.h"
#include "records/preferences.h"

using tallowick::test::Harness;
using namespace tallowick;

namespace {

// The system's calls, with the renames onto the preference file counted: one per save.
class CountingIo : public FileIo {
public:
    int open(const char* path, int flags, mode_t mode) override
    {
        return system_file_io().open(path, flags, mode);
    }
    ssize_t write(int fd, const void* data, std::size_t size) override
    {
        return system_file_io().write(fd, data, size);
    }
    int fsync(int fd) override { return system_file_io().fsync(fd); }
    int close(int fd) override { return system_file_io().close(fd); }
    int rename(const char* from, const char* to) override
    {
        if (std::filesystem::path(to).filename() == Preferences::FILE_NAME)
            ++saves;
        return system_file_io().rename(from, to);
    }
    int unlink(const char* path) override { return system_file_io().unlink(path); }

    int saves = 0;
};

// Runs the event loop with the window wired as the program wires it, sends `request` from
// inside the loop, and returns the loop's exit status; 7 when it is still running after a
// second.
int run_until_quit(Harness& h, const std::function<void()>& request)
{
    app::connect_window(*h.shell, h.window);
    QTimer::singleShot(0, h.window, request);
    QTimer::singleShot(1000, h.window, [] { QGuiApplication::exit(7); });
    return QGuiApplication::exec();
}

std::filesystem::path path_of(const QTemporaryDir& dir)
{
    return dir.path().toStdString();
}

} // namespace

class QuitTest : public QObject {
    Q_OBJECT

private slots:
    void closing_the_window_saves_once_and_quits()
    {
        QTemporaryDir dir;
        Harness h(path_of(dir));
        QVERIFY(h.window);
        CountingIo io;
        const ScopedFileIo scope(io);
        const int status = run_until_quit(h, [&h] {
            for (int i = 0; i < 3; ++i)
                h.window->close();
        });
        QCOMPARE(status, 0);
        QCOMPARE(io.saves, 1);
        QVERIFY(!h.window->isVisible());
        QVERIFY(std::filesystem::exists(path_of(dir) / Preferences::FILE_NAME));
    }

    void the_quit_question_accepted_quits()
    {
        QTemporaryDir dir;
        Harness h(path_of(dir), 11, Harness::Start::Home);
        QCOMPARE(h.top(), QStringLiteral("home"));
        CountingIo io;
        const ScopedFileIo scope(io);
        const int status = run_until_quit(h, [&h] {
            h.key(Qt::Key_Escape);
            QCOMPARE(h.navigator().confirm_heading(), QStringLiteral("退出 Tallowick？"));
            QVERIFY(h.click(QStringLiteral("confirm_accept")));
        });
        QCOMPARE(status, 0);
        QCOMPARE(io.saves, 1);
        QVERIFY(!h.window->isVisible());
    }

    void a_termination_signal_saves_once_and_quits()
    {
        QTemporaryDir dir;
        Harness h(path_of(dir));
        const app::QuitSignals signals_([&h] { h.navigator().close_window(); });
        CountingIo io;
        const ScopedFileIo scope(io);
        const int status = run_until_quit(h, [] {
            std::raise(SIGTERM);
            std::raise(SIGTERM);
        });
        QCOMPARE(status, 0);
        QCOMPARE(io.saves, 1);
        QVERIFY(!h.window->isVisible());
    }
};

QTEST_MAIN(QuitTest)
#include "quit_test.moc"
