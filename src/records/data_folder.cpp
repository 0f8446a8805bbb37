#include "records/data_folder.h"

#include <system_error>

#include "base/atomic_file.h"
#include "records/history.h"

namespace tallowick {

namespace {

int remove_temporaries_in(const std::filesystem::path& folder)
{
    int removed = 0;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::filesystem::path& path = it->path();
        std::error_code status_error;
        const std::filesystem::file_status status = it->symlink_status(status_error);
        if (!is_temporary_name(path.filename().string()) || status_error
            || !std::filesystem::is_regular_file(status))
            continue;
        std::error_code remove_error;
        if (std::filesystem::remove(path, remove_error))
            ++removed;
    }
    return removed;
}

} // namespace

int remove_leftover_temporaries(const std::filesystem::path& data_dir)
{
    if (data_dir.empty())
        return 0;
    return remove_temporaries_in(data_dir)
        + remove_temporaries_in(data_dir / std::string(History::DIRECTORY));
}

} // namespace tallowick
