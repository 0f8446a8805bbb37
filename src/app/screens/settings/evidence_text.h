#pragma once

#include <filesystem>
#include <string>

#include "base/json_util.h"

namespace tallowick::app {

// The published results of the opponents' local evaluation (the read-only evidence file) as
// the settings' opponents page shows them. Every figure comes from the file; a missing or
// malformed file reads as MISSING.
struct EvidenceText {
    static constexpr const char* FILE_NAME = "arena-evidence.json";
    static constexpr const char* MISSING = "评测数据缺失";
    // The evidence file is a few hundred kilobytes; anything far larger is not it.
    static constexpr std::size_t MAX_BYTES = 16 * 1024 * 1024;

    // The file's document, or null when it is missing, unreadable or not an object.
    static Json load(const std::filesystem::path& path);
    // The summary under "查看本版已完成的本地实测": the run's size, every level's balanced
    // results per table size and depth with their 95 % intervals, every level and style's
    // VPIP / PFR at six seats and 100 BB, and how many paired intervals of advanced minus
    // standard lie above, around and below zero.
    static std::string summary(const Json& evidence);
    // The block under the editor's "查看实测牌力与适用范围 ▾": the opponent version, the method,
    // the three heads-up level comparisons with their intervals, the style effects of the
    // standard level and what the figures do not say.
    static std::string published(const Json& evidence);
};

} // namespace tallowick::app
