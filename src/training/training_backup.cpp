#include "training/training_backup.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include <fmt/core.h>

#include "base/atomic_file.h"
#include "base/file_read.h"
#include "records/history.h"

namespace tallowick {

namespace {

std::string dump(const Json& value)
{
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json object_or_empty(const Json& value)
{
    return value.is_object() ? value : Json::object();
}

std::int64_t tries_of(const Json& entry)
{
    return integer_value(member(entry, "tries"), 0, INT64_MAX / 2).value_or(0);
}

// The review flag an academy answer carries: its own, or for entries written before the flag
// existed, whether it took more than one try.
bool missed_of(const Json& entry)
{
    const Json& missed = member(entry, "missed");
    return missed.is_boolean() ? missed.get<bool>() : tries_of(entry) > 1;
}

Json merge_academy(const Json& local, const Json& incoming)
{
    Json out = object_or_empty(local);
    const Json entries = object_or_empty(incoming);
    for (const auto& [key, theirs] : entries.items()) {
        if (!out.contains(key)) {
            out[key] = theirs;
            continue;
        }
        const Json mine = out[key];
        const Json& later = member_text(theirs, "date") > member_text(mine, "date") ? theirs : mine;
        Json merged = mine;
        merged["correct"] = member_flag(mine, "correct") || member_flag(theirs, "correct");
        merged["tries"] = std::max(tries_of(mine), tries_of(theirs));
        merged["date"] = member_text(later, "date");
        merged["missed"] = missed_of(later);
        out[key] = std::move(merged);
    }
    return out;
}

// Entries of `incoming` under keys that `local` lacks are added; local entries win. Ordered
// objects look keys up linearly, so the keys are indexed once and new entries appended at the
// end directly.
Json merge_keyed(const Json& local, const Json& incoming)
{
    Json out = object_or_empty(local);
    const Json entries = object_or_empty(incoming);
    std::set<std::string_view> keys;
    for (const auto& [key, value] : out.items())
        keys.insert(key);
    std::vector<std::pair<std::string, Json>> added;
    for (const auto& [key, value] : entries.items())
        if (keys.insert(key).second)
            added.emplace_back(key, value);
    auto& items = static_cast<Json::object_t::Container&>(out.get_ref<Json::object_t&>());
    for (auto& [key, value] : added)
        items.emplace_back(std::move(key), std::move(value));
    return out;
}

// Deletes the history files this import wrote; the import reports its failure either way.
void remove_created(const std::vector<std::filesystem::path>& created)
{
    for (const auto& path : created) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
}

bool location_error(const std::error_code& error)
{
    switch (error.value()) {
    case EACCES:
    case EPERM:
    case ENOENT:
    case ENOTDIR:
    case EISDIR:
    case EROFS:
    case ENAMETOOLONG:
        return error.category() == std::generic_category()
            || error.category() == std::system_category();
    default:
        return false;
    }
}

} // namespace

std::int64_t TrainingBackup::saved_at_seconds(const Json& record)
{
    std::string text = member_text(record, "saved_at");
    std::replace(text.begin(), text.end(), ' ', 'T');
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &year, &month, &day, &hour, &minute,
            &second, &tail)
            != 6
        || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60
        || year < 1900)
        return 0;
    std::tm local {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    return seconds < 0 ? 0 : static_cast<std::int64_t>(seconds);
}

std::string TrainingBackup::export_file(const std::filesystem::path& path,
    const TrainingStore& store, const std::filesystem::path& directory,
    const BackupProgress& progress)
{
    Json hands = Json::array();
    const std::vector<std::string> names = History::files(directory);
    for (const std::string& name : names) {
        LoadedRecord loaded = History::read_record(directory / name);
        if (!loaded.ok() || !History::replay(loaded.record).ok())
            return std::string(EXPORT_INVALID_HANDS);
        hands.push_back(std::move(loaded.record));
        if (progress && !progress(hands.size(), names.size()))
            return std::string(CANCELLED);
    }
    const Json backup { { "format", FORMAT }, { "version", VERSION }, { "profile", store.data },
        { "hands", std::move(hands) } };
    const std::string text = dump(backup);
    if (text.size() > MAX_BYTES)
        return std::string(EXPORT_TOO_LARGE);
    const std::error_code error = write_file_atomically(path, text);
    if (error)
        return std::string(location_error(error) ? EXPORT_NO_PLACE : EXPORT_WRITE_FAILED);
    return {};
}

Json TrainingBackup::merge(const Json& local, const Json& incoming)
{
    Json out = local;
    out["academy"] = merge_academy(member(local, "academy"), member(incoming, "academy"));
    for (const char* key : { "marks", "branches", "decisions" })
        out[key] = merge_keyed(member(local, key), member(incoming, key));
    Json attempts = member(local, "attempts").is_array() ? local["attempts"] : Json::array();
    std::set<std::string> ids;
    for (const Json& attempt : attempts)
        ids.insert(member_text(attempt, "id"));
    const Json& theirs = member(incoming, "attempts");
    if (theirs.is_array())
        for (const Json& attempt : theirs)
            if (ids.insert(member_text(attempt, "id")).second)
                attempts.push_back(attempt);
    out["attempts"] = std::move(attempts);
    return out;
}

ImportResult TrainingBackup::import_file(const std::filesystem::path& path, TrainingStore& store,
    const std::filesystem::path& directory, const BackupProgress& progress)
{
    const auto refuse = [](std::string_view text) { return ImportResult { std::string(text) }; };

    const std::optional<std::string> text = read_whole_file(path, MAX_BYTES);
    if (!text)
        return refuse(IMPORT_UNREADABLE);
    const std::optional<Json> backup = parse_json(*text);
    if (!backup || !backup->is_object() || member(*backup, "format") != FORMAT
        || !is_integer(member(*backup, "version"), VERSION, VERSION)
        || !TrainingStore::valid(member(*backup, "profile"))
        || !member(*backup, "hands").is_array())
        return refuse(IMPORT_UNSUPPORTED);
    const Json& incoming = (*backup)["profile"];
    const Json& hand_list = (*backup)["hands"];
    if (hand_list.size() > MAX_HANDS)
        return refuse(IMPORT_TOO_MANY_HANDS);

    // Hands by identifier; a repeated identifier keeps the later hand in the earlier place.
    std::vector<std::pair<std::string, const Json*>> hands;
    std::map<std::string, std::size_t> index;
    std::size_t checked = 0;
    for (const Json& hand : hand_list) {
        if (!hand.is_object() || !History::replay(hand).ok())
            return refuse(IMPORT_INVALID_HAND);
        if (progress && !progress(++checked, hand_list.size()))
            return refuse(CANCELLED);
        std::string id = History::hand_id(hand);
        const auto [it, inserted] = index.try_emplace(id, hands.size());
        if (inserted)
            hands.emplace_back(std::move(id), &hand);
        else
            hands[it->second].second = &hand;
    }
    for (const auto& [key, branch] : incoming["branches"].items())
        if (!History::replay(branch["record"]).ok())
            return refuse(IMPORT_INVALID_BRANCH);

    Json merged = merge(store.data, incoming);
    if (!TrainingStore::valid(merged))
        return refuse(IMPORT_TOO_LARGE);

    std::set<std::string> local_ids;
    for (const std::string& name : History::files(directory)) {
        const LoadedRecord loaded = History::read_record(directory / name);
        if (loaded.ok())
            local_ids.insert(History::hand_id(loaded.record));
    }

    if (progress && !progress(hand_list.size(), hand_list.size()))
        return refuse(CANCELLED);

    // From here on every failure removes the files written so far.
    std::vector<std::filesystem::path> created;
    for (const auto& [id, hand] : hands) {
        if (local_ids.contains(id))
            continue;
        const std::string name
            = fmt::format("{}-import-{}.json", saved_at_seconds(*hand), TrainingStore::uid());
        const std::filesystem::path target = directory / name;
        if (History::save(*hand, name, directory)) {
            // A failure after the rename (flushing the directory) leaves the file in place.
            created.push_back(target);
            remove_created(created);
            return refuse(IMPORT_WRITE_FAILED);
        }
        created.push_back(target);
    }

    const bool was_failed = store.load_failed_;
    if (store.load_failed_ && !store.path_.empty()) {
        std::error_code missing;
        if (std::filesystem::exists(store.path_, missing)) {
            // The damaged file is copied whole (its size is not limited here), through the same
            // atomic writer as every other file.
            const std::optional<std::string> damaged = read_whole_file(store.path_, SIZE_MAX);
            std::filesystem::path copy = store.path_;
            copy += std::string(CORRUPT_SUFFIX) + TrainingStore::uid();
            if (!damaged || write_file_atomically(copy, *damaged)) {
                remove_created(created);
                return refuse(IMPORT_NO_COPY);
            }
        }
        store.load_failed_ = false;
    }

    // The bytes the profile file holds now, so that a save that fails after its rename (while
    // flushing the directory) can still be undone on disk.
    std::optional<std::string> before;
    std::error_code missing;
    const bool existed = !store.path_.empty() && std::filesystem::exists(store.path_, missing);
    if (existed)
        before = read_whole_file(store.path_, SIZE_MAX);

    Json previous = std::move(store.data);
    store.data = std::move(merged);
    if (!store.save()) {
        store.data = std::move(previous);
        store.load_failed_ = was_failed;
        remove_created(created);
        if (existed && before && read_whole_file(store.path_, SIZE_MAX) != before)
            write_file_atomically(store.path_, *before);
        else if (!existed && !store.path_.empty())
            std::filesystem::remove(store.path_, missing);
        return refuse(store.error());
    }
    return { {}, static_cast<int>(created.size()), store.data["attempts"].size() };
}

} // namespace tallowick
