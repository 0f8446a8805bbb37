#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

#include "training/training_backup.h"

namespace tallowick::app {

class Navigator;
class TrainingStoreService;

// The settings' data page: export the stored hands and the training profile to a backup file,
// or import one. The user picks the file in a file dialog (the platform's on desktops, one
// drawn inside the canvas on phones); an import asks first. The file work runs on a worker
// thread with a progress line and a cancel button, so the screen never waits on the disk; the
// result replaces the status line. Operations take effect at once, not on "保存设置".
class DataPage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the shell")
    Q_PROPERTY(bool available READ available CONSTANT)
    Q_PROPERTY(bool platform_dialog READ platform_dialog CONSTANT)
    Q_PROPERTY(QString status READ status NOTIFY status_changed)
    Q_PROPERTY(bool busy READ busy NOTIFY status_changed)
    Q_PROPERTY(bool dialog_open READ dialog_open NOTIFY dialog_changed)
    Q_PROPERTY(bool saving READ saving NOTIFY dialog_changed)
    Q_PROPERTY(QString suggested_name READ suggested_name NOTIFY dialog_changed)
    Q_PROPERTY(QString folder READ folder NOTIFY folder_changed)
    Q_PROPERTY(QStringList entries READ entries NOTIFY folder_changed)

public:
    static constexpr const char* STATUS_DEFAULT
        = "文件操作立即执行，无需点“保存设置”。请妥善保管备份。";

    // `hands` names the history folder (empty when nothing is stored: the page offers nothing).
    DataPage(Navigator& navigator, TrainingStoreService& training,
        std::function<std::filesystem::path()> hands, QObject* parent = nullptr);
    ~DataPage() override;

    bool available() const;
    // Whether the file dialog is Qt Quick's (the platform's own where it has one): on desktops
    // whose Qt has the module that dialog falls back on without a platform dialog. Otherwise
    // the page draws its own dialog inside the canvas, as on phones.
    static bool platform_dialog();
    QString status() const { return status_; }
    bool busy() const { return busy_; }
    bool dialog_open() const { return dialog_open_; }
    // Whether the open dialog picks where to save (export) or what to open (import).
    bool saving() const { return saving_; }
    // "tallowick-backup-YYYY-MM-DD.json" of today.
    QString suggested_name() const;
    // The in-canvas dialog's folder and its entries: sub-folders (ending in "/") and backups.
    QString folder() const { return folder_; }
    QStringList entries() const { return entries_; }

    void reset_status();
    // Waits for a running export or import (tests, shutdown).
    void wait();

    Q_INVOKABLE void start_export();
    Q_INVOKABLE void start_import();
    // The dialog's choice: a file URL or a plain path.
    Q_INVOKABLE void choose(const QUrl& file);
    Q_INVOKABLE void close_dialog();
    // Stops a running job; an import stops before its first write.
    Q_INVOKABLE void cancel_job();
    // The in-canvas dialog moves into a sub-folder, or up one.
    Q_INVOKABLE void enter(const QString& name);
    Q_INVOKABLE void up();

signals:
    void status_changed();
    void dialog_changed();
    void folder_changed();
    // An import changed the stored hands and the profile.
    void imported();

private:
    void open_dialog(bool saving);
    void set_folder(const QString& path);
    void run_export(std::filesystem::path path);
    void run_import(std::filesystem::path path);
    // On the GUI thread: how far the job has come.
    void progress(std::size_t done, std::size_t total);
    void finish(const QString& text);
    void join();

    Navigator& navigator_;
    TrainingStoreService& training_;
    std::function<std::filesystem::path()> hands_;
    QString status_ = QString::fromUtf8(STATUS_DEFAULT);
    bool busy_ = false;
    bool dialog_open_ = false;
    bool saving_ = false;
    QString folder_;
    QStringList entries_;
    std::thread worker_;
    // The running job's progress report and its cancel flag, shared with the worker thread.
    BackupProgress job_;
};

} // namespace tallowick::app
