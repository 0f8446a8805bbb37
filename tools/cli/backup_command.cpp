// `tallowick-cli backup export FILE --data-dir DIR` and `tallowick-cli backup import FILE
// --data-dir DIR`: the data page's two file operations on a per-user data directory, printing
// the texts that page shows. A refusal goes to the error output with exit status 1.

#include <iostream>
#include <string>

#include <fmt/core.h>

#include "cli_io.h"
#include "commands.h"
#include "records/history.h"
#include "training/training_backup.h"
#include "training/training_store.h"

namespace tallowick::cli {

namespace {

struct BackupOptions {
    std::string file;
    std::string data_dir;
};

std::filesystem::path hands_directory(const BackupOptions& options)
{
    return std::filesystem::path(options.data_dir) / std::string(History::DIRECTORY);
}

// A profile that failed to load is reported before anything else, as the data page's status
// line would show it; export then carries the empty profile the store runs on, and import
// replaces the damaged file after keeping a copy of it.
TrainingStore open_store(const BackupOptions& options)
{
    TrainingStore store(TrainingStore::profile_path(options.data_dir));
    if (!store.error().empty())
        std::cerr << store.error() << '\n';
    return store;
}

void run_export(const BackupOptions& options)
{
    const FolderLock lock = lock_data_folder(options.data_dir, false);
    const TrainingStore store = open_store(options);
    const std::string error
        = TrainingBackup::export_file(options.file, store, hands_directory(options));
    if (!error.empty()) {
        std::cerr << error << '\n';
        throw CLI::RuntimeError(1);
    }
    std::cout << TrainingBackup::EXPORTED << '\n';
}

void run_import(const BackupOptions& options)
{
    const FolderLock lock = lock_data_folder(options.data_dir);
    TrainingStore store = open_store(options);
    const ImportResult result
        = TrainingBackup::import_file(options.file, store, hands_directory(options));
    if (!result.ok()) {
        std::cerr << result.error << '\n';
        throw CLI::RuntimeError(1);
    }
    std::cout << fmt::format(fmt::runtime(TrainingBackup::IMPORTED), result.added) << '\n';
}

} // namespace

void add_backup_command(CLI::App& app)
{
    CLI::App* backup = app.add_subcommand("backup", "导出或导入训练备份（牌局与学习记录）");
    backup->require_subcommand(1);
    const auto options = std::make_shared<BackupOptions>();
    const auto add
        = [&](const char* name, const char* description, void (*run)(const BackupOptions&)) {
              CLI::App* command = backup->add_subcommand(name, description);
              command->add_option("FILE", options->file, "备份文件")->required();
              command->add_option("--data-dir", options->data_dir, "用户数据目录")->required();
              command->callback([options, run] { run(*options); });
          };
    add("export", "把本机牌局和训练档案写入备份文件", run_export);
    add("import", "把备份合并到本机数据，已有记录优先保留", run_import);
}

} // namespace tallowick::cli
