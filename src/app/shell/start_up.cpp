#include "app/shell/start_up.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QSurfaceFormat>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

#include "app/shell/app_shell.h"
#include "app/shell/second_start.h"
#include "ui/app_font.h"

Q_IMPORT_QML_PLUGIN(TallowickPlugin)
Q_IMPORT_QML_PLUGIN(Tallowick_AppPlugin)

namespace tallowick::app {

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
    QObject::connect(
        &shell, &AppShell::quit_requested, &app, &QGuiApplication::quit, Qt::QueuedConnection);
    QObject::connect(window, &QWindow::activeChanged, &shell,
        [&shell, window] { shell.focus_changed(window->isActive()); });
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &shell,
        [&shell](
            Qt::ApplicationState state) { shell.focus_changed(state == Qt::ApplicationActive); });
    if (arguments.contains(QStringLiteral("--smoke-test")))
        QTimer::singleShot(0, &shell, [&shell] { QGuiApplication::exit(shell.run_smoke_test()); });
    return QGuiApplication::exec();
}

} // namespace tallowick::app
