#include "base/data_location.h"

#include <cstdlib>
#include <system_error>
#include <vector>

namespace tallowick {

namespace {

bool is_folder(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

bool is_file(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::filesystem::path canonical_or_empty(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::path out = std::filesystem::weakly_canonical(path, error);
    return error ? std::filesystem::path() : out;
}

// A program started by a bare name was found on PATH.
std::filesystem::path search_path(std::string_view name)
{
    const char* path = std::getenv("PATH");
    if (path == nullptr)
        return {};
    std::string_view rest(path);
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        const std::filesystem::path candidate
            = std::filesystem::path(folder.empty() ? "." : folder) / name;
        if (is_file(candidate))
            return canonical_or_empty(candidate);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return {};
}

// True when `path` lies at or below `root`; both are canonical.
bool lies_within(const std::filesystem::path& path, const std::filesystem::path& root)
{
    if (root.empty())
        return false;
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p)
        if (p == path.end() || *p != *r)
            return false;
    return true;
}

} // namespace

std::filesystem::path executable_path(std::string_view argv0)
{
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && !self.empty())
        return self;
    if (argv0.empty())
        return {};
    if (argv0.find('/') == std::string_view::npos)
        return search_path(argv0);
    const std::filesystem::path given(argv0);
    return is_file(given) ? canonical_or_empty(given) : std::filesystem::path();
}

std::filesystem::path locate_data_dir(const std::filesystem::path& executable)
{
    if (const char* named = std::getenv(std::string(DATA_DIR_VARIABLE).c_str());
        named != nullptr && *named != '\0')
        return named;
    const std::filesystem::path exe = canonical_or_empty(executable);
    if (exe.empty())
        return {};
    const std::filesystem::path folder = exe.parent_path();
    const std::filesystem::path installed = folder.parent_path() / "share" / "tallowick" / "data";
    std::vector<std::filesystem::path> candidates = { folder / "data" };
    if (lies_within(exe, canonical_or_empty(TALLOWICK_BUILD_TREE)))
        candidates.push_back(std::filesystem::path(TALLOWICK_SOURCE_TREE) / "data");
    candidates.push_back(installed);
    for (const std::filesystem::path& candidate : candidates)
        if (is_folder(candidate))
            return candidate;
    return installed;
}

const std::filesystem::path& program_data_dir()
{
    static const std::filesystem::path dir = locate_data_dir(executable_path());
    return dir;
}

std::optional<std::string> missing_data_message(const std::filesystem::path& dir)
{
    const std::string consequence = "。最强档位的电脑对手与教练的预先求解表将不可用；可用 "
        + std::string(DATA_DIR_VARIABLE) + " 指定数据目录。";
    if (dir.empty())
        return "找不到只读数据目录（无法确定应用所在的位置）" + consequence;
    std::string missing;
    for (std::string_view name : DATA_FILES) {
        if (is_file(dir / name))
            continue;
        if (!missing.empty())
            missing += "、";
        missing += name;
    }
    if (missing.empty())
        return std::nullopt;
    return "只读数据不完整：" + dir.string() + " 中没有 " + missing + consequence;
}

} // namespace tallowick
