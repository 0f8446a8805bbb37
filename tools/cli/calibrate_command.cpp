#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <tbb/parallel_for.h>

#include "base/atomic_file.h"
#include "cli_io.h"
#include "commands.h"
#include "opponents/local_bot.h"
#include "opponents/range_model.h"
#include "strategy/preflop_chart.h"
#include "strategy/pushfold.h"
#include "table/table.h"

namespace tallowick::cli {

namespace {

struct CalibrateOptions {
    std::string out = "data/range-calibration.json";
    int hands = 600;
    std::int64_t seed = 20260101;
};

struct Tally {
    std::int64_t hits = 0;
    std::int64_t samples = 0;
};

// True when `truth` lies within the most likely half of the prepared range: holdings are taken
// by decreasing probability until their total reaches one half, the holding that crosses the
// line included.
bool within_half(const Ranges& ranges, int id, const Holding& truth)
{
    const std::vector<double>& p = ranges.weights(id);
    std::vector<std::size_t> order(p.size());
    std::iota(order.begin(), order.end(), std::size_t { 0 });
    std::stable_sort(
        order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return p[a] > p[b]; });
    double mass = 0.0;
    for (std::size_t index : order) {
        if (mass >= 0.5)
            break;
        if (ranges.combos()[index] == truth)
            return true;
        mass += p[index];
    }
    return false;
}

// Plays one seeded hand of computer opponents of `level` and checks, before every decision, the
// range the model infers for each other seat still in the hand, as the advisor would build it
// for the seat to act (its own hole cards and the board as blockers).
Tally play_hand(int level, std::int64_t seed, int index)
{
    static constexpr int COUNTS[] = { 2, 4, 6 };
    const int count = COUNTS[index % 3];
    const std::int64_t value = seed + 7919LL * index + 101LL * level;
    Table table(std::vector<Chips>(static_cast<std::size_t>(count), 1000), 5, 10, value);
    std::vector<LocalBot> bots;
    for (int seat = 0; seat < count; ++seat) {
        bots.emplace_back(37 * value + 379 * seat, 0, level);
        bots.back().label_seat(table, seat);
    }
    Tally tally;
    if (!table.start_hand(index % count).empty())
        return tally;
    while (table.phase() != Phase::Complete && table.events().size() < 500) {
        const int actor = table.actor();
        const View view = table.view_for(actor);
        std::vector<Card> blockers = view.seats[static_cast<std::size_t>(actor)].hole;
        blockers.insert(blockers.end(), view.board.begin(), view.board.end());
        std::vector<int> ids;
        for (const Seat& seat : view.seats)
            if (seat.id != actor && seat.in_hand && !seat.folded)
                ids.push_back(seat.id);
        Ranges ranges(RangeState::from_view(view), ids, blockers);
        while (!ranges.ready())
            ranges.prepare_step(64);
        for (int id : ids) {
            const std::vector<Card>& hole = table.seat(id).hole;
            const Holding truth { std::min(hole[0], hole[1]), std::max(hole[0], hole[1]) };
            tally.hits += within_half(ranges, id, truth) ? 1 : 0;
            ++tally.samples;
        }
        const auto choice = bots[static_cast<std::size_t>(actor)].choose(view);
        if (!choice || !table.act(actor, action_name(choice->action), choice->amount).empty())
            break;
    }
    return tally;
}

void run_calibrate(const CalibrateOptions& o)
{
    Pushfold::tables();
    Chart::tables();
    const auto began = std::chrono::steady_clock::now();
    Json levels = Json::array();
    for (int level = 0; level <= 2; ++level) {
        std::vector<Tally> tallies(static_cast<std::size_t>(o.hands));
        tbb::parallel_for(0, o.hands,
            [&](int i) { tallies[static_cast<std::size_t>(i)] = play_hand(level, o.seed, i); });
        Tally total;
        for (const Tally& t : tallies) {
            total.hits += t.hits;
            total.samples += t.samples;
        }
        const double coverage
            = total.samples > 0 ? static_cast<double>(total.hits) / total.samples : 0.0;
        levels.push_back(
            Json { { "level", level }, { "coverage50", coverage }, { "samples", total.samples } });
        std::fprintf(stderr, "level %d: %.4f over %lld\n", level, coverage,
            static_cast<long long>(total.samples));
    }
    const double seconds
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    Json out = Json::object();
    out["model"] = Ranges::VERSION;
    out["opponent"] = LocalBot::VERSION;
    out["hands_per_level"] = o.hands;
    out["seed"] = o.seed;
    out["levels"] = std::move(levels);
    if (write_file_atomically(o.out, out.dump(1) + "\n")) {
        print_error(Json { { "error", "无法写入文件：" + o.out } });
        throw CLI::RuntimeError(1);
    }
    fmt::print("{} hands per level in {:.1f} s -> {}\n", o.hands, seconds, o.out);
}

} // namespace

void add_calibrate_command(CLI::App& app)
{
    auto options = std::make_shared<CalibrateOptions>();
    CLI::App* sub = app.add_subcommand("calibrate", "检验范围模型：真实底牌落在最可能一半里的比例");
    sub->add_option("--out", options->out, "输出文件");
    sub->add_option("--hands", options->hands, "每档对局手数")->check(CLI::Range(1, 1000000));
    sub->add_option("--seed", options->seed, "种子")
        ->check(CLI::Range(std::int64_t { 0 }, std::int64_t { 1000000000 }));
    sub->callback([options] {
        report_missing_tables();
        run_calibrate(*options);
    });
}

} // namespace tallowick::cli
