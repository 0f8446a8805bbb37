#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_util.h"

namespace tallowick {

// How one computer opponent plays: a skill level and a style leaning. Files store both as the
// index into Profiles::LEVELS and Profiles::STYLES.
struct Profile {
    // −1 means "use the table's default level"; it only appears in the configured list the
    // user edits, never in a snapshot of a running table.
    int difficulty = -1;
    int aggression = 0;

    bool operator==(const Profile&) const = default;
};

// Lets nlohmann build documents straight from profiles: {"difficulty": d, "aggression": a}.
void to_json(Json& out, const Profile& profile);

// Everything about opponent profiles that is pure data handling: reading the user's configured
// list from settings, resolving it for the seats at a table, naming a profile for the screen and
// finding which profiles were in force at a given point of a stored hand. Every function is
// static and never throws on bad input; anything malformed falls back to the defaults.
struct Profiles {
    // The configured list always has one entry per computer seat slot: entry k is seat k + 1,
    // seat 0 being the user.
    static constexpr int SLOTS = 8;

    static constexpr std::array<std::string_view, 3> LEVELS = { "入门", "标准", "进阶" };
    static constexpr std::array<std::string_view, 3> STYLES = { "均衡", "偏被动", "偏激进" };
    // What each level means, shown next to the level picker; same order as LEVELS.
    static constexpr std::array<std::string_view, 3> DESCRIPTIONS = {
        "休闲型：起手范围偏宽，爱跟注；位置与大额下注判断较粗糙。",
        "基础策略型：重视位置、跟注价格和听牌，多人底池更谨慎。",
        "策略比较型：进一步比较下注尺寸与被跟注后的价值，控制边缘跟注。",
    };

    // The list a fresh install starts with: every slot follows the default level, balanced.
    static std::vector<Profile> fresh();

    // Reads the configured list from a settings document. Always returns SLOTS entries: missing,
    // non-object or out-of-range parts become {−1, 0}; unknown keys and extra elements are
    // dropped, and anything that is not a list yields the fresh list.
    static std::vector<Profile> normalize(const Json& raw);
    // The same rules for a list already in memory: padded or cut to SLOTS entries, out-of-range
    // values reset to −1 / 0.
    static std::vector<Profile> normalize(const std::vector<Profile>& profiles);

    // One entry read on the same lenient terms as normalize: a non-object counts as empty.
    static Profile from_json(const Json& entry);
    static Json to_json(const Profile& profile);
    static Json to_json(const std::vector<Profile>& profiles);

    // The whole-number test used for every stored index; the same rule as is_integer.
    static bool _integer(const Json& value, std::int64_t low, std::int64_t high);

    // The profile seat `seat` plays with. Seats outside 1..8 read the nearest slot; a slot that
    // follows the default takes `default_level`, clamped to a real level.
    static Profile resolve(const std::vector<Profile>& profiles, int seat, int default_level);
    static Profile resolve(const Json& profiles, int seat, int default_level);

    // The resolved profiles of every computer seat at a table of `count` seats: count − 1
    // entries, entry k for seat k + 1, every difficulty a real level.
    static std::vector<Profile> snapshot(
        const std::vector<Profile>& profiles, int count, int default_level);
    static std::vector<Profile> snapshot(const Json& profiles, int count, int default_level);

    // The short name shown beside an opponent, e.g. "标准 · 均衡". Meant for resolved profiles;
    // indices out of range are clamped rather than trusted.
    static std::string label(const Profile& profile);

    // The profiles in force after the first `event_count` events of a stored hand record. A
    // record with an "opponent_changes" list uses the latest valid change at or before that
    // point (the later element wins a tie), or nothing when none qualifies; otherwise an
    // "opponents" list is used as is. Returns SLOTS entries, or an empty list when the record
    // says nothing usable.
    static std::vector<Profile> record_snapshot(const Json& record, std::int64_t event_count);
};

} // namespace tallowick
