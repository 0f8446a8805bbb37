#include "records/opponent_profiles.h"

#include <algorithm>

namespace tallowick {

namespace {

constexpr int MAX_LEVEL = static_cast<int>(Profiles::LEVELS.size()) - 1;
constexpr int MAX_STYLE = static_cast<int>(Profiles::STYLES.size()) - 1;

// The slot that configures `seat`; written without `seat - 1` so extreme ids cannot overflow.
std::size_t slot_for(int seat)
{
    if (seat <= 1)
        return 0;
    return static_cast<std::size_t>(std::min(seat, Profiles::SLOTS) - 1);
}

} // namespace

void to_json(Json& out, const Profile& profile)
{
    out = Json { { "difficulty", profile.difficulty }, { "aggression", profile.aggression } };
}

std::vector<Profile> Profiles::fresh()
{
    return std::vector<Profile>(SLOTS, Profile { -1, 0 });
}

bool Profiles::_integer(const Json& value, std::int64_t low, std::int64_t high)
{
    return is_integer(value, low, high);
}

Profile Profiles::from_json(const Json& entry)
{
    Profile profile { -1, 0 };
    if (!entry.is_object())
        return profile;
    if (const auto level = integer_value(member(entry, "difficulty"), -1, MAX_LEVEL))
        profile.difficulty = static_cast<int>(*level);
    if (const auto style = integer_value(member(entry, "aggression"), 0, MAX_STYLE))
        profile.aggression = static_cast<int>(*style);
    return profile;
}

Json Profiles::to_json(const Profile& profile)
{
    return Json(profile);
}

Json Profiles::to_json(const std::vector<Profile>& profiles)
{
    Json out = Json::array();
    for (const Profile& profile : profiles)
        out.push_back(Json(profile));
    return out;
}

std::vector<Profile> Profiles::normalize(const Json& raw)
{
    std::vector<Profile> out = fresh();
    if (!raw.is_array())
        return out;
    const std::size_t present = std::min(raw.size(), out.size());
    for (std::size_t i = 0; i < present; ++i)
        out[i] = from_json(raw[i]);
    return out;
}

std::vector<Profile> Profiles::normalize(const std::vector<Profile>& profiles)
{
    std::vector<Profile> out = fresh();
    const std::size_t present = std::min(profiles.size(), out.size());
    for (std::size_t i = 0; i < present; ++i) {
        const Profile& p = profiles[i];
        if (p.difficulty >= -1 && p.difficulty <= MAX_LEVEL)
            out[i].difficulty = p.difficulty;
        if (p.aggression >= 0 && p.aggression <= MAX_STYLE)
            out[i].aggression = p.aggression;
    }
    return out;
}

Profile Profiles::resolve(const std::vector<Profile>& profiles, int seat, int default_level)
{
    Profile profile = normalize(profiles)[slot_for(seat)];
    if (profile.difficulty < 0)
        profile.difficulty = std::clamp(default_level, 0, MAX_LEVEL);
    return profile;
}

Profile Profiles::resolve(const Json& profiles, int seat, int default_level)
{
    return resolve(normalize(profiles), seat, default_level);
}

std::vector<Profile> Profiles::snapshot(
    const std::vector<Profile>& profiles, int count, int default_level)
{
    const std::vector<Profile> configured = normalize(profiles);
    std::vector<Profile> out;
    for (int seat = 1; seat < count; ++seat)
        out.push_back(resolve(configured, seat, default_level));
    return out;
}

std::vector<Profile> Profiles::snapshot(const Json& profiles, int count, int default_level)
{
    return snapshot(normalize(profiles), count, default_level);
}

std::string Profiles::label(const Profile& profile)
{
    const std::string_view level = LEVELS[std::clamp(profile.difficulty, 0, MAX_LEVEL)];
    const std::string_view style = STYLES[std::clamp(profile.aggression, 0, MAX_STYLE)];
    std::string out;
    out.reserve(level.size() + style.size() + 4);
    out.append(level).append(" \u00b7 ").append(style);
    return out;
}

std::vector<Profile> Profiles::record_snapshot(const Json& record, std::int64_t event_count)
{
    if (!record.is_object())
        return {};
    const Json& changes = member(record, "opponent_changes");
    if (changes.is_array()) {
        // Walk every change so that on an equal event the later element wins.
        const Json* chosen = nullptr;
        std::int64_t chosen_event = -1;
        for (const Json& change : changes) {
            if (!change.is_object())
                continue;
            const auto event = integer_value(member(change, "event"), 0, event_count);
            const Json& profiles = member(change, "profiles");
            if (!event || !profiles.is_array())
                continue;
            if (*event >= chosen_event) {
                chosen = &profiles;
                chosen_event = *event;
            }
        }
        return chosen ? normalize(*chosen) : std::vector<Profile> {};
    }
    const Json& opponents = member(record, "opponents");
    if (opponents.is_array())
        return normalize(opponents);
    return {};
}

} // namespace tallowick
