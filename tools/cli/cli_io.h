#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "base/json_util.h"

namespace tallowick::cli {

// Reads a whole input file, or standard input for "-", refusing anything over `limit` bytes.
// On failure `error` holds a Chinese message.
std::optional<std::string> read_input(
    const std::string& path, std::string& error, std::size_t limit = 16 * 1024 * 1024);

// Prints a one-line JSON error to standard error.
void print_error(const Json& error);

} // namespace tallowick::cli
