// The turn solver alone on a heads-up spot with both ranges uniform: preparation, a full solve
// at the advisor's iteration targets, and the exploitability reached (% of the pot).

#include <benchmark/benchmark.h>

#include <algorithm>

#include "cards/hand_class.h"
#include "coach/turn_cfr.h"

namespace tallowick {
namespace {

PublicState turn_spot()
{
    PublicState s;
    s.seats = { { 0, 900, 0, 100, true, false }, { 1, 900, 0, 100, true, false } };
    s.hole = { *parse_card("Ac"), *parse_card("Qd") };
    for (const char* text : { "Ks", "Qh", "7h", "4c" })
        s.board.push_back(*parse_card(text));
    s.phase = Phase::Turn;
    s.actor = 0;
    s.big_blind = 10;
    s.pot = 200;
    s.legal.valid = true;
    s.legal.check = true;
    s.legal.raise = true;
    s.legal.min_raise_to = 10;
    s.legal.max_raise_to = 900;
    return s;
}

RangePair uniform(const std::vector<Card>& board)
{
    RangePair ranges;
    for (const auto& [a, b] : hand_class::combos()) {
        if (std::count(board.begin(), board.end(), a) || std::count(board.begin(), board.end(), b))
            continue;
        ranges.combos.emplace_back(a, b);
        ranges.hero.push_back(1.0);
        ranges.villain.push_back(1.0);
    }
    return ranges;
}

void BM_TurnSolve(benchmark::State& state)
{
    const int detail = static_cast<int>(state.range(0));
    const int iterations = detail == 1 ? 1200 : 600;
    const PublicState spot = turn_spot();
    const RangePair ranges = uniform(spot.board);
    double exploitability = 0.0;
    for (auto _ : state) {
        TurnCfr solver(spot, iterations, detail);
        solver.set_ranges(ranges);
        while (solver.iterations() < solver.target())
            solver.step();
        state.PauseTiming();
        exploitability = solver.exploitability() / 200.0 * 100.0;
        state.ResumeTiming();
    }
    state.counters["expl_pct_pot"] = exploitability;
    state.counters["iters_per_s"] = benchmark::Counter(
        static_cast<double>(iterations), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TurnSolve)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TurnExploitability(benchmark::State& state)
{
    const PublicState spot = turn_spot();
    TurnCfr solver(spot, 50);
    solver.set_ranges(uniform(spot.board));
    while (solver.iterations() < solver.target())
        solver.step();
    for (auto _ : state)
        benchmark::DoNotOptimize(solver.exploitability());
}
BENCHMARK(BM_TurnExploitability)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tallowick

BENCHMARK_MAIN();
