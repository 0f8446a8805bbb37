#include "records/history_filter.h"

#include <algorithm>
#include <cctype>

#include "base/local_time.h"

namespace tallowick {

namespace {

constexpr std::int64_t MAX_HAND = 100'000'000;
constexpr std::int64_t MAX_BLIND = HistoryFilter::MAX_BLIND;
constexpr std::int64_t MAX_POT = HistoryFilter::MAX_POT;
constexpr std::int64_t MAX_STACK = HistoryFilter::MAX_STACK;
constexpr std::int64_t MAX_FUNDED = 1'000'000'000;
// 2100-01-01: a file name starting with a larger number is not a table's start time.
constexpr std::int64_t LAST_UNIX_TIME = 4'102'444'800;

bool is_text(const Json& value, std::string_view text)
{
    return value.is_string() && value.get_ref<const std::string&>() == text;
}

std::string upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Trims white space, including the ideographic space that Chinese input methods type.
std::string_view trim(std::string_view text)
{
    constexpr std::string_view WIDE_SPACE = "\u3000";
    for (;;) {
        const std::size_t before = text.size();
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
            text.remove_prefix(1);
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
            text.remove_suffix(1);
        if (text.starts_with(WIDE_SPACE))
            text.remove_prefix(WIDE_SPACE.size());
        if (text.ends_with(WIDE_SPACE))
            text.remove_suffix(WIDE_SPACE.size());
        if (text.size() == before)
            return text;
    }
}

bool digit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<std::int64_t> HistoryFilter::started_at(std::string_view filename)
{
    const std::string_view head = filename.substr(0, filename.find('-'));
    if (head.empty() || head.size() > 10 || !std::all_of(head.begin(), head.end(), digit))
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : head)
        value = value * 10 + (c - '0');
    if (value <= 0 || value >= LAST_UNIX_TIME)
        return std::nullopt;
    return value;
}

namespace {

void read_result(const Json& record, HistorySummary& row)
{
    const Json& result = member(record, "result");
    const Json& payouts = member(result, "payouts");
    const Json& contributions = member(result, "contributions");
    if (!payouts.is_object() || !contributions.is_array() || contributions.empty())
        return;
    // Stored files key seat dictionaries by text; a document built in memory from the table's
    // JSON form does too, so "0" is the only key there is.
    const auto payout = integer_value(member(payouts, "0"), 0, MAX_POT);
    const auto contribution = integer_value(contributions[0], 0, MAX_STACK);
    const auto big_blind = integer_value(member(record, "big_blind"), 1, MAX_BLIND);
    const auto pot = integer_value(member(result, "pot"), 0, MAX_POT);
    if (!payout || !contribution || !big_blind || !pot)
        return;
    row.net = *payout - *contribution;
    row.pot = *pot;
    row.big_blind = *big_blind;
    row.valid_result = true;
    row.showdown = member(result, "showdown") == Json(true);
}

void read_hero_actions(const Json& record, HistorySummary& row)
{
    const Json& events = member(record, "events");
    if (!events.is_array())
        return;
    for (const Json& event : events) {
        if (!event.is_object() || !is_text(member(event, "kind"), "action")
            || !is_integer(member(event, "seat"), 0, 0))
            continue;
        const Json& action = member(event, "action");
        const bool raise = is_text(action, "raise");
        if (member(event, "all_in") == Json(true))
            row.all_in = true;
        if (raise)
            row.raised = true;
        if (is_text(member(event, "phase"), "preflop")) {
            if (raise || is_text(action, "call"))
                row.vpip = true;
            if (raise)
                row.pfr = true;
        }
    }
}

bool identity_checks_out(const Json& record, int players)
{
    const Json& deck = member(record, "deck");
    return is_integer(member(record, "hand"), 1, MAX_HAND)
        && is_integer(member(record, "button"), 0, 5)
        && is_integer(member(record, "small_blind"), 1, MAX_BLIND)
        && is_integer(member(record, "big_blind"), 1, MAX_BLIND) && deck.is_array()
        && deck.size() == DECK_SIZE && players > 0;
}

std::vector<std::string> names_of(const std::vector<const HistorySummary*>& rows)
{
    std::vector<std::string> names;
    names.reserve(rows.size());
    for (const HistorySummary* item : rows)
        names.push_back(item->file);
    return names;
}

} // namespace

void to_json(Json& out, const HistorySummary& s)
{
    out = Json { { "file", s.file }, { "id", s.id }, { "players", s.players }, { "net", s.net },
        { "pot", s.pot }, { "big_blind", s.big_blind }, { "valid_result", s.valid_result },
        { "showdown", s.showdown }, { "all_in", s.all_in }, { "raised", s.raised },
        { "vpip", s.vpip }, { "pfr", s.pfr }, { "day", s.day }, { "search", s.search } };
}

bool HistoryFilter::dated(std::string_view text)
{
    if (text.size() < 10 || text[4] != '-' || text[7] != '-')
        return false;
    for (std::size_t i : { 0, 1, 2, 3, 5, 6, 8, 9 })
        if (!digit(text[i]))
            return false;
    return true;
}

HistorySummary HistoryFilter::summary(const LoadedRecord& loaded, std::string_view filename)
{
    return summary(loaded, filename, local_utc_offset());
}

HistorySummary HistoryFilter::summary(
    const LoadedRecord& loaded, std::string_view filename, std::int64_t utc_offset)
{
    HistorySummary row;
    row.file = filename;
    row.search = upper(row.file);
    const Json& record = loaded.record;
    if (!loaded.ok() || !record.is_object())
        return row;

    const Json& stacks = member(record, "starting_stacks");
    if (stacks.is_array() && stacks.size() >= 2 && stacks.size() <= 6)
        row.players = static_cast<int>(stacks.size());
    if (identity_checks_out(record, row.players))
        row.id = History::hand_id(record);
    read_result(record, row);
    read_hero_actions(record, row);

    const Json& saved_at = member(record, "saved_at");
    const std::string saved = saved_at.is_string() ? saved_at.get<std::string>() : std::string();
    if (dated(saved))
        row.day = saved.substr(0, 10);
    else if (const auto started = started_at(filename))
        row.day = shifted_date_text(*started, utc_offset);

    row.search = upper(row.file + " " + row.id + " " + saved + " " + row.day);
    return row;
}

namespace {

// What every row is compared with, worked out once for a whole list.
struct Prepared {
    std::string query; // trimmed and upper-cased
    std::optional<std::string> cutoff; // the first day kept, with a day filter

    Prepared(const HistoryFilters& filters, std::string_view today)
        : query(upper(std::string(trim(filters.query))))
    {
        if (filters.days > 0)
            cutoff = add_days(today, -(filters.days - 1));
    }
};

bool passes(const HistorySummary& item, const HistoryFilters& filters, const Prepared& prepared,
    std::string_view today)
{
    if (!prepared.query.empty() && item.search.find(prepared.query) == std::string::npos)
        return false;
    if (filters.players > 0 && item.players != filters.players)
        return false;
    if (filters.result > 0) {
        if (!item.valid_result || (filters.result == 1 && item.net <= 0)
            || (filters.result == 2 && item.net >= 0) || (filters.result == 3 && item.net != 0))
            return false;
    }
    if (filters.ending > 0) {
        if (!item.valid_result || (filters.ending == 1 && !item.showdown)
            || (filters.ending == 2 && item.showdown))
            return false;
    }
    if ((filters.action == 1 && !item.all_in) || (filters.action == 2 && !item.raised))
        return false;
    if (filters.days > 0) {
        if (!prepared.cutoff || item.day.empty() || item.day < *prepared.cutoff || item.day > today)
            return false;
    }
    return true;
}

} // namespace

bool HistoryFilter::matches(
    const HistorySummary& item, const HistoryFilters& filters, std::string_view today)
{
    return passes(item, filters, Prepared(filters, today), today);
}

std::vector<std::string> HistoryFilter::select(
    const std::vector<HistorySummary>& items, const HistoryFilters& filters, std::string_view today)
{
    const Prepared prepared(filters, today);
    std::vector<const HistorySummary*> kept;
    for (const HistorySummary& item : items)
        if (passes(item, filters, prepared, today))
            kept.push_back(&item);
    const int sort = filters.sort;
    // Rows that already come newest first keep that order for ties under a stable sort, so
    // their names need not be compared again.
    std::vector<std::string_view> files;
    files.reserve(kept.size());
    for (const HistorySummary* item : kept)
        files.push_back(item->file);
    const bool newest_first = History::newest_first(files);
    if (newest_first && sort == 0)
        return names_of(kept);
    // Ratios in big blinds are compared by cross-multiplying, so no division and no rounding.
    const auto before = [sort, newest_first](const HistorySummary* a, const HistorySummary* b) {
        if (sort == 1 || sort == 2) {
            if (a->valid_result != b->valid_result)
                return a->valid_result;
            const Chips x = sort == 1 ? a->pot : a->net;
            const Chips y = sort == 1 ? b->pot : b->net;
            const Chips left = x * b->big_blind;
            const Chips right = y * a->big_blind;
            if (left != right)
                return sort == 1 ? left > right : left < right;
        }
        return !newest_first && History::newer(a->file, b->file);
    };
    std::stable_sort(kept.begin(), kept.end(), before);
    return names_of(kept);
}

HistoryTotals HistoryFilter::totals(
    const std::vector<HistorySummary>& items, const HistoryFilters& filters, std::string_view today)
{
    const Prepared prepared(filters, today);
    HistoryTotals totals;
    for (const HistorySummary& item : items) {
        if (!item.valid_result || !passes(item, filters, prepared, today))
            continue;
        ++totals.hands;
        totals.net_bb += static_cast<double>(item.net) / static_cast<double>(item.big_blind);
        totals.vpip += item.vpip ? 1 : 0;
        totals.pfr += item.pfr ? 1 : 0;
    }
    return totals;
}

std::vector<Card> HistoryFilter::hero_hole(const Json& record)
{
    const Json& deck = member(record, "deck");
    const Json& stacks = member(record, "starting_stacks");
    const Json& events = member(record, "events");
    if (!deck.is_array() || !stacks.is_array() || !events.is_array() || events.empty())
        return {};
    const Json& start = events[0];
    const auto seats = static_cast<std::int64_t>(stacks.size());
    const auto button = integer_value(member(start, "button"), 0, seats - 1);
    if (!start.is_object() || !is_text(member(start, "kind"), "start") || !button)
        return {};

    std::vector<int> order;
    for (int pass = 0; pass < 2; ++pass)
        for (int id = 0; id < static_cast<int>(seats); ++id) {
            const bool after_button = id > *button;
            if (after_button == (pass == 0)
                && is_integer(stacks[static_cast<std::size_t>(id)], 1, MAX_FUNDED))
                order.push_back(id);
        }
    const auto place = std::find(order.begin(), order.end(), 0);
    if (place == order.end())
        return {};
    const auto s = static_cast<std::size_t>(place - order.begin());
    const std::size_t n = order.size();
    if (deck.size() <= s + n)
        return {};
    const auto first = integer_value(deck[s], 0, DECK_SIZE - 1);
    const auto second = integer_value(deck[s + n], 0, DECK_SIZE - 1);
    if (!first || !second)
        return {};
    return { static_cast<Card>(*first), static_cast<Card>(*second) };
}

} // namespace tallowick
