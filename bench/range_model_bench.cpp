#include <benchmark/benchmark.h>

#include <vector>

#include "opponents/local_bot.h"
#include "opponents/range_model.h"
#include "table/table.h"

namespace {

using namespace tallowick;

// A six-seat turn where every seat called a raise preflop and the flop went bet, call, call,
// call, call: five opponents with several public actions each, on a four-card board.
View six_way_turn()
{
    Table table(std::vector<Chips>(6, 2000), 5, 10, 3);
    table.start_hand(0);
    table.act(table.actor(), "raise", 30);
    for (int i = 0; i < 5; ++i)
        table.act(table.actor(), "call");
    table.act(table.actor(), "raise", 60);
    for (int i = 0; i < 5; ++i)
        table.act(table.actor(), "call");
    return table.view_for(table.actor());
}

// Full preparation of 1 to 5 opponents over every holding the seat to act cannot see.
void prepare(benchmark::State& state)
{
    const View view = six_way_turn();
    const RangeState public_state = RangeState::from_view(view);
    std::vector<int> ids;
    for (const Seat& seat : view.seats)
        if (seat.id != view.actor && static_cast<int>(ids.size()) < state.range(0))
            ids.push_back(seat.id);
    std::vector<Card> blockers = view.seats[static_cast<std::size_t>(view.actor)].hole;
    blockers.insert(blockers.end(), view.board.begin(), view.board.end());
    for (auto _ : state) {
        Ranges ranges(public_state, ids, blockers);
        while (!ranges.ready())
            ranges.prepare_step(16);
        benchmark::DoNotOptimize(ranges.summaries().data());
    }
    state.counters["actions"] = static_cast<double>(public_state.actions.size());
}
BENCHMARK(prepare)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

void likelihood(benchmark::State& state)
{
    const View view = six_way_turn();
    const auto actions = public_actions(view);
    const PublicAction& last = actions.back();
    const Holding hole { 12, 25 };
    for (auto _ : state)
        benchmark::DoNotOptimize(Ranges::likelihood(hole, last, "BTN", 100.0));
}
BENCHMARK(likelihood);

} // namespace

BENCHMARK_MAIN();
