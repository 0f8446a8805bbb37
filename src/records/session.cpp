#include "records/session.h"

#include <algorithm>

#include "table/table_json.h"

namespace tallowick {

namespace {

constexpr std::string_view BAD_SESSION_ID = "存档标识无效";
constexpr std::string_view BAD_DEPTH = "初始筹码无效";
constexpr std::string_view BAD_SAVED_HAND = "保存进度无效";

constexpr std::size_t MAX_SESSION_ID = 80;
constexpr std::int64_t MAX_CHANGE_EVENT = 1'000'000;
constexpr std::int64_t MAX_HAND = 100'000'000;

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
            if (changes.size() > event_count)
                break;
            if (!change.is_object() || !change.contains("event")
                || !is_integer(change["event"], 0,
                    std::min<std::int64_t>(MAX_CHANGE_EVENT, std::int64_t(event_count)))
                || !change.contains("profiles") || !change["profiles"].is_array())
                continue;
            Json profiles = Json::array();
            for (const Json& entry : change["profiles"]) {
                if (profiles.size() == Profiles::SLOTS)
                    break;
                profiles.push_back(Profiles::to_json(Profiles::from_json(entry)));
            }
            changes.push_back(Json { { "event", change["event"] }, { "profiles", profiles } });
        }
    record["opponent_changes"] = std::move(changes);
}

} // namespace

void to_json(Json& out, const OpponentChange& change)
{
    out = Json { { "event", change.event }, { "profiles", Profiles::to_json(change.profiles) } };
}

Json Session::record(
    const Table& table, std::string_view session_id, int saved_hand, const TableSettings& settings)
{
    Json record = table.record_state();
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
    return History::save(record(table, session_id, saved_hand, settings), FILE_NAME, directory);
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
    if (!record.contains("saved_hand") || !is_integer(record["saved_hand"], -1, MAX_HAND))
        return ReplayResult::failed(std::string(BAD_SAVED_HAND));
    clean_opponents(record);
    return History::replay(record, false);
}

} // namespace tallowick
