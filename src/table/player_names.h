#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_util.h"

namespace tallowick {

// The names shown on the computer seats. The user may rename any slot in settings; whatever
// they type is cleaned here so a name always fits its plate and never carries control codes.
struct PlayerNames {
    // One name per computer seat slot: entry k is seat k + 1, seat 0 being the user.
    static constexpr int SLOTS = 8;
    // Longest name kept, in code points (a Chinese character counts as one).
    static constexpr int MAX_LENGTH = 12;

    static constexpr std::array<std::string_view, SLOTS> DEFAULTS = {
        "小夏",
        "阿岚",
        "米洛",
        "青禾",
        "诺亚",
        "橙子",
        "阿澈",
        "星野",
    };
    // A one-line sketch for each slot, shown when the user taps a seat. They describe the
    // character who sits there, so they stay with the slot even after a rename.
    static constexpr std::array<std::string_view, SLOTS> BIOS = {
        "总戴着一顶棒球帽，想牌时会把帽檐压得低低的。",
        "围巾从不离身，拿到好牌时会悄悄把它往上拉一拉。",
        "耳机里总放着轻音乐，下注前会先摘下一边听听动静。",
        "刚学会打牌没多久，每一手都认真盯着公共牌。",
        "以前是球队队长，习惯带头加注，输了也从不抱怨。",
        "爱笑的人，赢了输了都乐呵呵的，牌桌从不冷场。",
        "墨镜一戴，谁也看不出这手牌是好是坏。",
        "越到深夜越精神，总说好牌都在后半夜。",
    };

    // The name shown for a seat: "你" for the user's seat 0, otherwise the slot's default.
    // Ids beyond the last slot read the last one.
    static std::string for_seat(int id);

    // Cleans one typed name: drops control codes (below U+0020 and U+007F), trims white space
    // at both ends and keeps at most `limit` code points. Invalid UTF-8 is repaired first.
    // Anything that is not text cleans to "".
    static std::string clean(std::string_view text, int limit = MAX_LENGTH);
    static std::string clean(const Json& value, int limit = MAX_LENGTH);
    // Plain text would otherwise convert equally well to either form above.
    static std::string clean(const char* text, int limit = MAX_LENGTH)
    {
        return clean(std::string_view(text), limit);
    }
    static std::string clean(const std::string& text, int limit = MAX_LENGTH)
    {
        return clean(std::string_view(text), limit);
    }

    // Reads the name list from a settings document: always SLOTS names, each cleaned, with the
    // slot's default wherever a name is missing or cleans to nothing.
    static std::vector<std::string> normalize(const Json& raw);
};

} // namespace tallowick
