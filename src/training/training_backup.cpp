#include "training/training_backup.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <fmt/core.h>
#include <openssl/evp.h>

#include <fcntl.h>
#include <unistd.h>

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

// Thrown from the parser callback to stop an import that was cancelled.
struct Cancelled { };

bool cancelled(const BackupProgress* progress)
{
    return progress && progress->cancel.load();
}

void report(BackupProgress* progress, std::size_t done, std::size_t total)
{
    if (progress && progress->report)
        progress->report(done, total);
}

// Copies `from` to `to` in chunks (never holding the file whole), through a temporary file that
// is flushed and renamed over `to`. With `to` empty the name is `stem` + 16 hex digits of the
// SHA-256 of the bytes, so the same content always lands in the same copy. Returns the final
// path, or nothing on any failure (the temporary file is then removed).
std::optional<std::filesystem::path> copy_streaming(
    const std::filesystem::path& from, std::filesystem::path to, const std::filesystem::path& stem)
{
    ReadableFile source(from);
    if (!source.ok())
        return std::nullopt;
    std::filesystem::path partial = to.empty() ? stem : to;
    partial += ".partial";
    const int out
        = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0)
        return std::nullopt;
    const std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> hash(
        EVP_MD_CTX_new(), EVP_MD_CTX_free);
    bool ok = hash && EVP_DigestInit_ex(hash.get(), EVP_sha256(), nullptr) == 1;
    std::vector<char> chunk(1 << 20);
    long n = 0;
    while (ok && (n = source.read(chunk.data(), chunk.size())) > 0) {
        ok = EVP_DigestUpdate(hash.get(), chunk.data(), static_cast<std::size_t>(n)) == 1;
        for (long written = 0; ok && written < n;) {
            const ssize_t w
                = ::write(out, chunk.data() + written, static_cast<std::size_t>(n - written));
            if (w < 0 && errno == EINTR)
                continue;
            ok = w > 0;
            written += w > 0 ? w : 0;
        }
    }
    ok = ok && n == 0 && ::fsync(out) == 0;
    ok = ::close(out) == 0 && ok;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    ok = ok && EVP_DigestFinal_ex(hash.get(), digest, &length) == 1;
    if (ok && to.empty()) {
        to = stem;
        for (unsigned int i = 0; i < 16 && i < length; ++i)
            to += fmt::format("{:02x}", digest[i]);
    }
    if (!ok || ::rename(partial.c_str(), to.c_str()) != 0) {
        ::unlink(partial.c_str());
        return std::nullopt;
    }
    return to;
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
    const TrainingStore& store, const std::filesystem::path& directory, BackupProgress* progress)
{
    std::error_code listing;
    const std::vector<std::string> names = History::files(directory, listing);
    if (listing)
        return std::string(EXPORT_UNLISTED);
    // The same text as one document of format, version, profile and hands, built hand by hand.
    std::string text = dump(Json { { "format", FORMAT }, { "version", VERSION },
        { "profile", store.data }, { "hands", Json::array() } });
    text.resize(text.size() - 2);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (cancelled(progress))
            return std::string(EXPORT_CANCELLED);
        report(progress, i, names.size());
        const LoadedRecord loaded = History::read_record(directory / names[i]);
        if (!loaded.ok() || !History::replay(loaded.record).ok())
            return std::string(EXPORT_INVALID_HANDS);
        if (i > 0)
            text += ',';
        text += dump(loaded.record);
        if (text.size() > MAX_BYTES)
            return std::string(EXPORT_TOO_LARGE);
    }
    text += "]}";
    if (text.size() > MAX_BYTES)
        return std::string(EXPORT_TOO_LARGE);
    if (cancelled(progress))
        return std::string(EXPORT_CANCELLED);
    report(progress, names.size(), names.size());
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
    const std::filesystem::path& directory, BackupProgress* progress)
{
    const auto refuse = [](std::string_view text) { return ImportResult { std::string(text) }; };

    // A backup the user picked may be a link; it must still be a regular file.
    const std::optional<std::string> text = read_whole_file(path, MAX_BYTES, FinalLink::Follow);
    if (!text)
        return refuse(IMPORT_UNREADABLE);

    // Every element of the top-level "hands" list is checked as soon as the parser completes
    // it and kept only as its text; the document keeps an empty list in its place.
    struct Hand {
        std::string id;
        std::string text;
        std::int64_t saved_at = 0;
    };
    std::vector<Hand> hands;
    std::map<std::string, std::size_t> index;
    std::size_t count = 0;
    bool invalid_hand = false;
    std::string top_key;
    const auto keep = [&](int depth, Json::parse_event_t event, Json& value) {
        if (depth == 1 && event == Json::parse_event_t::key) {
            top_key = value.get<std::string>();
            return true;
        }
        const bool element = depth == 2 && top_key == "hands"
            && (event == Json::parse_event_t::object_end || event == Json::parse_event_t::array_end
                || event == Json::parse_event_t::value);
        if (!element)
            return true;
        if (cancelled(progress))
            throw Cancelled {};
        if (++count > MAX_HANDS || invalid_hand)
            return false;
        report(progress, count, 0);
        std::string hand_text = value.is_object() ? dump(value) : std::string();
        if (hand_text.empty() || hand_text.size() > History::MAX_BYTES
            || !History::replay(value).ok()) {
            invalid_hand = true;
            return false;
        }
        // A repeated identifier keeps the later hand in the earlier place.
        std::string id = History::hand_id(value);
        Hand hand { id, std::move(hand_text), saved_at_seconds(value) };
        const auto [it, inserted] = index.try_emplace(std::move(id), hands.size());
        if (inserted)
            hands.push_back(std::move(hand));
        else
            hands[it->second] = std::move(hand);
        return false;
    };
    std::optional<Json> backup;
    try {
        backup = parse_json(*text, 64, keep);
    } catch (const Cancelled&) {
        return refuse(IMPORT_CANCELLED);
    }
    if (!backup || !backup->is_object() || member(*backup, "format") != FORMAT
        || !is_integer(member(*backup, "version"), VERSION, VERSION)
        || !TrainingStore::valid(member(*backup, "profile"))
        || !member(*backup, "hands").is_array())
        return refuse(IMPORT_UNSUPPORTED);
    const Json& incoming = (*backup)["profile"];
    if (count > MAX_HANDS)
        return refuse(IMPORT_TOO_MANY_HANDS);
    if (invalid_hand)
        return refuse(IMPORT_INVALID_HAND);
    for (const auto& [key, branch] : incoming["branches"].items())
        if (!History::replay(branch["record"]).ok())
            return refuse(IMPORT_INVALID_BRANCH);

    Json merged = merge(store.data, incoming);
    if (!TrainingStore::valid(merged))
        return refuse(IMPORT_TOO_LARGE);

    std::error_code listing;
    const std::vector<std::string> names = History::files(directory, listing);
    if (listing)
        return refuse(IMPORT_UNLISTED);
    std::set<std::string> local_ids;
    for (const std::string& name : names) {
        const LoadedRecord loaded = History::read_record(directory / name);
        if (loaded.ok())
            local_ids.insert(History::hand_id(loaded.record));
    }
    if (cancelled(progress))
        return refuse(IMPORT_CANCELLED);

    // From here on every failure removes the files written so far.
    std::vector<std::filesystem::path> created;
    std::error_code folder;
    std::filesystem::create_directories(directory, folder);
    for (std::size_t i = 0; i < hands.size(); ++i) {
        if (cancelled(progress)) {
            remove_created(created);
            return refuse(IMPORT_CANCELLED);
        }
        report(progress, i, hands.size());
        const Hand& hand = hands[i];
        if (local_ids.contains(hand.id))
            continue;
        const std::filesystem::path target
            = directory / fmt::format("{}-import-{}.json", hand.saved_at, TrainingStore::uid());
        if (folder || write_file_atomically(target, hand.text)) {
            // A failure after the rename (flushing the directory) leaves the file in place.
            created.push_back(target);
            remove_created(created);
            return refuse(IMPORT_WRITE_FAILED);
        }
        created.push_back(target);
    }
    report(progress, hands.size(), hands.size());

    const bool was_failed = store.load_failed_;
    // The damaged file's copy, which also serves to put it back if the save below fails.
    std::optional<std::filesystem::path> damaged_copy;
    if (store.load_failed_ && !store.path_.empty()) {
        std::error_code missing;
        if (std::filesystem::exists(store.path_, missing)) {
            std::filesystem::path stem = store.path_;
            stem += std::string(CORRUPT_SUFFIX);
            damaged_copy = copy_streaming(store.path_, {}, stem);
            if (!damaged_copy) {
                remove_created(created);
                return refuse(IMPORT_NO_COPY);
            }
        }
        store.load_failed_ = false;
    }

    // The bytes the profile file holds now, so that a save that fails after its rename (while
    // flushing the directory) can still be undone on disk. A damaged profile too large for the
    // store is not read: its copy above is put back instead.
    std::error_code missing;
    const bool existed = !store.path_.empty() && std::filesystem::exists(store.path_, missing);
    const std::optional<std::string> before = existed && !damaged_copy
        ? read_whole_file(store.path_, TrainingStore::MAX_BYTES)
        : std::nullopt;

    Json previous = std::move(store.data);
    store.data = std::move(merged);
    if (!store.save()) {
        store.data = std::move(previous);
        store.load_failed_ = was_failed;
        remove_created(created);
        if (damaged_copy)
            copy_streaming(*damaged_copy, store.path_, {});
        else if (existed && before
            && read_whole_file(store.path_, TrainingStore::MAX_BYTES) != before)
            write_file_atomically(store.path_, *before);
        else if (!existed && !store.path_.empty())
            std::filesystem::remove(store.path_, missing);
        return refuse(store.error());
    }
    return { {}, static_cast<int>(created.size()), store.data["attempts"].size() };
}

} // namespace tallowick
