/*
 * Builds the document of the table file, writes it, and turns it back into a playable hand.
 * Restoring first checks the fields that cannot be repaired (session id, starting depth, saved
 * hand), then cleans the opponent fields, which can. Before replaying the file itself it looks in
 * the history folder beside it for a finished version of the same hand and prefers that one. The
 * order matters, because the later steps index fields directly and rely on the earlier checks.
 */
#include "records/session.h"

#include <algorithm>

#include "base/atomic_file.h"

#include "table/table_json.h"

namespace tallowick {

namespace {

constexpr std::string_view BAD_SESSION_ID = "存档标识无效";
constexpr std::string_view BAD_DEPTH = "初始筹码无效";
constexpr std::string_view BAD_SAVED_HAND = "保存进度无效";

constexpr std::size_t MAX_SESSION_ID = 80;
constexpr std::int64_t MAX_CHANGE_EVENT = 1'000'000;
constexpr std::int64_t MAX_HAND = 100'000'000;

// The id becomes part of a history file name, so it is limited to digits and '-', which rules out
// path separators and dots. The length limit counts bytes, and an empty id is refused.
bool valid_session_id(const Json& value)
{
    if (!value.is_string())
        return false;
    const std::string& id = value.get_ref<const std::string&>();
    return !id.empty() && id.size() <= MAX_SESSION_ID
        && std::all_of(
            id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
}

bool valid_depth(const Json& value)
{
    // The range limits the number before the cast to int; membership in DEPTHS then decides, so a
    // value inside 15..200 can still be refused.
    const auto depth = integer_value(value, 15, 200);
    return depth
        && std::find(Table::DEPTHS.begin(), Table::DEPTHS.end(), static_cast<int>(*depth))
        != Table::DEPTHS.end();
}

// Cleans the opponent fields without ever failing, so a damaged entry cannot stop a resume.
void clean_opponents(Json& record)
{
    if (record.contains("opponent_settings")) {
        const Json& settings = record["opponent_settings"];
        if (settings.is_object()) {
            // `settings` refers into `record`, so the profiles are copied and the level is read
            // before the assignment below replaces that object.
            const Json profiles = settings.contains("profiles") ? settings["profiles"] : Json();
            const auto level = settings.contains("difficulty")
                ? integer_value(settings["difficulty"], 0, 2)
                : std::nullopt;
            record["opponent_settings"]
                = Json { { "profiles", Profiles::to_json(Profiles::normalize(profiles)) },
                      { "difficulty", level.value_or(1) } };
        } else {
            record.erase("opponent_settings");
        }
    }
    // An absent list stays absent; a present one comes out with exactly SLOTS entries.
    if (record.contains("opponents"))
        record["opponents"] = Profiles::to_json(Profiles::normalize(record["opponents"]));
    // A change names a point of the hand, so there are at most as many as the hand has events
    // (plus its start), each a snapshot of at most Profiles::SLOTS seats: a list no longer than
    // that can be kept and written back without growing.
    const Json& events = member(record, "events");
    const std::size_t event_count = events.is_array() ? events.size() : 0;
    Json changes = Json::array();
    if (record.contains("opponent_changes") && record["opponent_changes"].is_array())
        for (const Json& change : record["opponent_changes"]) {
            // Testing before the push lets the list reach event_count + 1 entries: a hand with 3
            // events keeps up to 4 changes, matching the positions 0 to 3.
            if (changes.size() > event_count)
                break;
            // A change with a bad position or no profile list is skipped whole, while a bad
            // profile inside a good change is reset to defaults below.
            if (!change.is_object() || !change.contains("event")
                || !is_integer(change["event"], 0,
                    std::min<std::int64_t>(MAX_CHANGE_EVENT, std::int64_t(event_count)))
                || !change.contains("profiles") || !change["profiles"].is_array())
                continue;
            // Entries are read one by one instead of through normalize, because a snapshot covers
            // just the seats in play: 3 profiles stay 3 and are not padded to 8.
            Json profiles = Json::array();
            for (const Json& entry : change["profiles"]) {
                if (profiles.size() == Profiles::SLOTS)
                    break;
                profiles.push_back(Profiles::to_json(Profiles::from_json(entry)));
            }
            changes.push_back(Json { { "event", change["event"] }, { "profiles", profiles } });
        }
    // Written even when empty, so a cleaned record always has this list.
    record["opponent_changes"] = std::move(changes);
}

bool starts_with_events(const Json& events, const Json& prefix)
{
    // The size test keeps events[i] within bounds below. An empty prefix matches any event list.
    if (!events.is_array() || !prefix.is_array() || prefix.size() > events.size())
        return false;
    // Both sides are compared after a trip through text, with invalid UTF-8 replaced as it is on
    // writing, so an event held in memory equals the same event read from disk.
    const auto text = [](const Json& value) {
        return parse_json(value.dump(-1, ' ', false, Json::error_handler_t::replace));
    };
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (text(events[i]) != text(prefix[i]))
            return false;
    return true;
}

// The table file's hand as the history beside it stored it, when the file does not yet count it
// as stored: the same hand, with the file's events the start of the stored ones. A stored hand
// that does not replay is left out of it; the file is then resumed as it stands.
std::optional<ReplayResult> stored_outcome(const Json& session, const std::filesystem::path& folder)
{
    // Expects a session that restore has already checked: `saved_hand` and `session_id` are
    // indexed without a test. With hand 12 and saved hand 11 the search goes on; with saved hand
    // 12 the file already counts the hand and nothing is returned.
    const auto hand
        = integer_value(session.contains("hand") ? session["hand"] : Json(), 1, MAX_HAND);
    const auto saved = integer_value(session["saved_hand"], -1, MAX_HAND);
    if (!hand || !saved || *saved >= *hand)
        return std::nullopt;
    const std::string name = History::file_name(
        session["session_id"].get_ref<const std::string&>(), static_cast<int>(*hand));
    const std::filesystem::path stored_path = folder / std::string(History::DIRECTORY) / name;
    // With the error_code overload a failing lookup counts as no stored hand and does not throw.
    std::error_code error;
    if (!std::filesystem::is_regular_file(stored_path, error))
        return std::nullopt;
    LoadedRecord stored = History::read_record(stored_path);
    // The same hand id is not enough. The file's events must also open the stored list, or the two
    // describe different courses of the hand and the file is used instead.
    if (!stored.ok() || History::hand_id(stored.record) != History::hand_id(session)
        || !stored.record.contains("events") || !session.contains("events")
        || !starts_with_events(stored.record["events"], session["events"]))
        return std::nullopt;
    // `true` demands a finished hand, unlike the replay of the table file in restore.
    ReplayResult replayed = History::replay(stored.record, true);
    if (!replayed.ok())
        return std::nullopt;
    // The session document stays the base, so its id, starting depth and opponent settings
    // survive; only what the finished hand decides is taken over.
    Json record = session;
    record["events"] = stored.record["events"];
    record["result"] = stored.record["result"];
    if (stored.record.contains("opponent_changes"))
        record["opponent_changes"] = stored.record["opponent_changes"];
    // Marks the hand as stored, so that the resumed table does not store it a second time.
    record["saved_hand"] = *hand;
    // A second cleaning is needed because the changes now come from another file. It must follow
    // the copy of the events, whose number limits the changes.
    clean_opponents(record);
    replayed.record = std::move(record);
    return replayed;
}

} // namespace

// Found by nlohmann through argument lookup, which lets Session::record assign a whole vector of
// changes to a JSON field.
void to_json(Json& out, const OpponentChange& change)
{
    out = Json { { "event", change.event }, { "profiles", Profiles::to_json(change.profiles) } };
}

Json Session::record(
    const Table& table, std::string_view session_id, int saved_hand, const TableSettings& settings)
{
    Json record = table.record_state();
    // An empty configured list leaves the key out altogether, and clean_opponents keeps it absent
    // on the way back.
    if (!settings.configured.empty())
        record["opponent_settings"]
            = Json { { "profiles", Profiles::to_json(Profiles::normalize(settings.configured)) },
                  { "difficulty", std::clamp(settings.default_level, 0, 2) } };
    record["opponents"] = Profiles::to_json(settings.opponents);
    record["opponent_changes"] = settings.opponent_changes;
    record["session_id"] = session_id;
    record["starting_bb"] = settings.starting_bb;
    record["saved_hand"] = saved_hand;
    return record;
}

std::error_code Session::save(const Table& table, std::string_view session_id, int saved_hand,
    const TableSettings& settings, const std::filesystem::path& directory)
{
    return write(record(table, session_id, saved_hand, settings), directory);
}

std::error_code Session::write(const Json& record, const std::filesystem::path& directory)
{
    // The directory must exist before the atomic writer runs; a failure here ends the save with
    // the previous file untouched.
    if (const std::error_code error = create_directories_durably(directory))
        return error;
    // The replace handler puts a substitute character for invalid UTF-8, where the default handler
    // would throw.
    return write_file_atomically(directory / std::string(FILE_NAME),
        record.dump(-1, ' ', false, Json::error_handler_t::replace));
}

ReplayResult Session::restore(const std::filesystem::path& path)
{
    LoadedRecord loaded = History::read_record(path);
    if (!loaded.ok())
        return ReplayResult::failed(loaded.error);
    Json& record = loaded.record;
    if (!valid_session_id(record.contains("session_id") ? record["session_id"] : Json()))
        return ReplayResult::failed(std::string(BAD_SESSION_ID));
    if (!valid_depth(record.contains("starting_bb") ? record["starting_bb"] : Json()))
        return ReplayResult::failed(std::string(BAD_DEPTH));
    // −1 is allowed: it is what a new table carries until its first hand is stored.
    if (!record.contains("saved_hand") || !is_integer(record["saved_hand"], -1, MAX_HAND))
        return ReplayResult::failed(std::string(BAD_SAVED_HAND));
    clean_opponents(record);
    // Tried before the file's own replay, because a finished hand in the history outranks the
    // unfinished state here.
    if (std::optional<ReplayResult> stored = stored_outcome(record, path.parent_path()))
        return std::move(*stored);
    return History::replay(record, false);
}

} // namespace tallowick
