#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>

#include "ui/app_font.h"

Q_IMPORT_QML_PLUGIN(TallowickPlugin)

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Tallowick"));
    QGuiApplication::setApplicationVersion(QStringLiteral(TALLOWICK_VERSION));
    tallowick::ui::install_app_font();

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setInitialProperties({ { QStringLiteral("title"),
        QStringLiteral("Tallowick %1 · 德州扑克练习").arg(QStringLiteral(TALLOWICK_VERSION)) } });
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Tallowick/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return QGuiApplication::exec();
}
