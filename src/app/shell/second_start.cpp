#include "app/shell/second_start.h"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QQmlApplicationEngine>
#include <cstdio>

#include "base/folder_lock.h"

namespace tallowick::app {

namespace {

// A plain window with the one message; nothing of the app is loaded.
constexpr char NOTICE_QML[] = R"(import QtQuick
import QtQuick.Window
Window {
    id: notice
    required property string message
    visible: true
    width: 460
    height: 200
    color: "#10231b"
    title: "Tallowick"
    Text {
        anchors.fill: parent
        anchors.margins: 28
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
        text: notice.message
        color: "#f3efe4"
        font.pixelSize: 18
    }
})";

} // namespace

InstanceBeacon::InstanceBeacon(const std::filesystem::path& data_dir, QObject* parent)
    : QObject(parent)
{
    const QString name = name_for(data_dir);
    if (!server_.listen(name) && server_.serverError() == QAbstractSocket::AddressInUseError) {
        QLocalServer::removeServer(name);
        server_.listen(name);
    }
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromServer();
            emit called();
        }
    });
}

bool InstanceBeacon::call(const std::filesystem::path& data_dir, int timeout_ms)
{
    QLocalSocket socket;
    socket.connectToServer(name_for(data_dir));
    return socket.waitForConnected(timeout_ms);
}

QString InstanceBeacon::name_for(const std::filesystem::path& data_dir)
{
    std::error_code error;
    std::filesystem::path folder = std::filesystem::weakly_canonical(data_dir, error);
    if (error)
        folder = std::filesystem::absolute(data_dir, error);
    const QByteArray digest = QCryptographicHash::hash(
        QByteArray::fromStdString(folder.string()), QCryptographicHash::Sha256);
    return QStringLiteral("tallowick-") + QString::fromLatin1(digest.toHex().left(16));
}

QString folder_in_use_text(bool first_came_forward)
{
    const QString in_use = QString::fromUtf8(
        FolderLock::IN_USE.data(), static_cast<qsizetype>(FolderLock::IN_USE.size()));
    return first_came_forward ? in_use + QStringLiteral("，已把它切换到前台。")
                              : in_use + QStringLiteral("，请先关闭它再打开。");
}

int report_folder_in_use(const std::filesystem::path& data_dir)
{
    const QString text = folder_in_use_text(InstanceBeacon::call(data_dir));
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    QGuiApplication::setQuitOnLastWindowClosed(true);
    QQmlApplicationEngine engine;
    engine.setInitialProperties({ { QStringLiteral("message"), text } });
    engine.loadData(NOTICE_QML);
    if (engine.rootObjects().isEmpty())
        return 1;
    QGuiApplication::exec();
    return 1;
}

} // namespace tallowick::app
