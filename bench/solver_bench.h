#pragma once

// The two solver benchmarks' shared body: one solver alone on a heads-up spot with both ranges
// uniform, timed through preparation and a full solve at the advisor's iteration target, and the
// exploitability reached (% of the pot).
#include <benchmark/benchmark.h>

#include "support/solver_fixtures.h"

namespace tallowick::testing {

template <typename S>
void solve_benchmark(benchmark::State& state, const HeadsUpSpot& spot, int iterations)
{
    const int detail = static_cast<int>(state.range(0));
    const PublicState public_state = spot.state();
    const RangePair ranges = uniform_ranges(spot.board);
    double exploitability = 0.0;
    for (auto _ : state) {
        S solver(public_state, iterations, detail);
        solver.set_ranges(ranges);
        while (solver.iterations() < solver.target())
            solver.step();
        state.PauseTiming();
        exploitability = solver.exploitability() / static_cast<double>(spot.pot) * 100.0;
        state.ResumeTiming();
    }
    state.counters["expl_pct_pot"] = exploitability;
    state.counters["iters_per_s"] = benchmark::Counter(
        static_cast<double>(iterations), benchmark::Counter::kIsIterationInvariantRate);
}

template <typename S>
void exploitability_benchmark(benchmark::State& state, const HeadsUpSpot& spot)
{
    S solver(spot.state(), 50);
    solver.set_ranges(uniform_ranges(spot.board));
    while (solver.iterations() < solver.target())
        solver.step();
    for (auto _ : state)
        benchmark::DoNotOptimize(solver.exploitability());
}

} // namespace tallowick::testing
