#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QSurfaceFormat>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>

#include "app/app_controller.h"
#include "ui/app_font.h"

Q_IMPORT_QML_PLUGIN(TallowickPlugin)

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Tallowick"));
    QGuiApplication::setApplicationVersion(QStringLiteral(TALLOWICK_VERSION));
    // Closing the window and the system back button both pass through the controller.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    tallowick::ui::install_app_font();

    const QStringList arguments = QGuiApplication::arguments();
    const QString platform = QGuiApplication::platformName();
    const bool headless
        = platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
    tallowick::app::AppController::Options options;
    options.smoke = arguments.contains(QStringLiteral("--smoke-test")) || headless;
    options.capture = arguments.contains(QStringLiteral("--capture-test"));
    options.data_dir
        = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
    const bool smoke = options.smoke;
    tallowick::app::AppController controller(std::move(options));
    // The frame rate follows the performance preference: every other vertical refresh (30 frames
    // a second on the usual display) in the saving mode, every refresh otherwise. The headless
    // run is never held back.
    if (!smoke) {
        QSurfaceFormat format = QSurfaceFormat::defaultFormat();
        format.setSwapInterval(controller.prefs().performance_mode == 1 ? 2 : 1);
        QSurfaceFormat::setDefaultFormat(format);
    }

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.rootContext()->setContextProperty(QStringLiteral("app"), &controller);
    engine.setInitialProperties({ { QStringLiteral("title"),
        QStringLiteral("Tallowick %1 · 德州扑克练习").arg(QStringLiteral(TALLOWICK_VERSION)) } });
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Tallowick/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    auto* canvas = window ? window->findChild<QQuickItem*>(QStringLiteral("canvas")) : nullptr;
    if (!canvas)
        return 1;
    controller.attach(canvas);
    QObject::connect(&controller, &tallowick::app::AppController::quit_requested, &app,
        &QGuiApplication::quit, Qt::QueuedConnection);
    QObject::connect(window, &QWindow::activeChanged, &controller,
        [&controller, window] { controller.focus_changed(window->isActive()); });
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &controller,
        [&controller](Qt::ApplicationState state) {
            controller.focus_changed(state == Qt::ApplicationActive);
        });
    if (arguments.contains(QStringLiteral("--smoke-test")))
        QTimer::singleShot(
            0, &controller, [&controller] { QGuiApplication::exit(controller.run_smoke_test()); });
    return QGuiApplication::exec();
}
