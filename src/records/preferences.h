#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

#include "base/json_util.h"

namespace tallowick {

// The user's preferences: the file `preferences.cfg` with a `ui` section (display, sound, coach)
// and a `table` section (the last table's seat count and depth, the eight opponent profiles and
// seat names), and the in-memory record the controller keeps of the `ui` part. Loading never
// fails: a missing, mistyped or out-of-range value falls back to its default.
struct Preferences {
    static constexpr std::string_view FILE_NAME = "preferences.cfg";
    // A settings file larger than this is treated as unreadable; the real one is a few hundred
    // bytes.
    static constexpr std::size_t MAX_BYTES = 256 * 1024;

    // Every `ui` key (`sound`, `haptics`, …, `difficulty`, `text_size`) plus `opponents`
    // (normalized profile list), `seat_names` (normalized name list), `players` and `depth`.
    static Json load_values(const std::filesystem::path& path, bool default_sidebar = false);
    // Writes every `ui` key (missing or mistyped ones as their defaults) and the `table` keys
    // through the atomic writer.
    static std::error_code save_values(const Json& values, const std::filesystem::path& path);

    int sound_level = 1;
    bool haptics_enabled = false;
    int performance_mode = 0;
    bool use_bb = true;
    int speed_index = 1;
    bool fast_fold_enabled = true;
    bool show_sidebar = false;
    int felt_theme = 0;
    bool four_color = false;
    bool motion = true;
    bool confirm_all_in = true;
    bool live_teaching = true;
    bool review_teaching = true;
    bool coach_after = false;
    bool coach_auto = false;
    int coach_detail = 0;
    int coach_side = 1;
    int text_size = 1;

    // Takes the record from a loaded dictionary; absent or mistyped keys give the defaults.
    void load(const Json& values);
    // Takes the record from the settings screen. `bb`, `speed`, `fast_fold`, `sidebar`, `felt`,
    // `four_color`, `motion` and `confirm_all_in` must be present with their types; otherwise
    // nothing changes and false is returned. The other keys fall back to their defaults.
    bool assign(const Json& values);
    // The record keyed by the file's `ui` names, without `difficulty`.
    Json values() const;
};

} // namespace tallowick
