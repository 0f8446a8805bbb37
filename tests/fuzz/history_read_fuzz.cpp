// Arbitrary bytes as a history file or table file: reading, replaying (finished or not),
// restoring, identifying and summarising it must never crash, hang or read out of bounds,
// whatever the file holds.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "records/history.h"
#include "records/history_filter.h"
#include "records/session.h"
#include "table/table_json.h"

namespace {

const std::filesystem::path& scratch_file()
{
    static const std::filesystem::path path = std::filesystem::temp_directory_path()
        / ("tallowick-history-fuzz-" + std::to_string(::getpid()) + ".json");
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tallowick;
    {
        std::ofstream out(scratch_file(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const LoadedRecord loaded = History::read_record(scratch_file());
    HistoryFilter::summary(loaded, "1700000000-1-0001.json", 0);
    Session::restore(scratch_file());
    if (!loaded.ok())
        return 0;
    History::hand_id(loaded.record);
    HistoryFilter::hero_hole(loaded.record);
    for (bool complete : { true, false }) {
        const ReplayResult replayed = History::replay(loaded.record, complete);
        if (!replayed.ok())
            continue;
        // An accepted record rebuilds a table that keeps the chips it started with.
        Chips total = 0;
        for (const Json& stack : loaded.record["starting_stacks"])
            total += *integer_value(stack, 0, 100'000'000);
        if (replayed.game->chip_total() != total)
            __builtin_trap();
        for (const Frame& frame : replayed.frames)
            Json(frame).dump();
    }
    return 0;
}
