#include "app/shell/start_up.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QSurfaceFormat>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>
#include <array>
#include <cerrno>
#include <csignal>
#include <memory>

#include <sys/socket.h>
#include <unistd.h>

#include "app/shell/app_shell.h"
#include "app/shell/second_start.h"
#include "ui/app_font.h"

Q_IMPORT_QML_PLUGIN(TallowickPlugin)
Q_IMPORT_QML_PLUGIN(Tallowick_AppPlugin)

namespace tallowick::app {

namespace {

constexpr std::array<int, 3> QUIT_SIGNALS = { SIGTERM, SIGINT, SIGHUP };
// The socket pair of the one QuitSignals: the handler writes to [0], the event loop reads [1].
int signal_sockets[2] = { -1, -1 };
struct sigaction previous_actions[QUIT_SIGNALS.size()];

extern "C" void on_quit_signal(int)
{
    const int saved = errno;
    const char byte = 1;
    (void)!::write(signal_sockets[0], &byte, 1);
    errno = saved;
}

} // namespace

QuitSignals::QuitSignals(std::function<void()> on_signal, QObject* parent)
    : QObject(parent)
    , on_signal_(std::move(on_signal))
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signal_sockets) != 0)
        return;
    notifier_ = new QSocketNotifier(signal_sockets[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        if (::read(signal_sockets[1], &byte, 1) == 1 && on_signal_)
            on_signal_();
    });
    struct sigaction action { };
    action.sa_handler = on_quit_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < QUIT_SIGNALS.size(); ++i)
        ::sigaction(QUIT_SIGNALS[i], &action, &previous_actions[i]);
}

QuitSignals::~QuitSignals()
{
    if (!notifier_)
        return;
    for (std::size_t i = 0; i < QUIT_SIGNALS.size(); ++i)
        ::sigaction(QUIT_SIGNALS[i], &previous_actions[i], nullptr);
    ::close(signal_sockets[0]);
    ::close(signal_sockets[1]);
    signal_sockets[0] = signal_sockets[1] = -1;
}

void connect_window(AppShell& shell, QQuickWindow* window)
{
    QObject::connect(
        &shell, &AppShell::quit_requested, window,
        [window] {
            window->close();
            QGuiApplication::exit(0);
        },
        Qt::QueuedConnection);
    QObject::connect(window, &QWindow::activeChanged, &shell,
        [&shell, window] { shell.focus_changed(window->isActive()); });
}

int start_up(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Tallowick"));
    QGuiApplication::setApplicationVersion(QStringLiteral(TALLOWICK_VERSION));
    // Closing the window and the system back button both pass through the navigator.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    ui::install_app_font();

    const QStringList arguments = QGuiApplication::arguments();
    const QString platform = QGuiApplication::platformName();
    const bool headless
        = platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
    AppShell::Options options;
    options.smoke = arguments.contains(QStringLiteral("--smoke-test")) || headless;
    options.capture = arguments.contains(QStringLiteral("--capture-test"));
    options.data_dir
        = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
    const bool smoke = options.smoke;
    const std::filesystem::path data_dir = options.data_dir;
    const bool stored = !options.smoke && !options.capture && !data_dir.empty();
    AppShell shell(std::move(options));
    if (shell.folder_in_use())
        return report_folder_in_use(data_dir);
    // The frame rate follows the performance preference: every other vertical refresh (30 frames
    // a second on the usual display) in the saving mode, every refresh otherwise. The headless
    // run is never held back.
    if (!smoke) {
        QSurfaceFormat format = QSurfaceFormat::defaultFormat();
        format.setSwapInterval(shell.prefs().prefs().performance_mode == 1 ? 2 : 1);
        QSurfaceFormat::setDefaultFormat(format);
    }

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setInitialProperties(shell.initial_properties(
        QStringLiteral("Tallowick %1 · 德州扑克练习").arg(QStringLiteral(TALLOWICK_VERSION))));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Tallowick/App/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    auto* canvas = window ? window->findChild<QQuickItem*>(QStringLiteral("canvas")) : nullptr;
    if (!canvas)
        return 1;
    shell.attach(canvas);
    connect_window(shell, window);
    const QuitSignals signals_([&shell] { shell.navigator().close_window(); });
    // A second start on the same folder calls this window to the front.
    std::unique_ptr<InstanceBeacon> beacon;
    if (stored) {
        beacon = std::make_unique<InstanceBeacon>(data_dir);
        QObject::connect(beacon.get(), &InstanceBeacon::called, window, [window] {
            window->showNormal();
            window->raise();
            window->requestActivate();
        });
    }
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &shell,
        [&shell](
            Qt::ApplicationState state) { shell.focus_changed(state == Qt::ApplicationActive); });
    if (arguments.contains(QStringLiteral("--smoke-test")))
        QTimer::singleShot(0, &shell, [&shell] { QGuiApplication::exit(shell.run_smoke_test()); });
    return QGuiApplication::exec();
}

} // namespace tallowick::app
