/*
 * Turns settings text of unknown quality into one flat dictionary of usable values, and such a
 * dictionary back into a file. A single table of keys drives loading, saving and the in-memory
 * record, so the type, range and default of a `ui` key are applied alike in all three. Seat names,
 * opponents, player count and depth follow rules of their own: they sit beside the `ui` keys in
 * the dictionary but under `table` in the file. The record takes its fields from the dictionary
 * and gives them back, while `difficulty` passes it by.
 */
#include "records/preferences.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "base/atomic_file.h"
#include "base/file_read.h"
#include "records/opponent_profiles.h"
#include "table/player_names.h"
#include "base/settings_file.h"
#include "table/table.h"

namespace tallowick {

namespace {

// One key of the `ui` section. Integer keys are limited to 0..`high` on load; booleans have
// `high` 0. `flag` or `number` points at the record's field (neither for `difficulty`, which the
// controller holds itself).
struct UiKey {
    const char* name;
    bool boolean;
    int fallback;
    int high;
    bool Preferences::*flag;
    int Preferences::*number;
};

// The defaults repeat the member initialisers of Preferences, so change both together; otherwise a
// record that was never loaded would differ from one loaded from an empty file.
constexpr std::array<UiKey, 19> UI_KEYS = { {
    { "sound", false, 1, 2, nullptr, &Preferences::sound_level },
    { "haptics", true, 0, 0, &Preferences::haptics_enabled, nullptr },
    { "performance", false, 0, 1, nullptr, &Preferences::performance_mode },
    { "bb", true, 1, 0, &Preferences::use_bb, nullptr },
    { "speed", false, 1, 2, nullptr, &Preferences::speed_index },
    { "fast_fold", true, 1, 0, &Preferences::fast_fold_enabled, nullptr },
    { "sidebar", true, 0, 0, &Preferences::show_sidebar, nullptr },
    { "felt", false, 0, 1, nullptr, &Preferences::felt_theme },
    { "four_color", true, 0, 0, &Preferences::four_color, nullptr },
    { "motion", true, 1, 0, &Preferences::motion, nullptr },
    { "confirm_all_in", true, 1, 0, &Preferences::confirm_all_in, nullptr },
    { "live_teaching", true, 1, 0, &Preferences::live_teaching, nullptr },
    { "review_teaching", true, 1, 0, &Preferences::review_teaching, nullptr },
    { "difficulty", false, 1, 2, nullptr, nullptr },
    { "coach_after", true, 0, 0, &Preferences::coach_after, nullptr },
    { "coach_auto", true, 0, 0, &Preferences::coach_auto, nullptr },
    { "coach_detail", false, 0, 1, nullptr, &Preferences::coach_detail },
    { "coach_side", false, 1, 1, nullptr, &Preferences::coach_side },
    { "text_size", false, 1, 2, nullptr, &Preferences::text_size },
} };

// The keys the settings screen always sends.
constexpr std::array<std::string_view, 8> REQUIRED
    = { "bb", "speed", "fast_fold", "sidebar", "felt", "four_color", "motion", "confirm_all_in" };

// The stored value of one key when it has the key's type (integers limited to the key's range),
// or nothing.
std::optional<Json> typed(const UiKey& key, const Json& value)
{
    if (key.boolean)
        return value.is_boolean() ? std::optional<Json>(value) : std::nullopt;
    // The full 64-bit range is let through so that an oversized number is clamped instead of
    // dropped: `speed` 7 becomes 2 and −3 becomes 0, while a string gives nothing.
    const auto number = integer_value(
        value, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
    if (!number)
        return std::nullopt;
    return Json(std::clamp<std::int64_t>(*number, 0, key.high));
}

Json fallback(const UiKey& key)
{
    // The table holds boolean defaults as 0 or 1. They must become real JSON booleans here,
    // because load reads them with get<bool>.
    return key.boolean ? Json(key.fallback != 0) : Json(key.fallback);
}

Json ui_value(const UiKey& key, const Json& values)
{
    return typed(key, member(values, key.name)).value_or(fallback(key));
}

int players_value(const Json& value)
{
    const auto players = integer_value(
        value, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
    // Clamping happens in 64 bits before the cast, so a huge stored number ends at MAX_SEATS
    // instead of wrapping. Anything that is not an integer gives 2.
    return players ? static_cast<int>(std::clamp<std::int64_t>(*players, 2, Table::MAX_SEATS)) : 2;
}

int depth_value(const Json& value)
{
    // Unlike the player count, a depth is not moved to the nearest allowed one: a number missing
    // from DEPTHS gives 100.
    const auto depth = integer_value(value, 0, 1000);
    if (depth
        && std::find(Table::DEPTHS.begin(), Table::DEPTHS.end(), *depth) != Table::DEPTHS.end())
        return static_cast<int>(*depth);
    return 100;
}

// Names from the older layout, where each seat of section `ai` was a dictionary with a `name`.
Json older_seat_names(const Json& seats)
{
    if (!seats.is_array())
        return Json();
    // One name is pushed per seat, even for a seat that is not an object, so the later names keep
    // their index.
    Json names = Json::array();
    for (const Json& seat : seats)
        names.push_back(seat.is_object() ? member(seat, "name") : Json(""));
    return names;
}

} // namespace

Json Preferences::load_values(const std::filesystem::path& path, bool default_sidebar)
{
    // An unreadable file counts as an empty document, so each value below takes its default.
    const std::optional<std::string> text = read_whole_file(path, Preferences::MAX_BYTES);
    const Json sections = text ? SettingsFile::parse(*text) : Json::object();
    const Json& ui = member(sections, "ui");
    const Json& table = member(sections, "table");

    Json values = Json::object();
    for (const UiKey& key : UI_KEYS) {
        // The caller supplies the default for `sidebar`; the fallback in the key table does not
        // apply while loading.
        const Json& stored = member(ui, key.name);
        if (std::string_view(key.name) == "sidebar")
            values[key.name] = stored.is_boolean() ? stored : Json(default_sidebar);
        else
            values[key.name] = ui_value(key, ui);
    }
    // Presence decides, not validity: a `seat_names` of the wrong type still keeps the older
    // layout from being consulted. The check also guards the lookup below, since indexing a const
    // object needs an existing key.
    const bool has_names = table.is_object() && table.contains("seat_names");
    values["seat_names"] = PlayerNames::normalize(has_names
            ? table["seat_names"]
            : older_seat_names(member(member(sections, "ai"), "seats")));
    values["opponents"] = Profiles::to_json(Profiles::normalize(member(table, "opponents")));
    values["players"] = players_value(member(table, "players"));
    values["depth"] = depth_value(member(table, "depth"));
    return values;
}

std::error_code Preferences::save_values(const Json& values, const std::filesystem::path& path)
{
    // The section is built from the key table, so unknown keys in `values` never reach the file.
    Json ui = Json::object();
    for (const UiKey& key : UI_KEYS)
        ui[key.name] = ui_value(key, values);
    Json table = Json::object();
    table["seat_names"] = PlayerNames::normalize(member(values, "seat_names"));
    table["opponents"] = Profiles::to_json(Profiles::normalize(member(values, "opponents")));
    table["players"] = players_value(member(values, "players"));
    table["depth"] = depth_value(member(values, "depth"));

    // A bare file name has no parent directory to create.
    if (path.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        if (error)
            return error;
    }
    return write_file_atomically(
        path, SettingsFile::format(Json { { "ui", ui }, { "table", table } }));
}

void Preferences::load(const Json& values)
{
    for (const UiKey& key : UI_KEYS) {
        const Json value = ui_value(key, values);
        // `difficulty` has neither pointer and is skipped. The narrowing cast loses nothing, as
        // ui_value has already limited the number to 0..`high`.
        if (key.flag)
            this->*key.flag = value.get<bool>();
        else if (key.number)
            this->*key.number = static_cast<int>(value.get<std::int64_t>());
    }
}

bool Preferences::assign(const Json& values)
{
    // All required keys are checked before load touches a field, which is what leaves the record
    // unchanged on failure. Only a wrong type fails: `speed` 9 passes and is stored as 2.
    for (const UiKey& key : UI_KEYS)
        if (std::find(REQUIRED.begin(), REQUIRED.end(), key.name) != REQUIRED.end()
            && !typed(key, member(values, key.name)))
            return false;
    load(values);
    return true;
}

Json Preferences::values() const
{
    // The caller has to add `difficulty` and the `table` values before saving; without them
    // save_values would write their defaults, such as difficulty 1 and depth 100.
    Json out = Json::object();
    for (const UiKey& key : UI_KEYS) {
        if (key.flag)
            out[key.name] = this->*key.flag;
        else if (key.number)
            out[key.name] = this->*key.number;
    }
    return out;
}

} // namespace tallowick
