#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace tallowick {

// Why a whole file could not be read.
enum class ReadFailure { None, Missing, Unreadable, TooLarge };

struct FileText {
    std::string text;
    ReadFailure failure = ReadFailure::None;

    bool ok() const { return failure == ReadFailure::None; }
};

// The whole file at `path` when it holds at most `limit` bytes. `Missing` when the file or a
// folder on its path does not exist, `Unreadable` when it cannot be opened or a read fails,
// `TooLarge` when it holds more than `limit` bytes: reading stops one chunk past the limit, so
// an oversized file is never read whole. The text is empty unless the read succeeded.
FileText read_file_text(const std::filesystem::path& path, std::size_t limit);

// The same read for callers that treat every failure alike: the text, or nothing.
std::optional<std::string> read_whole_file(const std::filesystem::path& path, std::size_t limit);

} // namespace tallowick
