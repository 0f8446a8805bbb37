#include "base/file_read.h"

#include <cerrno>
#include <cstdio>
#include <memory>

namespace tallowick {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

FileText read_file_text(const std::filesystem::path& path, std::size_t limit)
{
    errno = 0;
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return { {},
            errno == ENOENT || errno == ENOTDIR ? ReadFailure::Missing : ReadFailure::Unreadable };
    std::string text;
    char chunk[1 << 16];
    std::size_t n = 0;
    while (text.size() <= limit && (n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
        text.append(chunk, n);
    if (text.size() > limit)
        return { {}, ReadFailure::TooLarge };
    if (std::ferror(file.get()))
        return { {}, ReadFailure::Unreadable };
    return { std::move(text), ReadFailure::None };
}

std::optional<std::string> read_whole_file(const std::filesystem::path& path, std::size_t limit)
{
    FileText file = read_file_text(path, limit);
    if (!file.ok())
        return std::nullopt;
    return std::move(file.text);
}

} // namespace tallowick
