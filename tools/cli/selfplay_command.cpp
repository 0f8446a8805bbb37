#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "cli_io.h"
#include "commands.h"
#include "opponents/local_bot.h"
#include "records/data_folder.h"
#include "records/history.h"
#include "records/opponent_profiles.h"
#include "records/session.h"
#include "table/table.h"

namespace tallowick::cli {

namespace {

// The moment the program started, for the session id's microseconds.
const auto PROGRAM_START = std::chrono::steady_clock::now();

struct SelfplayOptions {
    std::string data_dir;
    int players = 6;
    int depth = 100;
    int hands = 10;
    std::int64_t seed = 1;
    int level = 1;
    int style = 0;
};

// Plays hands of computer opponents at one table and stores them as the app's storage unit
// does: every finished hand as a history file, the table file after every action.
void run_selfplay(const SelfplayOptions& o)
{
    if (std::find(Table::DEPTHS.begin(), Table::DEPTHS.end(), o.depth) == Table::DEPTHS.end())
        refuse("深度必须是 15、50、100 或 200");
    Table table(
        std::vector<Chips>(static_cast<std::size_t>(o.players), o.depth * 10LL), 5, 10, o.seed);
    std::vector<LocalBot> bots;
    TableSettings settings;
    settings.starting_bb = o.depth;
    for (int seat = 0; seat < o.players; ++seat) {
        bots.emplace_back(o.seed * 1000 + seat, o.style, o.level);
        if (seat > 0) {
            bots.back().label_seat(table, seat);
            settings.opponents.push_back(Profile { o.level, o.style });
        }
    }
    settings.default_level = o.level;
    settings.opponent_changes.push_back(OpponentChange { 0, settings.opponents });
    auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - PROGRAM_START)
                      .count();
    const FolderLock lock = lock_data_folder(o.data_dir);
    // A run killed while saving leaves its temporary files; nothing else saves here now.
    if (const int removed = remove_leftover_temporaries(o.data_dir); removed > 0)
        std::fprintf(stderr, "已清除 %d 个中断的保存留下的临时文件\n", removed);
    TableStorage storage(o.data_dir, false, false);
    // Runs started one after another within a second can meet the same id; moving on to the
    // next free one keeps an earlier run's hands from being written over.
    const std::time_t started = std::time(nullptr);
    while (std::filesystem::exists(
        storage.hands_directory() / History::file_name(History::session_id(started, micros), 1)))
        ++micros;
    storage.begin_session(History::session_id(started, micros));
    int played = 0;
    for (; played < o.hands; ++played) {
        if (!table.start_hand().empty())
            break;
        while (table.phase() != Phase::Complete) {
            const int actor = table.actor();
            const auto choice = bots[static_cast<std::size_t>(actor)].choose(table.view_for(actor));
            if (!choice)
                refuse("电脑对手没有可选行动");
            if (const std::string error
                = table.act(actor, action_name(choice->action), choice->amount);
                !error.empty())
                refuse(error);
            // As the app's refresh does: the finished hand first, then the table file, which
            // then records that hand as saved.
            if (table.phase() == Phase::Complete && !storage.save_record(table, settings))
                refuse("无法写入牌局文件");
            if (storage.save_session(&table, settings))
                refuse("无法写入牌桌文件");
        }
    }
    fmt::print("{} hands -> {}\n", played, o.data_dir);
}

} // namespace

void add_selfplay_command(CLI::App& app)
{
    auto options = std::make_shared<SelfplayOptions>();
    CLI::App* sub
        = app.add_subcommand("selfplay", "电脑对手自动对局，按应用的格式保存牌局与牌桌文件");
    sub->add_option("--data-dir", options->data_dir, "数据目录")->required();
    sub->add_option("--players", options->players, "人数 2..6")->check(CLI::Range(2, 6));
    sub->add_option("--depth", options->depth, "起始深度 BB");
    sub->add_option("--hands", options->hands, "手数")->check(CLI::Range(1, 100000));
    sub->add_option("--seed", options->seed, "种子")
        ->check(CLI::Range(std::int64_t { 0 }, std::int64_t { 1000000000 }));
    sub->add_option("--level", options->level, "档位 0..2（默认 1 标准）")->check(CLI::Range(0, 2));
    sub->add_option("--style", options->style, "风格 0..2（默认 0 均衡）")->check(CLI::Range(0, 2));
    sub->callback([options] {
        report_missing_tables();
        run_selfplay(*options);
    });
}

} // namespace tallowick::cli
