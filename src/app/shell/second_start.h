#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <filesystem>

namespace tallowick::app {

// Only one program at a time uses a data folder (FolderLock). The one holding it listens under a
// name made from the folder, so that a second start on the same folder can call it to the front
// before saying that the folder is in use.
class InstanceBeacon : public QObject {
    Q_OBJECT

public:
    // Listens for later starts on `data_dir`. Only the holder of the folder's lock makes one, so a
    // name left behind by a killed holder is taken over.
    explicit InstanceBeacon(const std::filesystem::path& data_dir, QObject* parent = nullptr);
    bool listening() const { return server_.isListening(); }

    // Calls the program listening for `data_dir`; true when one answered.
    static bool call(const std::filesystem::path& data_dir, int timeout_ms = 1000);
    static QString name_for(const std::filesystem::path& data_dir);

signals:
    // A second start on the folder asked this program to come forward.
    void called();

private:
    QLocalServer server_;
};

// What a second start says, on the error output and in its window.
QString folder_in_use_text(bool first_came_forward);

// The start-up of a program that found its data folder held by another: calls that one to the
// front, says so on the error output and in a small window, and returns the exit status once
// that window is closed.
int report_folder_in_use(const std::filesystem::path& data_dir);

} // namespace tallowick::app
