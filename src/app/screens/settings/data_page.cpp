#include "app/screens/settings/data_page.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QMetaObject>
#include <QStandardPaths>
#include <fmt/format.h>
#include <memory>

#include "app/services/training_store_service.h"
#include "app/shell/navigator.h"
#include "base/local_time.h"
#include "training/training_backup.h"
#include "ui/platform.h"

namespace tallowick::app {

namespace {

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

DataPage::DataPage(Navigator& navigator, TrainingStoreService& training,
    std::function<std::filesystem::path()> hands, QObject* parent)
    : QObject(parent)
    , navigator_(navigator)
    , training_(training)
    , hands_(std::move(hands))
{
    QString start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (start.isEmpty() || !QDir(start).exists())
        start = QDir::homePath();
    set_folder(start);
}

DataPage::~DataPage()
{
    job_.cancel.store(true);
    join();
}

bool DataPage::available() const
{
    return !hands_().empty();
}

bool DataPage::platform_dialog()
{
    const QString platform = QGuiApplication::platformName();
    if (ui::Platform::mobile() || platform == QLatin1String("offscreen")
        || platform == QLatin1String("minimal"))
        return false;
    return QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::QmlImportsPath)
        + QStringLiteral("/Qt/labs/folderlistmodel/qmldir"));
}

QString DataPage::suggested_name() const
{
    return QStringLiteral("tallowick-backup-%1.json").arg(qs(local_date_today()));
}

void DataPage::reset_status()
{
    if (busy_)
        return;
    status_ = QString::fromUtf8(STATUS_DEFAULT);
    emit status_changed();
}

void DataPage::wait()
{
    join();
    // The worker's last words are queued for this thread; take them now.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void DataPage::join()
{
    if (worker_.joinable())
        worker_.join();
}

void DataPage::start_export()
{
    open_dialog(true);
}

void DataPage::start_import()
{
    open_dialog(false);
}

void DataPage::open_dialog(bool saving)
{
    if (busy_ || dialog_open_ || !available())
        return;
    saving_ = saving;
    dialog_open_ = true;
    set_folder(folder_);
    emit dialog_changed();
}

void DataPage::close_dialog()
{
    if (!dialog_open_)
        return;
    dialog_open_ = false;
    emit dialog_changed();
    navigator_.sync();
}

void DataPage::choose(const QUrl& file)
{
    if (!dialog_open_)
        return;
    const QString local = file.isLocalFile() ? file.toLocalFile() : file.toString();
    close_dialog();
    if (local.isEmpty())
        return;
    const std::filesystem::path path = local.toStdString();
    if (saving_) {
        run_export(path);
        return;
    }
    navigator_.confirm(QStringLiteral("导入这个备份？"),
        QStringLiteral("备份中的牌局和学习记录会合并到本机，已有同名记录保留。导入后立即生效，不能撤回。"),
        QStringLiteral("导入并合并"), [this, path] { run_import(path); });
}

void DataPage::cancel_job()
{
    if (!busy_)
        return;
    job_.cancel.store(true);
    status_ = QStringLiteral("正在取消…");
    emit status_changed();
}

void DataPage::enter(const QString& name)
{
    set_folder(QDir(folder_).absoluteFilePath(name));
}

void DataPage::up()
{
    QDir dir(folder_);
    if (dir.cdUp())
        set_folder(dir.absolutePath());
}

void DataPage::set_folder(const QString& path)
{
    const QDir dir(path);
    if (!dir.exists())
        return;
    folder_ = dir.absolutePath();
    entries_.clear();
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        entries_ << name + QLatin1Char('/');
    entries_ << dir.entryList({ QStringLiteral("*.json") }, QDir::Files, QDir::Name);
    emit folder_changed();
}

void DataPage::progress(std::size_t done, std::size_t total)
{
    if (!busy_ || job_.cancel.load())
        return;
    status_ = QString::fromStdString(fmt::format(
        fmt::runtime(saving_ ? "正在导出… {} / {} 手" : "正在校验备份… {} / {} 手"), done, total));
    emit status_changed();
}

void DataPage::finish(const QString& text)
{
    join();
    busy_ = false;
    status_ = text;
    emit status_changed();
}

void DataPage::run_export(std::filesystem::path path)
{
    join();
    busy_ = true;
    job_.cancel.store(false);
    status_ = QStringLiteral("正在导出…");
    emit status_changed();
    auto store = std::make_shared<const TrainingStore>(training_.store());
    const std::filesystem::path hands = hands_();
    job_.report = [this](std::size_t done, std::size_t total) {
        QMetaObject::invokeMethod(
            this, [this, done, total] { progress(done, total); }, Qt::QueuedConnection);
    };
    worker_ = std::thread([this, store, hands, path = std::move(path)] {
        const std::string error = TrainingBackup::export_file(
            path, *store, hands, &job_);
        const QString text = qs(error.empty() ? TrainingBackup::EXPORTED : error);
        QMetaObject::invokeMethod(this, [this, text] { finish(text); }, Qt::QueuedConnection);
    });
}

void DataPage::run_import(std::filesystem::path path)
{
    join();
    busy_ = true;
    job_.cancel.store(false);
    status_ = QStringLiteral("正在读取备份…");
    emit status_changed();
    // The import works on a copy of the store; the copy replaces the store once it succeeded.
    auto store = std::make_shared<TrainingStore>(training_.store());
    const std::filesystem::path hands = hands_();
    job_.report = [this](std::size_t done, std::size_t total) {
        QMetaObject::invokeMethod(
            this, [this, done, total] { progress(done, total); }, Qt::QueuedConnection);
    };
    worker_ = std::thread([this, store, hands, path = std::move(path)] {
        const ImportResult result = TrainingBackup::import_file(
            path, *store, hands, &job_);
        QMetaObject::invokeMethod(
            this,
            [this, store, result] {
                if (!result.ok()) {
                    finish(QString::fromStdString(result.error));
                    return;
                }
                training_.replace(std::move(*store));
                finish(QString::fromStdString(
                    fmt::format(fmt::runtime(TrainingBackup::IMPORTED), result.added)));
                emit imported();
            },
            Qt::QueuedConnection);
    });
}

} // namespace tallowick::app
