#include "cli_io.h"

#include <fstream>
#include <iostream>
#include <iterator>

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
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "无法打开文件：" + path;
        return std::nullopt;
    }
    return read_stream(file, limit, error);
}

void print_error(const Json& error)
{
    std::cerr << error.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

} // namespace tallowick::cli
