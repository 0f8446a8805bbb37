#pragma once

#include <QObject>
#include <functional>

class QQuickWindow;
class QSocketNotifier;

namespace tallowick::app {

class AppShell;

// The program from its switches to its exit status: `--smoke-test` (the headless end-to-end
// run) and `--capture-test` (the screenshot run); a headless display implies the smoke mode.
// Sets the window title, the frame rate from the preferences, the canvas, the cues' focus and
// the quit handling, then runs the event loop.
int start_up(int argc, char* argv[]);

// Ties the shell to its window and to the event loop: the window's focus pauses the table, and
// a request to quit (the window closing, the quit question accepted, a termination signal) ends
// the event loop with status 0 once the shell has saved. The window closes at the first
// request; later ones change nothing.
void connect_window(AppShell& shell, QQuickWindow* window);

// Termination requests of the system (SIGTERM, SIGINT, SIGHUP at logout) turned into calls on
// the event loop's thread: the handler only writes a byte to a socket pair, whose other end the
// loop watches. One object per process; the previous handlers come back when it goes.
class QuitSignals : public QObject {
    Q_OBJECT

public:
    explicit QuitSignals(std::function<void()> on_signal, QObject* parent = nullptr);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    std::function<void()> on_signal_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace tallowick::app
