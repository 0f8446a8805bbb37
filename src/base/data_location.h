#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tallowick {

// The program's read-only tables (equities, push/fold, chart, calibration) live in one folder
// that ships with the executable. It is found from where the executable is, never from the
// working directory, so the program behaves the same wherever it is started.

// Names the data folder ahead of every other place when set and not empty.
inline constexpr std::string_view DATA_DIR_VARIABLE = "TALLOWICK_DATA_DIR";

// The tables the data folder holds; a folder without one of them leaves a part of the program
// (the strongest computer level, the coach's preflop tables) without its data.
inline constexpr std::array<std::string_view, 5> DATA_FILES = { "preflop-equity.bin",
    "pushfold.json", "preflop.json", "range-calibration.json", "arena-evidence.json" };

// The running executable: /proc/self/exe where the system has it, else `argv0` made absolute
// (searched for on PATH when it names no folder); empty when neither gives a file.
std::filesystem::path executable_path(std::string_view argv0 = {});

// The data folder for an executable at `executable`, the first of: the folder named by
// TALLOWICK_DATA_DIR; a `data` folder beside the executable; the source tree's data folder
// while the executable lies inside the build tree it was built in; the installed layout's
// `<exe>/../share/tallowick/data`. When none of them exists the installed layout's folder is
// returned, so that a report of what is missing names where the tables were expected; empty
// when the executable is not known (an empty folder holds nothing, it never means the working
// directory).
std::filesystem::path locate_data_dir(const std::filesystem::path& executable);

// The data folder of this process, located once from `executable_path()`.
const std::filesystem::path& program_data_dir();

// A Chinese message naming the tables missing from `dir` (and the folder), or nothing when all
// of them are there.
std::optional<std::string> missing_data_message(const std::filesystem::path& dir);

} // namespace tallowick
