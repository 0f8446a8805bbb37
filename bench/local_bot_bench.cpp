#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "opponents/arena.h"
#include "base/atomic_file.h"
#include "opponents/local_bot.h"
#include "table/table.h"

namespace {

using namespace tallowick;

// Postflop decisions at six-seat tables with at least two opponents left and several public
// actions behind them, collected from seeded hands of standard opponents.
const std::vector<View>& realistic_views()
{
    static const std::vector<View> views = [] {
        std::vector<View> out;
        for (std::int64_t seed = 1; out.size() < 200 && seed < 5000; ++seed) {
            Table table(std::vector<Chips>(6, 1000), 5, 10, seed);
            std::vector<LocalBot> bots;
            for (int seat = 0; seat < 6; ++seat)
                bots.emplace_back(seed * 10 + seat, 0, 1);
            if (!table.start_hand(static_cast<int>(seed % 6)).empty())
                continue;
            while (table.phase() != Phase::Complete) {
                const int actor = table.actor();
                const View view = table.view_for(actor);
                int live = 0;
                for (const Seat& s : view.seats)
                    live += s.in_hand && !s.folded ? 1 : 0;
                if (!view.board.empty() && live >= 3 && view.events.size() >= 12)
                    out.push_back(view);
                const auto choice = bots[static_cast<std::size_t>(actor)].choose(view);
                if (!choice
                    || !table.act(actor, action_name(choice->action), choice->amount).empty())
                    break;
            }
        }
        return out;
    }();
    return views;
}

// One decision per iteration over the collected views, with the per-decision p50 and p95.
void decision(benchmark::State& state)
{
    const auto& views = realistic_views();
    LocalBot bot(5, 0, static_cast<int>(state.range(0)));
    std::vector<double> micros;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(bot.choose(views[i++ % views.size()]));
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - began)
                .count());
    }
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p95_us"] = micros[std::min(micros.size() - 1, micros.size() * 95 / 100)];
    state.counters["views"] = static_cast<double>(views.size());
}
BENCHMARK(decision)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// Hands per second of an arena run (six seats, 100 BB, advanced subject), saves included but
// not flushed to the disk.
class NoSync final : public FileIo {
public:
    int open(const char* p, int f, mode_t m) override { return system_file_io().open(p, f, m); }
    ssize_t write(int fd, const void* d, std::size_t n) override
    {
        return system_file_io().write(fd, d, n);
    }
    int fsync(int) override { return 0; }
    int close(int fd) override { return system_file_io().close(fd); }
    int rename(const char* a, const char* b) override { return system_file_io().rename(a, b); }
    int unlink(const char* p) override { return system_file_io().unlink(p); }
};

void arena_hands(benchmark::State& state)
{
    NoSync io;
    ScopedFileIo scoped(io);
    const auto path = std::filesystem::temp_directory_path() / "tallowick-arena-bench.json";
    std::int64_t hands = 0;
    for (auto _ : state) {
        Arena arena(path);
        arena.start(
            Json { { "level", 2 }, { "blocks", 4 }, { "counts", { 6 } }, { "depths", { 100 } } });
        while (arena.running())
            arena.tick();
        hands += arena.cursor();
    }
    std::filesystem::remove(path);
    state.counters["hands_per_s"]
        = benchmark::Counter(static_cast<double>(hands), benchmark::Counter::kIsRate);
}
BENCHMARK(arena_hands)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
