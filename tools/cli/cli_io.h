#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "base/folder_lock.h"
#include "base/json_util.h"
#include "cards/preflop_equity.h"

namespace tallowick::cli {

// Reads a whole input file, or standard input for "-", refusing anything over `limit` bytes.
// On failure `error` holds a Chinese message.
std::optional<std::string> read_input(
    const std::string& path, std::string& error, std::size_t limit = 16 * 1024 * 1024);

// Prints a one-line JSON error to standard error.
void print_error(const Json& error);

// Prints `message` as a JSON error and ends the command with exit status 1.
[[noreturn]] void refuse(const std::string& message);

// Takes the lock of a per-user data folder for a command that writes there (or must read it
// whole). While another program holds it the command says so on the error output and ends with
// exit status 1; a folder where no lock file can be made is used without one. Without `create`
// a missing folder is left missing (and nothing is locked).
FolderLock lock_data_folder(const std::string& data_dir, bool create = true);

// Adds `--data-dir`: the folder the push/fold and chart tables are read from instead of the
// program's data folder.
void add_tables_dir_option(CLI::App& command);

// The equity cache the solvers read; refuses when it cannot be read.
PreflopEquity read_equity_cache(const std::string& path);

// Writes a solved table file, {"version", "positions", "tables"}, through the atomic writer;
// refuses when it cannot.
void write_table_file(
    const std::string& path, std::string_view version, Json positions, Json tables);

// Says on standard error which read-only tables the folder in use lacks, for the commands whose
// computer opponents or coach read them; silent when all are there.
void report_missing_tables();

} // namespace tallowick::cli
