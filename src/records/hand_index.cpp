#include "records/hand_index.h"

#include <algorithm>
#include <array>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include <fcntl.h>
#include <fmt/format.h>
#include <simdjson.h>
#include <sys/stat.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <unistd.h>

#include "base/atomic_file.h"
#include "base/fast_json.h"
#include "base/file_read.h"
#include "base/local_time.h"
#include "records/hero_decisions.h"

namespace tallowick {

namespace {

// Bounds of the stamps: sizes up to 2^53 bytes, times within ±4·10^18 ns of the epoch.
constexpr std::int64_t MAX_SIZE = std::int64_t { 1 } << 53;
constexpr std::int64_t MAX_TIME = 4'000'000'000'000'000'000;
constexpr std::int64_t MAX_OFFSET = 18 * 3600;
// The identifier a summary carries: "TW-" and 16 hex digits.
constexpr std::size_t ID_SIZE = 19;
// Fields of one entry, in the order they are written.
constexpr std::size_t FIELDS = 12;
// An entry's decisions are a list inside the entry, a list inside the entry list inside the
// document; the parser counts one level more than there are containers.
constexpr std::size_t DEPTH = 5;
// A decision is written as one number: point · 32 + topic · 8 + tags.
constexpr std::int64_t MAX_POINT = 1'000'000;
constexpr int TOPIC_SHIFT = 3;
constexpr int POINT_SHIFT = 5;

enum Flag : int {
    VALID_RESULT = 1,
    SHOWDOWN = 2,
    ALL_IN = 4,
    RAISED = 8,
    VPIP = 16,
    PFR = 32,
    REPLAYED = 64,
};
constexpr int ALL_FLAGS = 127;

// The stamp of `name` in the folder open as `folder`: one lookup of one name, not of a path.
HandIndex::Stamp stamp_of(int folder, const std::string& name)
{
    struct stat info { };
    if (folder < 0 || ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0
        || !S_ISREG(info.st_mode))
        return {};
    return { static_cast<std::int64_t>(info.st_size),
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec };
}

// The stamps of the named files of `directory`, in order. A thousand lookups take a few
// milliseconds, so large folders are stamped by a few threads at once.
std::vector<HandIndex::Stamp> stamps_of(
    const std::filesystem::path& directory, const std::vector<std::string>& names)
{
    constexpr std::size_t CHUNK = 4096;
    constexpr std::size_t MAX_THREADS = 4;
    std::vector<HandIndex::Stamp> stamps(names.size());
    const int folder = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const auto stamp_range = [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i)
            stamps[i] = stamp_of(folder, names[i]);
    };
    const std::size_t threads = std::clamp<std::size_t>(names.size() / CHUNK, 1, MAX_THREADS);
    const std::size_t share = (names.size() + threads - 1) / threads;
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < threads; ++t)
        helpers.emplace_back(stamp_range, t * share, std::min(names.size(), (t + 1) * share));
    stamp_range(0, std::min(names.size(), share));
    for (std::thread& helper : helpers)
        helper.join();
    if (folder >= 0)
        ::close(folder);
    return stamps;
}

HistorySummary unread_row(std::string_view file, std::int64_t utc_offset)
{
    return HistoryFilter::summary(LoadedRecord { {}, "-" }, file, utc_offset);
}

// A JSON text of `text`, which must be valid UTF-8.
void append_text(fmt::memory_buffer& out, std::string_view text)
{
    out.push_back('"');
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (static_cast<unsigned char>(c) < 0x20) {
            fmt::format_to(std::back_inserter(out), "\\u{:04x}", static_cast<int>(c));
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
}

bool writable(const HistorySummary& row)
{
    for (const std::string* text : { &row.file, &row.id, &row.day, &row.search })
        if (!simdjson::validate_utf8(text->data(), text->size()))
            return false;
    return true;
}

// A number of the document through the one integer test.
std::optional<std::int64_t> checked(
    simdjson::dom::element value, std::int64_t low, std::int64_t high)
{
    switch (value.type()) {
    case simdjson::dom::element_type::INT64:
        return integer_value(Json(value.get_int64().value_unsafe()), low, high);
    case simdjson::dom::element_type::UINT64:
        return integer_value(Json(value.get_uint64().value_unsafe()), low, high);
    case simdjson::dom::element_type::DOUBLE:
        return integer_value(Json(value.get_double().value_unsafe()), low, high);
    default:
        return std::nullopt;
    }
}

std::optional<std::int64_t> checked(
    simdjson::simdjson_result<simdjson::dom::element> value, std::int64_t low, std::int64_t high)
{
    if (value.error())
        return std::nullopt;
    return checked(value.value_unsafe(), low, high);
}

std::optional<std::string_view> text_of(simdjson::dom::element value)
{
    std::string_view text;
    if (value.get_string().get(text))
        return std::nullopt;
    return text;
}

std::optional<HandIndex::HandDecisions> decisions_from(simdjson::dom::element value, bool replayed)
{
    simdjson::dom::array list;
    if (value.get_array().get(list) || (!replayed && list.size() != 0))
        return std::nullopt;
    HandIndex::HandDecisions out;
    out.replayed = replayed;
    constexpr std::int64_t MAX_CODE
        = (MAX_POINT << POINT_SHIFT) | (std::int64_t { 3 } << TOPIC_SHIFT) | 7;
    for (simdjson::dom::element item : list) {
        const auto code = checked(item, 0, MAX_CODE);
        if (!code)
            return std::nullopt;
        out.list.push_back({ static_cast<int>(*code >> POINT_SHIFT),
            static_cast<int>((*code >> TOPIC_SHIFT) & 3), static_cast<int>(*code & 7) });
    }
    return out;
}

bool plain_name(std::string_view file)
{
    return file.size() > 5 && file.ends_with(".json") && !file.starts_with('.')
        && file.find('/') == std::string_view::npos && file.find('\0') == std::string_view::npos;
}

std::optional<HandIndex::Cached> entry_of(simdjson::dom::element value)
{
    simdjson::dom::array list;
    if (value.get_array().get(list))
        return std::nullopt;
    // One pass over the list (indexing a list walks it from its start each time).
    std::array<simdjson::dom::element, FIELDS> fields;
    std::size_t count = 0;
    for (simdjson::dom::element field : list) {
        if (count == FIELDS)
            return std::nullopt;
        fields[count++] = field;
    }
    if (count != FIELDS)
        return std::nullopt;
    const auto file = text_of(fields[0]);
    const auto size = checked(fields[1], 0, MAX_SIZE);
    const auto mtime = checked(fields[2], -MAX_TIME, MAX_TIME);
    const auto id = text_of(fields[3]);
    const auto players = checked(fields[4], 0, 6);
    const auto net = checked(fields[5], -HistoryFilter::MAX_STACK, HistoryFilter::MAX_POT);
    const auto pot = checked(fields[6], 0, HistoryFilter::MAX_POT);
    const auto big_blind = checked(fields[7], 1, HistoryFilter::MAX_BLIND);
    const auto flags = checked(fields[8], 0, ALL_FLAGS);
    const auto day = text_of(fields[9]);
    const auto search = text_of(fields[10]);
    const auto decisions = flags ? decisions_from(fields[11], *flags & REPLAYED) : std::nullopt;
    if (!decisions || !file || !size || !mtime || !id || !players || !net || !pot || !big_blind
        || !flags || !day || !search || !plain_name(*file) || *players == 1
        || !(id->empty() || (id->size() == ID_SIZE && id->starts_with("TW-")))
        || !(day->empty() || (day->size() == 10 && HistoryFilter::dated(*day))))
        return std::nullopt;
    HandIndex::Cached entry;
    HistorySummary& row = entry.row;
    row.file = *file;
    row.id = *id;
    row.players = static_cast<int>(*players);
    row.net = *net;
    row.pot = *pot;
    row.big_blind = *big_blind;
    row.valid_result = *flags & VALID_RESULT;
    row.showdown = *flags & SHOWDOWN;
    row.all_in = *flags & ALL_IN;
    row.raised = *flags & RAISED;
    row.vpip = *flags & VPIP;
    row.pfr = *flags & PFR;
    row.day = *day;
    row.search = *search;
    // Without a valid result a summary keeps the defaults of the result's fields.
    if (!row.valid_result && (row.net != 0 || row.pot != 0 || row.big_blind != 1 || row.showdown))
        return std::nullopt;
    entry.decisions = std::move(*decisions);
    entry.stamp = { *size, *mtime };
    return entry;
}

} // namespace

HandIndex HandIndex::open(const std::filesystem::path& hands_directory)
{
    return open(hands_directory, local_utc_offset());
}

HandIndex HandIndex::open(const std::filesystem::path& hands_directory, std::int64_t utc_offset)
{
    return open_listing(
        hands_directory, utc_offset, [&] { return read_cache(hands_directory, utc_offset); });
}

HandIndex HandIndex::open(const std::filesystem::path& hands_directory, std::int64_t utc_offset,
    std::optional<std::vector<Cached>> cached)
{
    return open_listing(hands_directory, utc_offset, [&] { return std::move(cached); });
}

HandIndex HandIndex::open(const std::filesystem::path& hands_directory, std::int64_t utc_offset,
    std::optional<std::vector<Cached>> cached, std::vector<std::string> names)
{
    return open_listing(
        hands_directory, utc_offset, [&] { return std::move(cached); }, &names);
}

std::optional<std::vector<HandIndex::Cached>> HandIndex::read_cache(
    const std::filesystem::path& hands_directory, std::int64_t utc_offset)
{
    const FileText file = read_file_text(hands_directory / std::string(FILE_NAME), MAX_BYTES);
    if (!file.ok())
        return std::nullopt;
    std::optional<std::vector<Cached>> parsed = parse(file.text, utc_offset);
    if (!parsed)
        return std::nullopt;
    std::unordered_set<std::string_view> names;
    names.reserve(parsed->size());
    for (const Cached& entry : *parsed)
        if (!names.insert(entry.row.file).second)
            return std::nullopt;
    return parsed;
}

HandIndex HandIndex::from_cache(const std::filesystem::path& hands_directory,
    std::int64_t utc_offset, std::vector<Cached> cached)
{
    HandIndex index;
    index.directory_ = hands_directory;
    index.utc_offset_ = utc_offset;
    index.cache_loaded_ = true;
    index.rows_.reserve(cached.size());
    index.decisions_.reserve(cached.size());
    index.stamps_.reserve(cached.size());
    for (Cached& entry : cached) {
        index.rows_.push_back(std::move(entry.row));
        index.decisions_.push_back(std::move(entry.decisions));
        index.stamps_.push_back(entry.stamp);
    }
    index.final_.assign(index.rows_.size(), true);
    return index;
}

std::vector<HandIndex::Cached> HandIndex::entries() const
{
    std::vector<Cached> out;
    out.reserve(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (final_[i] && stamps_[i].size >= 0)
            out.push_back({ rows_[i], decisions_[i], stamps_[i] });
    return out;
}

HandIndex HandIndex::open_listing(const std::filesystem::path& hands_directory,
    std::int64_t utc_offset, const std::function<std::optional<std::vector<Cached>>()>& load,
    std::vector<std::string>* listed)
{
    HandIndex index;
    index.directory_ = hands_directory;
    index.utc_offset_ = utc_offset;
    // The cache is read, parsed and mapped by name while the folder is listed and its files
    // stamped.
    std::vector<Cached> cached;
    std::unordered_map<std::string_view, std::size_t> by_name;
    std::thread reader([&] {
        std::optional<std::vector<Cached>> loaded = load();
        if (!loaded)
            return;
        cached = std::move(*loaded);
        by_name.reserve(cached.size());
        for (std::size_t i = 0; i < cached.size(); ++i)
            by_name.emplace(cached[i].row.file, i);
        index.cache_loaded_ = true;
    });
    const std::vector<std::string> names
        = listed ? std::move(*listed) : History::files(hands_directory, index.listing_error_);
    if (!index.listing_error_)
        index.stamps_ = stamps_of(hands_directory, names);
    reader.join();
    if (index.listing_error_)
        return index;
    // Every lookup first, then the kept rows are moved out (the map refers to their names).
    std::vector<std::ptrdiff_t> kept_from(names.size(), -1);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Stamp& stamp = index.stamps_[i];
        const auto found = by_name.find(names[i]);
        if (found != by_name.end() && stamp.size >= 0 && cached[found->second].stamp == stamp)
            kept_from[i] = static_cast<std::ptrdiff_t>(found->second);
    }
    by_name.clear();
    index.rows_.reserve(names.size());
    index.decisions_.reserve(names.size());
    index.final_.reserve(names.size());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const bool same = kept_from[i] >= 0;
        if (same) {
            Cached& entry = cached[static_cast<std::size_t>(kept_from[i])];
            index.rows_.push_back(std::move(entry.row));
            index.decisions_.push_back(std::move(entry.decisions));
            ++kept;
        } else {
            index.pending_.push_back(i);
            index.rows_.push_back(unread_row(names[i], utc_offset));
            index.decisions_.emplace_back();
        }
        index.final_.push_back(same);
    }
    index.changed_ = !index.cache_loaded_ || kept != cached.size() || !index.pending_.empty();
    return index;
}

HandIndex::HandDecisions HandIndex::decisions_of(const LoadedRecord& loaded)
{
    HandDecisions out;
    if (!loaded.ok())
        return out;
    const ReplayResult rebuilt = History::replay(loaded.record);
    if (!rebuilt.ok())
        return out;
    out.replayed = true;
    for (const DecisionPoint& point : HeroDecisions::points(rebuilt)) {
        Decision decision { point.point, 0, 0 };
        const auto& topics = HeroDecisions::TOPICS;
        decision.topic = static_cast<int>(
            std::find(topics.begin(), topics.end(), point.topic) - topics.begin());
        for (std::size_t bit = 0; bit < HeroDecisions::TAGS.size(); ++bit)
            if (std::find(point.tags.begin(), point.tags.end(), HeroDecisions::TAGS[bit])
                != point.tags.end())
                decision.tags |= 1 << bit;
        out.list.push_back(decision);
    }
    return out;
}

std::pair<HistorySummary, HandIndex::HandDecisions> HandIndex::read_row(std::size_t index) const
{
    const std::string& name = rows_[index].file;
    const LoadedRecord loaded = History::read_record(directory_ / name);
    return { HistoryFilter::summary(loaded, name, utc_offset_), decisions_of(loaded) };
}

void HandIndex::keep(std::size_t index, std::pair<HistorySummary, HandDecisions> read)
{
    rows_[index] = std::move(read.first);
    decisions_[index] = std::move(read.second);
    final_[index] = true;
    ++read_;
}

void HandIndex::read(std::size_t index)
{
    keep(index, read_row(index));
}

void HandIndex::step(std::size_t max_files, std::chrono::nanoseconds budget)
{
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t done = 0; next_ < pending_.size();) {
        const std::size_t index = pending_[next_];
        if (final_[index]) {
            ++next_;
            continue;
        }
        if (done == std::max<std::size_t>(max_files, 1)
            || (done > 0 && std::chrono::steady_clock::now() - start >= budget))
            break;
        read(index);
        ++next_;
        ++done;
    }
}

void HandIndex::finish_newest(std::size_t count)
{
    for (std::size_t i = next_; i < pending_.size() && pending_[i] < count; ++i)
        if (!final_[pending_[i]])
            read(pending_[i]);
}

void HandIndex::finish()
{
    finish_newest(rows_.size());
    next_ = pending_.size();
}

void HandIndex::finish_on_threads(
    const std::function<void(std::size_t done)>& progress, const std::atomic<bool>* stop)
{
    // A batch is read side by side into its own list and then kept in order on this thread, as
    // neighbouring rows must not be written at once (the final marks share words).
    constexpr std::size_t BATCH = 512;
    std::vector<std::size_t> waiting;
    for (std::size_t i = next_; i < pending_.size(); ++i)
        if (!final_[pending_[i]])
            waiting.push_back(pending_[i]);
    std::vector<std::pair<HistorySummary, HandDecisions>> batch;
    for (std::size_t from = 0; from < waiting.size(); from += BATCH) {
        if (stop && stop->load(std::memory_order_relaxed))
            return;
        const std::size_t to = std::min(waiting.size(), from + BATCH);
        batch.assign(to - from, {});
        tbb::parallel_for(tbb::blocked_range<std::size_t>(from, to, 4),
            [&](const tbb::blocked_range<std::size_t>& range) {
                for (std::size_t i = range.begin(); i != range.end(); ++i)
                    batch[i - from] = read_row(waiting[i]);
            });
        for (std::size_t i = from; i < to; ++i)
            keep(waiting[i], std::move(batch[i - from]));
        if (progress)
            progress(done());
    }
    next_ = pending_.size();
}

void HandIndex::finish_on_threads(Progress& progress)
{
    progress.total = total();
    progress.done = done();
    finish_on_threads([&progress](std::size_t done) { progress.done = done; }, &progress.stop);
}

std::ptrdiff_t HandIndex::find(std::string_view file) const
{
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].file == file)
            return static_cast<std::ptrdiff_t>(i);
    return -1;
}

std::string HandIndex::text() const
{
    fmt::memory_buffer out;
    fmt::format_to(std::back_inserter(out),
        "{{\"format\":\"{}\",\"version\":{},\"utc_offset\":{},\"entries\":[", FORMAT, VERSION,
        utc_offset_);
    bool first = true;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const HistorySummary& row = rows_[i];
        const std::vector<Decision>& decisions = decisions_[i].list;
        if (!final_[i] || stamps_[i].size < 0 || !writable(row)
            || std::any_of(decisions.begin(), decisions.end(),
                [](const Decision& decision) { return decision.point > MAX_POINT; }))
            continue;
        out.append(std::string_view(first ? "\n[" : ",\n["));
        first = false;
        append_text(out, row.file);
        fmt::format_to(std::back_inserter(out), ",{},{},", stamps_[i].size, stamps_[i].mtime_ns);
        append_text(out, row.id);
        const int flags = (row.valid_result ? VALID_RESULT : 0) | (row.showdown ? SHOWDOWN : 0)
            | (row.all_in ? ALL_IN : 0) | (row.raised ? RAISED : 0) | (row.vpip ? VPIP : 0)
            | (row.pfr ? PFR : 0) | (decisions_[i].replayed ? REPLAYED : 0);
        fmt::format_to(std::back_inserter(out), ",{},{},{},{},{},", row.players, row.net, row.pot,
            row.big_blind, flags);
        append_text(out, row.day);
        out.push_back(',');
        append_text(out, row.search);
        out.append(std::string_view(",["));
        bool first_decision = true;
        for (const Decision& decision : decisions) {
            if (!first_decision)
                out.push_back(',');
            first_decision = false;
            fmt::format_to(std::back_inserter(out), "{}",
                (std::int64_t { decision.point } << POINT_SHIFT) | (decision.topic << TOPIC_SHIFT)
                    | decision.tags);
        }
        out.append(std::string_view("]]"));
    }
    out.append(std::string_view("]}\n"));
    return fmt::to_string(out);
}

std::optional<std::vector<HandIndex::Cached>> HandIndex::parse(
    const std::string& text, std::int64_t utc_offset)
{
    simdjson::dom::parser parser;
    simdjson::dom::element document;
    if (parse_with(parser, text, has_padding(text), DEPTH, document))
        return std::nullopt;
    simdjson::dom::object fields;
    if (document.get_object().get(fields) || fields.size() != 4)
        return std::nullopt;
    std::string_view format;
    simdjson::dom::array entries;
    if (fields["format"].get_string().get(format) || format != FORMAT
        || checked(fields["version"], VERSION, VERSION) != VERSION
        || checked(fields["utc_offset"], -MAX_OFFSET, MAX_OFFSET) != utc_offset
        || fields["entries"].get_array().get(entries))
        return std::nullopt;

    std::vector<Cached> out;
    out.reserve(entries.size());
    for (simdjson::dom::element value : entries) {
        std::optional<Cached> entry = entry_of(value);
        if (!entry)
            return std::nullopt;
        out.push_back(std::move(*entry));
    }
    return out;
}

std::error_code HandIndex::save() const
{
    std::error_code error;
    if (!changed_ || listing_error_ || !std::filesystem::is_directory(directory_, error))
        return {};
    return write_file_atomically(directory_ / std::string(FILE_NAME), text());
}

} // namespace tallowick
