#include "cli_io.h"

#include <iostream>
#include <iterator>

#include "base/atomic_file.h"
#include "base/data_location.h"
#include "base/file_read.h"
#include "strategy/preflop_chart.h"
#include "strategy/pushfold.h"

namespace tallowick::cli {

namespace {

std::optional<std::string> read_stream(std::istream& in, std::size_t limit, std::string& error)
{
    std::string text;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > limit) {
            error = "输入过大";
            return std::nullopt;
        }
    }
    if (in.bad()) {
        error = "无法读取输入";
        return std::nullopt;
    }
    return text;
}

} // namespace

std::optional<std::string> read_input(
    const std::string& path, std::string& error, std::size_t limit)
{
    if (path == "-")
        return read_stream(std::cin, limit, error);
    FileText file = read_file_text(path, limit, FinalLink::Follow);
    switch (file.failure) {
    case ReadFailure::None:
        return std::move(file.text);
    case ReadFailure::TooLarge:
        error = "输入过大";
        return std::nullopt;
    case ReadFailure::Missing:
    case ReadFailure::Unreadable:
        break;
    }
    error = "无法打开文件：" + path;
    return std::nullopt;
}

void print_error(const Json& error)
{
    std::cerr << error.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

void refuse(const std::string& message)
{
    print_error(Json { { "error", message } });
    throw CLI::RuntimeError(1);
}

FolderLock lock_data_folder(const std::string& data_dir, bool create)
{
    std::error_code error;
    if (!create && !std::filesystem::is_directory(data_dir, error))
        return {};
    FolderLock lock = FolderLock::take(data_dir);
    if (lock.busy()) {
        std::cerr << FolderLock::IN_USE << "，请先关闭它再试：" << data_dir << '\n';
        throw CLI::RuntimeError(1);
    }
    return lock;
}

void add_tables_dir_option(CLI::App& command)
{
    command.add_option(
        "--data-dir",
        [](const std::vector<std::string>& values) {
            Pushfold::set_data_dir(values.front());
            Chart::set_data_dir(values.front());
            return true;
        },
        "只读数据目录（默认：程序自带的数据目录）");
}

PreflopEquity read_equity_cache(const std::string& path)
{
    std::optional<PreflopEquity> cache = PreflopEquity::load(path);
    if (!cache)
        refuse("无法读取胜率缓存：" + path + "（先运行 build-equity-cache）");
    return std::move(*cache);
}

void write_table_file(
    const std::string& path, std::string_view version, Json positions, Json tables)
{
    Json document = Json::object();
    document["version"] = version;
    document["positions"] = std::move(positions);
    document["tables"] = std::move(tables);
    if (write_file_atomically(path, document.dump(1) + "\n"))
        refuse("无法写入文件：" + path);
}

void report_missing_tables()
{
    if (const std::optional<std::string> message = missing_data_message(Pushfold::data_dir()))
        std::cerr << *message << '\n';
}

} // namespace tallowick::cli
