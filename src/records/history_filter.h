#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/history.h"

namespace tallowick {

// One stored hand as the history list shows, searches, filters and sorts it, taken from the
// record's own fields without rebuilding the hand. Every number is checked with the integer
// test; a field that fails keeps its default.
struct HistorySummary {
    std::string file;
    std::string id; // the hand identifier, only when the identity fields check out
    int players = 0; // seat count, when the stacks are a list of 2..6
    Chips net = 0; // seat 0's winnings minus its contribution
    Chips pot = 0; // final pot
    Chips big_blind = 1; // stays 1 without a valid result, so ratios never divide by zero
    bool valid_result = false;
    bool showdown = false;
    bool all_in = false; // seat 0 made an action marked all-in
    bool raised = false; // seat 0 raised on some street
    bool vpip = false; // seat 0 called or raised preflop
    bool pfr = false; // seat 0 raised preflop
    std::string day; // local date "YYYY-MM-DD", or empty
    std::string search; // upper-cased text the search field matches

    bool operator==(const HistorySummary&) const = default;
};

void to_json(Json& out, const HistorySummary& summary);

// The history browser's filter sheet; 0 or empty means "all".
struct HistoryFilters {
    std::string query;
    int players = 0; // 0, or a seat count 2..6
    int result = 0; // 1 net won, 2 net lost, 3 broke even
    int ending = 0; // 1 showdown, 2 no showdown
    int action = 0; // 1 went all-in, 2 raised
    int days = 0; // calendar days counted back from today, today included
    int sort = 0; // 0 newest first, 1 largest pot first, 2 biggest loss first
    bool operator==(const HistoryFilters&) const = default;
};

// The statistics row of the history list: the matching rows with a valid result, seat 0's net
// over them in big blinds and how many of them seat 0 entered voluntarily or raised preflop.
struct HistoryTotals {
    int hands = 0;
    double net_bb = 0;
    int vpip = 0;
    int pfr = 0;
};

// Pure functions over stored records and their summaries: nothing here reads files or replays.
struct HistoryFilter {
    // Bounds of the numbers a summary takes from a record.
    static constexpr std::int64_t MAX_BLIND = 1'000'000;
    static constexpr std::int64_t MAX_POT = 900'000'000;
    static constexpr std::int64_t MAX_STACK = 100'000'000;

    // Whether `text` begins with a date of the form YYYY-MM-DD (digits, not a calendar check).
    static bool dated(std::string_view text);
    // The table's start time that leads a history file name, when it is a plausible Unix time
    // (after the epoch, before 2100).
    static std::optional<std::int64_t> started_at(std::string_view filename);

    // The row of one history file. `loaded` is what History::read_record gave; an error gives
    // the default row, listed and searchable by its file name only.
    static HistorySummary summary(const LoadedRecord& loaded, std::string_view filename);
    // The same with an explicit offset from UTC (seconds) for dating a record by its file name.
    static HistorySummary summary(
        const LoadedRecord& loaded, std::string_view filename, std::int64_t utc_offset);

    // Whether a row passes the filters; `today` is the local date "YYYY-MM-DD".
    static bool matches(
        const HistorySummary& item, const HistoryFilters& filters, std::string_view today);
    // The file names of the matching rows in display order.
    static std::vector<std::string> select(const std::vector<HistorySummary>& items,
        const HistoryFilters& filters, std::string_view today);

    // The statistics of the matching rows (order does not matter here).
    static HistoryTotals totals(const std::vector<HistorySummary>& items,
        const HistoryFilters& filters, std::string_view today);

    // Seat 0's two hole cards read from the deck in dealing order, or an empty list when the
    // record leaves any doubt (the screen then shows face-down cards).
    static std::vector<Card> hero_hole(const Json& record);
};

} // namespace tallowick
