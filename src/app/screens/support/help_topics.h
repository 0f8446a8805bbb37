#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace tallowick::app {

// The support center's help: seven topics of questions and answers. The answers describe what
// the app really does; a few name figures that come from elsewhere at run time, written as
// markers the support center fills in:
//   {data_dir}     the per-user data folder of this installation
//   {calibration}  the range model's calibration (data/range-calibration.json)
//   {arena}        the measured opponent levels (data/arena-evidence.json)
struct HelpTopics {
    struct Pair {
        std::string_view question;
        std::string_view answer;
    };
    struct Topic {
        std::string_view title;
        std::string_view subtitle;
        std::string_view icon;
        std::vector<Pair> pairs;
    };

    static constexpr int COUNT = 7;
    // The topic the table menu's help opens on.
    static constexpr int TABLE_TOPIC = 1;
    // The topic that ends with the way to the learning path, and those that end with the way
    // to the data page.
    static constexpr int ACADEMY_TOPIC = 0;
    static constexpr std::array<int, 2> DATA_TOPICS = { 4, 5 };
    // The icon shown when a topic's own icon is missing.
    static constexpr std::string_view GENERIC_ICON = "help";

    static const std::array<Topic, COUNT>& topics();
};

} // namespace tallowick::app
